/*
 * Holds the sound and music switches and the string table, and passes playback requests on to the
 * shared sound engine. Both switches start on, and init() replaces them with the stored settings.
 * They gate the start of sounds and music, while handSound() and handMusic() bring what is already
 * playing into line with them. The string table is read from its data file on the first look-up.
 */
#include "app/GameGlobal.h"

#include "app/GameManager.h"
#include "data/DataFile.h"
#include "engine/sound/SoundEngine.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {

namespace {
const char* const kStringTableFile = "xml_data/strings.xml.en";
constexpr float kMusicVolume = 0.4f;

stage::SoundEngine& sound() { return stage::SoundEngine::shared(); }
}  // namespace

bool GameGlobal::soundOn = true;
bool GameGlobal::musicOn = true;
std::string GameGlobal::musicUrl;
stage::Vec2 GameGlobal::zeroPoint;
std::map<std::string, std::string> GameGlobal::stringConstants;

void GameGlobal::init() {
    UserDefaultsDataManager* store = GameManager::sharedManager()->getUserDefaultsDataManager();
    soundOn = store->getSoundOn();
    musicOn = store->getMusicOn();
    sound().setBackgroundMusicVolume(kMusicVolume);
}

void GameGlobal::preloadSound(const std::string& path) {
    if (soundOn) sound().preloadEffect(path);
}

unsigned GameGlobal::playSound(const std::string& path, bool loop) {
    // With sound off nothing starts and the caller gets 0.
    return soundOn ? sound().playEffect(path, loop) : 0;
}

void GameGlobal::stopAllSound() { sound().stopAllEffects(); }

void GameGlobal::playMusic(const std::string& path, bool loop) {
    // With music off the path is not recorded either, so musicUrl keeps its earlier value.
    if (!musicOn) return;
    musicUrl = path;
    sound().playBackgroundMusic(path, loop);
}

void GameGlobal::stopMusic(const std::string&) {
    sound().stopBackgroundMusic();
    musicUrl.clear();
}

// Acts on the flag as it stands, so set soundOn before calling this.
void GameGlobal::handSound() {
    if (soundOn) {
        sound().resumeAllEffects();
    } else {
        sound().pauseAllEffects();
    }
}

void GameGlobal::handMusic() {
    if (musicOn) {
        sound().resumeBackgroundMusic();
    } else {
        sound().pauseBackgroundMusic();
    }
}

// Appends to out without clearing it. Empty pieces become emptyValue, at the ends too: "a,,b,"
// split at "," with "0" gives a, 0, b, 0. Empty text adds nothing.
void GameGlobal::split(std::vector<std::string>& out, const std::string& text,
                       const std::string& delimiter, const std::string& emptyValue) {
    if (text.empty() || delimiter.empty()) return;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(delimiter, start);
        std::size_t stop = end == std::string::npos ? text.size() : end;
        out.push_back(stop > start ? text.substr(start, stop - start) : emptyValue);
        if (end == std::string::npos) return;
        start = end + delimiter.size();
    }
}

std::map<std::string, std::string> GameGlobal::readStringTable(const std::string& file) {
    std::map<std::string, std::string> table;
    auto document = readDataDocument(file);
    forEachRecord(document.get(), [&](const tinyxml2::XMLElement* e) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        if (key && value) table.emplace(key, value);  // the first of a repeated key wins
    });
    return table;
}

void GameGlobal::initStringConstants() { stringConstants = readStringTable(kStringTableFile); }

std::optional<std::string> GameGlobal::getString(const std::string& key) {
    // An empty table counts as not yet loaded, so a load that yields no strings is repeated on the
    // next look-up.
    if (stringConstants.empty()) initStringConstants();
    auto it = stringConstants.find(key);
    if (it == stringConstants.end()) return std::nullopt;
    return it->second;
}

}  // namespace zavro
