/*
 * Records plays and stops in EngineEvents before handing them to the wrapped engine. effects_ maps
 * the ids that playEffect returned to their files, so that a later stop by id can name the file.
 */
#include "engine/driver/SoundEvents.h"

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"
#include "engine/sound/RecordingSoundEngine.h"

namespace stage {

namespace {

constexpr std::size_t kRememberedEffects = 256;

}  // namespace

// A null engine is replaced by a RecordingSoundEngine, so the forwarding calls can use inner_
// without a check.
SoundEvents::SoundEvents(std::unique_ptr<SoundEngine> inner)
    : inner_(inner ? std::move(inner) : std::make_unique<RecordingSoundEngine>()) {}

unsigned SoundEvents::playEffect(const std::string& path, bool loop) {
    EngineEvents::record("sound", {{"action", "play"}, {"file", path}, {"loop", loop}});
    unsigned id = inner_->playEffect(path, loop);
    // The map is sorted by id, so the entry dropped when the 257th arrives is the one with the
    // lowest id.
    effects_[id] = path;
    // Effects that ended by themselves are never stopped; forget the oldest.
    if (effects_.size() > kRememberedEffects) effects_.erase(effects_.begin());
    return id;
}

void SoundEvents::stopEffect(unsigned id) {
    auto played = effects_.find(id);
    nlohmann::json fields = {{"action", "stop"}};
    // An id that is unknown or already forgotten is still reported, without a file, and still
    // passed on.
    if (played != effects_.end()) {
        fields["file"] = played->second;
        effects_.erase(played);
    }
    EngineEvents::record("sound", fields);
    inner_->stopEffect(id);
}

void SoundEvents::stopAllEffects() {
    effects_.clear();
    EngineEvents::record("sound", {{"action", "stop"}});
    inner_->stopAllEffects();
}

void SoundEvents::playBackgroundMusic(const std::string& path, bool loop) {
    EngineEvents::record("music", {{"action", "play"}, {"file", path}, {"loop", loop}});
    inner_->playBackgroundMusic(path, loop);
}

void SoundEvents::stopBackgroundMusic() {
    EngineEvents::record("music", {{"action", "stop"}});
    inner_->stopBackgroundMusic();
}

}  // namespace stage
