/*
 * Each command appends one entry to a shared call log, and the music and volume commands also
 * update a small state that the queries read. The log and the state are separate: clearing the log
 * leaves the music, the volumes and the effect id counter as they were.
 */
#include "engine/sound/RecordingSoundEngine.h"

#include <utility>

namespace stage {
namespace {

// NaN counts as silence.
float clampedVolume(float volume) {
    // Written as a negated comparison because any comparison with NaN is false; `volume <= 0`
    // would let it through.
    if (!(volume > 0)) return 0;
    return volume < 1 ? volume : 1;
}

}  // namespace

void RecordingSoundEngine::record(std::string op, std::string path, bool loop, float value,
                                  unsigned id) {
    calls_.push_back({std::move(op), std::move(path), loop, value, id});
}

void RecordingSoundEngine::preloadEffect(const std::string& path) { record("preloadEffect", path); }

unsigned RecordingSoundEngine::playEffect(const std::string& path, bool loop) {
    record("playEffect", path, loop, 0, ++lastId_);
    return lastId_;
}

void RecordingSoundEngine::stopEffect(unsigned id) { record("stopEffect", {}, false, 0, id); }

void RecordingSoundEngine::stopAllEffects() { record("stopAllEffects"); }

void RecordingSoundEngine::pauseAllEffects() { record("pauseAllEffects"); }

void RecordingSoundEngine::resumeAllEffects() { record("resumeAllEffects"); }

void RecordingSoundEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path, loop);
    music_ = path;
    musicStarted_ = true;
    // Starting music while the previous one is paused also ends the pause.
    musicPaused_ = false;
}

void RecordingSoundEngine::stopBackgroundMusic() {
    record("stopBackgroundMusic");
    music_.clear();
    musicStarted_ = false;
    musicPaused_ = false;
}

void RecordingSoundEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    // Copying the started flag keeps a pause without music from sticking.
    musicPaused_ = musicStarted_;
}

void RecordingSoundEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

void RecordingSoundEngine::setBackgroundMusicVolume(float volume) {
    // The log gets the raw value: asking for 1.5 records 1.5, while the getter then returns 1.
    record("setBackgroundMusicVolume", {}, false, volume);
    musicVolume_ = clampedVolume(volume);
}

void RecordingSoundEngine::setEffectsVolume(float volume) {
    record("setEffectsVolume", {}, false, volume);
    effectsVolume_ = clampedVolume(volume);
}

}  // namespace stage
