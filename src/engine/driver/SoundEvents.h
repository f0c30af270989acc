#pragma once
// SoundEvents: a sound engine that reports to EngineEvents what the game
// asks of the engine it wraps, then passes every call on unchanged. Effects
// are "sound" events, the background music "music" events, each with its
// "file" and "action" ("play" or "stop"; a play says whether it loops). A
// stop of all effects, or of the music, has no file. Install it around the
// real engine: SoundEngine::install(std::make_unique<SoundEvents>(engine)).
#include <map>
#include <memory>
#include <string>

#include "engine/sound/SoundEngine.h"

namespace stage {

class SoundEvents : public SoundEngine {
public:
    explicit SoundEvents(std::unique_ptr<SoundEngine> inner);

    void preloadEffect(const std::string& path) override { inner_->preloadEffect(path); }
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override { inner_->pauseAllEffects(); }
    void resumeAllEffects() override { inner_->resumeAllEffects(); }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override { inner_->pauseBackgroundMusic(); }
    void resumeBackgroundMusic() override { inner_->resumeBackgroundMusic(); }
    bool isBackgroundMusicPlaying() const override { return inner_->isBackgroundMusicPlaying(); }

    void setBackgroundMusicVolume(float volume) override { inner_->setBackgroundMusicVolume(volume); }
    float getBackgroundMusicVolume() const override { return inner_->getBackgroundMusicVolume(); }
    void setEffectsVolume(float volume) override { inner_->setEffectsVolume(volume); }
    float getEffectsVolume() const override { return inner_->getEffectsVolume(); }

    SoundEngine& inner() { return *inner_; }

private:
    std::unique_ptr<SoundEngine> inner_;
    std::map<unsigned, std::string> effects_;  // id -> file, of the effects played
};

}  // namespace stage
