#pragma once
// GameGlobal: the game's static switches and helpers: the sound and music
// switches and the sound operations that respect them, the design canvas
// and its offset on screen, the text splitter of the data readers and the
// string table of user-visible messages.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace zavro {

class GameGlobal {
public:
    static bool soundOn;
    static bool musicOn;
    static std::string musicUrl;
    static stage::Vec2 zeroPoint;
    static constexpr int screenWidth = 640;
    static constexpr int screenHeight = 960;
    static std::map<std::string, std::string> stringConstants;

    // Reads the stored switches and sets the music volume to 0.4.
    static void init();

    static void preloadSound(const std::string& path);
    static unsigned playSound(const std::string& path, bool loop = false);
    static void stopAllSound();
    static void playMusic(const std::string& path, bool loop = true);
    static void stopMusic(const std::string& path);
    static void handSound();
    static void handMusic();

    // Appends the fields of text between occurrences of the whole delimiter;
    // an empty field is appended as emptyValue. Nothing for an empty text or
    // delimiter.
    static void split(std::vector<std::string>& out, const std::string& text,
                      const std::string& delimiter, const std::string& emptyValue);

    static void initStringConstants();
    // Loads the table first while it is empty; nothing for an absent key.
    static std::optional<std::string> getString(const std::string& key);
    // The string table from a given data file (tools and the table itself).
    static std::map<std::string, std::string> readStringTable(const std::string& file);
};

}  // namespace zavro
