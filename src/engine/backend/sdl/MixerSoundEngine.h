#pragma once
// MixerSoundEngine: the sound engine of the desktop, on SDL_mixer. Effects
// (WAV, OGG, MP3) are loaded once per path and mixed on 16 channels; an
// effect's id stops it only while it still plays on its channel. The one
// background music track (MP3, OGG, WAV) streams, looped or once. A file
// that is missing or cannot be decoded is silent, and so is a machine
// without a sound device (no device, CI, Xvfb): the engine then plays
// nothing but still answers ids and volumes. Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/sound/SoundEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace stage {

class MixerSoundEngine : public SoundEngine {
public:
    MixerSoundEngine();
    ~MixerSoundEngine() override;
    MixerSoundEngine(const MixerSoundEngine&) = delete;
    MixerSoundEngine& operator=(const MixerSoundEngine&) = delete;

    // False when no sound device could be opened.
    bool hasDevice() const { return open_; }

    void preloadEffect(const std::string& path) override { chunk(path); }
    unsigned playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

private:
    // Null when the file cannot be played (remembered) or there is no device.
    Mix_Chunk* chunk(const std::string& path);
    void freeMusic();

    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelIds_;  // the id last played on each channel
    unsigned lastId_ = 0;
    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1;
    float effectsVolume_ = 1;
};

}  // namespace stage
