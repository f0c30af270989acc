/*
 * Plays effects on SDL_mixer channels and music on its separate music stream, provided the
 * constructor could open the device. Loaded chunks stay cached until the destructor. playEffect
 * notes its id in the slot of the channel the mixer picked, and stopEffect searches those slots.
 * Volumes are stored as clamped floats and turned into the mixer's integers when applied, so the
 * getters work without a device.
 */
#include "engine/backend/sdl/MixerSoundEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/files/FileUtils.h"

namespace stage {

namespace {

constexpr int kChannels = 16;

// NaN counts as silence, as with every sound engine.
float clampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

// The mixer counts volume in whole steps up to 128, so 0.5 becomes 64.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

MixerSoundEngine::MixerSoundEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    channelIds_.assign(kChannels, 0);
}

MixerSoundEngine::~MixerSoundEngine() {
    if (!open_) return;
    // Playback stops before the chunks are freed, and they are freed before the device closes.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [path, loaded] : chunks_) {
        if (loaded) Mix_FreeChunk(loaded);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerSoundEngine::chunk(const std::string& path) {
    if (!open_ || path.empty()) return nullptr;
    auto known = chunks_.find(path);
    if (known != chunks_.end()) return known->second;
    Mix_Chunk* loaded = Mix_LoadWAV(FileUtils::fullPathForFilename(path).c_str());
    // A failed load is stored as null too, so a bad path is tried once and not at every play.
    chunks_[path] = loaded;
    return loaded;
}

unsigned MixerSoundEngine::playEffect(const std::string& path, bool loop) {
    unsigned id = ++lastId_;
    Mix_Chunk* sound = chunk(path);
    if (!sound) return id;
    // Channel -1 means the first free one. With all 16 busy the call gives -1 and the new effect
    // is dropped, though its id is still returned.
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel >= 0 && channel < static_cast<int>(channelIds_.size())) {
        Mix_Volume(channel, mixerVolume(effectsVolume_));
        // Overwriting the slot retires the older id: once id 9 takes the channel of id 3,
        // stopEffect(3) finds nothing to halt.
        channelIds_[channel] = id;
    }
    return id;
}

void MixerSoundEngine::stopEffect(unsigned id) {
    if (!open_ || id == 0) return;
    for (std::size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] == id) {
            Mix_HaltChannel(static_cast<int>(channel));
            channelIds_[channel] = 0;
        }
    }
}

void MixerSoundEngine::stopAllEffects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

void MixerSoundEngine::pauseAllEffects() {
    if (open_) Mix_Pause(-1);
}

void MixerSoundEngine::resumeAllEffects() {
    if (open_) Mix_Resume(-1);
}

void MixerSoundEngine::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerSoundEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_) return;
    freeMusic();
    if (path.empty()) return;
    music_ = Mix_LoadMUS(FileUtils::fullPathForFilename(path).c_str());
    if (!music_) return;
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // Music counts plays, so 1 is once, whereas the effects' count is of extra repeats, where 0 is
    // once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) freeMusic();
}

void MixerSoundEngine::stopBackgroundMusic() {
    if (open_) freeMusic();
}

void MixerSoundEngine::pauseBackgroundMusic() {
    if (music_) Mix_PauseMusic();
}

void MixerSoundEngine::resumeBackgroundMusic() {
    if (music_) Mix_ResumeMusic();
}

bool MixerSoundEngine::isBackgroundMusicPlaying() const {
    // The mixer still reports a paused track as playing, hence the second test.
    return music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerSoundEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (open_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void MixerSoundEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (open_) Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace stage
