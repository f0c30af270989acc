#pragma once
// GameSound: the sound and music switches and the sound operations that
// respect them (one of GameGlobal's concerns). Paths are asset paths.
// Main thread only.
#include <string>

namespace zavro {

class GameSound {
public:
    static bool soundOn;
    static bool musicOn;
    static std::string musicUrl;

    // Reads the stored switches and sets the music volume to 0.4.
    static void init();

    static void preloadSound(const std::string& path);
    static unsigned playSound(const std::string& path, bool loop = false);
    static void stopAllSound();
    static void playMusic(const std::string& path, bool loop = true);
    static void stopMusic(const std::string& path);
    static void handSound();
    static void handMusic();
};

}  // namespace zavro
