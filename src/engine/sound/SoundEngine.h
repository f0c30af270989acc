#pragma once
// SoundEngine: sound effects and one background music track, named by asset
// path. playEffect() returns an id for stopEffect(); volumes run from 0 to 1
// and are clamped into that range. A file that is missing or cannot be
// played is silent: no error reaches the caller.
//
// getInstance() is the engine of the process. Until a backend is installed it is
// a RecordingSoundEngine, which plays nothing; install() replaces it (an
// empty pointer brings the recording one back). Main thread only.
#include <memory>
#include <string>

namespace stage {

class SoundEngine {
public:
    static SoundEngine& getInstance();
    static void install(std::unique_ptr<SoundEngine> engine);

    virtual ~SoundEngine() = default;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual unsigned playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;

    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
};

}  // namespace stage
