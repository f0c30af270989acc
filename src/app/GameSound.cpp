/*
 * Sends sound and music requests to the engine, checking the static switches before anything is
 * loaded or started. Both switches are on until init() copies the player's stored choices.
 * Changing a switch does not affect what is already playing: handSound() or handMusic() must
 * follow to pause or resume it.
 */
#include "app/GameSound.h"

#include "app/GameManager.h"
#include "engine/sound/SoundEngine.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {

namespace {
constexpr float kMusicVolume = 0.4f;

stage::SoundEngine& sound() { return stage::SoundEngine::getInstance(); }
}  // namespace

bool GameSound::soundOn = true;
bool GameSound::musicOn = true;
std::string GameSound::musicUrl;

void GameSound::init() {
    UserDefaultsDataManager* store = GameManager::sharedManager()->getUserDefaultsDataManager();
    soundOn = store->getSoundOn();
    musicOn = store->getMusicOn();
    sound().setBackgroundMusicVolume(kMusicVolume);
}

void GameSound::preloadSound(const std::string& path) {
    if (soundOn) sound().preloadEffect(path);
}

unsigned GameSound::playSound(const std::string& path, bool loop) {
    // With sound off nothing plays and the caller gets 0 in place of an effect id.
    return soundOn ? sound().playEffect(path, loop) : 0;
}

void GameSound::stopAllSound() { sound().stopAllEffects(); }

void GameSound::playMusic(const std::string& path, bool loop) {
    // With music off the request is dropped and musicUrl keeps its earlier value.
    if (!musicOn) return;
    musicUrl = path;
    sound().playBackgroundMusic(path, loop);
}

void GameSound::stopMusic(const std::string&) {
    sound().stopBackgroundMusic();
    musicUrl.clear();
}

void GameSound::handSound() {
    if (soundOn) {
        sound().resumeAllEffects();
    } else {
        sound().pauseAllEffects();
    }
}

void GameSound::handMusic() {
    if (musicOn) {
        sound().resumeBackgroundMusic();
    } else {
        sound().pauseBackgroundMusic();
    }
}

}  // namespace zavro
