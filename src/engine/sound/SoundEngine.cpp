/*
 * Keeps the engine of the process in one function-local static slot, filled on first use;
 * installing another destroys the previous engine, so references to it dangle.
 */
#include "engine/sound/SoundEngine.h"

#include "engine/sound/RecordingSoundEngine.h"

namespace stage {
namespace {

std::unique_ptr<SoundEngine>& installed() {
    static std::unique_ptr<SoundEngine> engine;
    return engine;
}

}  // namespace

SoundEngine& SoundEngine::getInstance() {
    if (!installed()) installed() = std::make_unique<RecordingSoundEngine>();
    return *installed();
}

void SoundEngine::install(std::unique_ptr<SoundEngine> engine) { installed() = std::move(engine); }

}  // namespace stage
