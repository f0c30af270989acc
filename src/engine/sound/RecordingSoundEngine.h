#pragma once
// RecordingSoundEngine: the headless sound engine. It plays nothing and
// writes every command down, in order, so tests and tools can see what the
// game asked for; queries (is playing, volumes) are answered, not recorded.
// Effect ids count up from 1. The music is "playing" from
// playBackgroundMusic() until stopBackgroundMusic(), and not while paused;
// pausing without music and resuming without a pause change nothing.
// A volume is recorded as asked and kept clamped to 0..1.
#include <string>
#include <vector>

#include "engine/sound/SoundEngine.h"

namespace stage {

struct SoundCall {
    std::string op;    // the name of the operation, e.g. "playEffect"
    std::string path;  // the sound's path, for the operations that take one
    bool loop = false;
    float value = 0;   // the volume asked for
    unsigned id = 0;   // the effect id returned or passed

    bool operator==(const SoundCall&) const = default;
};

class RecordingSoundEngine : public SoundEngine {
public:
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicStarted_ && !musicPaused_; }

    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    bool isBackgroundMusicPaused() const { return musicPaused_; }
    // The music last started; empty once stopped.
    const std::string& backgroundMusic() const { return music_; }

    const std::vector<SoundCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    void record(std::string op, std::string path = {}, bool loop = false, float value = 0,
                unsigned id = 0);

    std::vector<SoundCall> calls_;
    unsigned lastId_ = 0;
    std::string music_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace stage
