/*
 * Each accessor ties one piece of player data to its key and encoding; the data itself lives in
 * the shared key-value store, and an instance holds none. Strength, stars, scores, the token and
 * the unlock lists pass through setStringForKey or getStringForKey and so carry the digest, while
 * flags, the bag and the check-in numbers are stored plain. The unlock setters read a whole list,
 * change it, write it back and flush; the other setters leave flush() to the caller.
 */
#include "progress/UserDefaultsDataManager.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/store/KeyValueStore.h"
#include "progress/MD5Verifier.h"
#include "progress/StoredKeys.h"
#include "progress/StoredNumbers.h"

namespace zavro {
namespace {

// Levels must stay within 0..1023: level 1024 of world 1 would be stored as 2048 and read back as
// level 0 of world 2.
constexpr int kWorldStride = 1024;  // a level is stored as world * 1024 + level
constexpr char kFreshBag[] = "10005=1&";

stage::KeyValueStore& store() { return stage::KeyValueStore::getInstance(); }

int plainInt(const char* key, int defaultValue) {
    int64_t value = store().getInteger(key, defaultValue);
    // The store's integers have 64 bits; a bare cast would turn one beyond int into an unrelated
    // number.
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

bool isBulletKind(int value) { return value >= 0 && value < kBulletKindCount; }

}  // namespace

UserDefaultsDataManager* UserDefaultsDataManager::create() {
    auto* manager = new UserDefaultsDataManager();
    std::vector<int> worlds;
    manager->getUnlockedWorld(worlds);
    // A list whose digest does not match reads empty as well, so it is replaced here by one
    // holding world 1 alone.
    if (worlds.empty()) manager->setUnlockedWorld(1);
    return manager;
}

void UserDefaultsDataManager::destroy(UserDefaultsDataManager* manager) { delete manager; }

void UserDefaultsDataManager::setStringForKey(const std::string& key, const std::string& value) {
    store().setString(key, MD5Verifier::sharedInstance().encrypt(value));
}

std::string UserDefaultsDataManager::getStringForKey(const std::string& key,
                                                     const std::string& defaultValue) {
    // verify leaves value alone on a mismatch, so the default must be in place before the call.
    std::string value = defaultValue;
    MD5Verifier::sharedInstance().verify(store().getString(key), value);
    return value;
}

void UserDefaultsDataManager::setIntegerForKey(const std::string& key, int value) {
    setStringForKey(key, textOfInt(value));
}

int UserDefaultsDataManager::getIntegerForKey(const std::string& key, int defaultValue) {
    // The default goes through text and back so that one path serves both cases. A text that
    // verifies but holds no digits gives 0, not the default.
    return intOfText(getStringForKey(key, textOfInt(defaultValue)));
}

void UserDefaultsDataManager::setBoolForKey(const std::string& key, bool value) {
    store().setBool(key, value);
}

bool UserDefaultsDataManager::getBoolForKey(const std::string& key, bool defaultValue) {
    return store().getBool(key, defaultValue);
}

void UserDefaultsDataManager::flush() { store().flush(); }

void UserDefaultsDataManager::setUserStrength(int strength) {
    setIntegerForKey(kUserStrengthKey, strength);
}

int UserDefaultsDataManager::getUserStrength() { return getIntegerForKey(kUserStrengthKey, 0); }

void UserDefaultsDataManager::setUserStrengthLastUpdateTime(long seconds) {
    setStringForKey(kUserStrengthLastUpdateTimeKey, textOfLong(seconds));
}

long UserDefaultsDataManager::getUserStrengthLastUpdateTime() {
    // A time that does not verify reads as 0, which is within the range UserStrength treats as
    // missing.
    return longOfText(getStringForKey(kUserStrengthLastUpdateTimeKey, "0"));
}

void UserDefaultsDataManager::setStarCount(int world, int level, int stars) {
    setIntegerForKey(levelStarKey(world, level), stars);
}

int UserDefaultsDataManager::getStarCount(int world, int level) {
    return getIntegerForKey(levelStarKey(world, level), 0);
}

void UserDefaultsDataManager::setBestScore(int world, int level, int score) {
    // Overwrites without comparing: whether the score really is the best one is for the caller to
    // decide.
    setIntegerForKey(levelScoreKey(world, level), score);
}

int UserDefaultsDataManager::getBestScore(int world, int level) {
    return getIntegerForKey(levelScoreKey(world, level), 0);
}

void UserDefaultsDataManager::setTutorialTag(int world, int level) {
    setBoolForKey(tutorialKey(world, level), true);
}

bool UserDefaultsDataManager::getTutorialTag(int world, int level) {
    return getBoolForKey(tutorialKey(world, level), false);
}

// The stored flag is the reverse of a "done" mark: false means the first entry is over, and the
// default of true answers until then. Both first-play flags work the same way, whereas the
// tutorial and change-menu tags store true.
void UserDefaultsDataManager::setFirstEntryTag() { setBoolForKey(kFirstEntryKey, false); }

bool UserDefaultsDataManager::isFirstEntry() { return getBoolForKey(kFirstEntryKey, true); }

void UserDefaultsDataManager::setFirstPlayTag() { setBoolForKey(kFirstPlayKey, false); }

bool UserDefaultsDataManager::isFirstPlay() { return getBoolForKey(kFirstPlayKey, true); }

void UserDefaultsDataManager::setFirstPlayTutorialTag() {
    setBoolForKey(kFirstPlayTutorialKey, false);
}

bool UserDefaultsDataManager::isFirstPlayTutorial() {
    return getBoolForKey(kFirstPlayTutorialKey, true);
}

void UserDefaultsDataManager::setTouchedChangeMenuTag() {
    setBoolForKey(kTouchedChangeMenuKey, true);
}

bool UserDefaultsDataManager::hasTouchedChangeMenu() {
    return getBoolForKey(kTouchedChangeMenuKey, false);
}

void UserDefaultsDataManager::setSoundOn(bool on) { setBoolForKey(kSoundOnKey, on); }

bool UserDefaultsDataManager::getSoundOn() { return getBoolForKey(kSoundOnKey, true); }

void UserDefaultsDataManager::setMusicOn(bool on) { setBoolForKey(kMusicOnKey, on); }

bool UserDefaultsDataManager::getMusicOn() { return getBoolForKey(kMusicOnKey, true); }

void UserDefaultsDataManager::setZavroToken(const std::string& token) {
    setStringForKey(kZavroTokenKey, token);
}

void UserDefaultsDataManager::setBagString(const std::string& bag) {
    // Goes past setStringForKey, which would put a digest in front; the key table lists the bag as
    // plain text.
    store().setString(kUserBagKey, bag);
}

void UserDefaultsDataManager::getBagString(std::string& bag) {
    // The fresh bag is only handed out as the default here; nothing is written until setBagString
    // is called.
    bag = store().getString(kUserBagKey, kFreshBag);
}

void UserDefaultsDataManager::setLastCheckinDay(int day) {
    store().setInteger(kLastCheckinDayKey, day);
}

int UserDefaultsDataManager::getLastCheckinDay() { return plainInt(kLastCheckinDayKey, 0); }

void UserDefaultsDataManager::setCheckinCombo(int combo) {
    store().setInteger(kCheckinComboKey, combo);
}

int UserDefaultsDataManager::getCheckinCombo() { return plainInt(kCheckinComboKey, 0); }

void UserDefaultsDataManager::setUniquePackagePaid() {
    setBoolForKey(kUniqueItemPackageKey, true);
}

bool UserDefaultsDataManager::isUniquePackagePaid() {
    return getBoolForKey(kUniqueItemPackageKey, false);
}

void UserDefaultsDataManager::getUnlockedWorld(std::vector<int>& worlds) {
    worlds = intListOfText(getStringForKey(kUnlockedWorldsKey, ""));
}

bool UserDefaultsDataManager::isWorldUnlocked(int world) {
    std::vector<int> worlds;
    // The list is parsed anew on each call, so an unlock made through another instance is seen at
    // once.
    getUnlockedWorld(worlds);
    return std::find(worlds.begin(), worlds.end(), world) != worlds.end();
}

void UserDefaultsDataManager::setUnlockedWorld(int world) {
    appendOnce(kUnlockedWorldsKey, world);
    // Runs even when the world was already listed, so a level 1 missing from the level list is
    // added.
    setUnlockedLevel(world, 1);
}

void UserDefaultsDataManager::getUnlockedLevels(int world, std::vector<int>& levels) {
    levels.clear();
    for (int code : intListOfText(getStringForKey(kUnlockedLevelsKey, ""))) {
        // 2061 is 2 * 1024 + 13, so it gives level 13 to world 2 and is passed over for the
        // others. Codes below zero are dropped because division rounds towards zero: -5 would
        // otherwise count as level -5 of world 0. Repeats in the stored list are passed on to the
        // caller.
        if (code > 0 && code / kWorldStride == world) levels.push_back(code % kWorldStride);
    }
}

void UserDefaultsDataManager::setUnlockedLevel(int world, int level) {
    appendOnce(kUnlockedLevelsKey, world * kWorldStride + level);
}

// A value already in the list is not written again: each win unlocks the
// next level anew, and the list would grow with every replay.
void UserDefaultsDataManager::appendOnce(const char* key, int value) {
    std::vector<int> values = intListOfText(getStringForKey(key, ""));
    if (std::find(values.begin(), values.end(), value) != values.end()) return;
    values.push_back(value);
    setStringForKey(key, textOfIntList(values));
    // Reached only when the list has changed, so unlocking something again costs no flush.
    flush();
}

// Kinds outside the nine are dropped: every user of the set indexes the
// bullet catalogue with them.
void UserDefaultsDataManager::getUnlockedBullet(std::set<Box2dBulletType>& bullets) {
    bullets.clear();
    for (int kind : intListOfText(getStringForKey(kUnlockedBulletsKey, ""))) {
        if (isBulletKind(kind)) bullets.insert(static_cast<Box2dBulletType>(kind));
    }
}

void UserDefaultsDataManager::setUnlockedBullet(Box2dBulletType type) {
    // The enum can carry a number outside the catalogue, and the reader would drop it again.
    if (!isBulletKind(type)) return;
    std::set<Box2dBulletType> bullets;
    getUnlockedBullet(bullets);
    bullets.insert(type);
    // The whole list is rewritten from the set, in ascending order, so repeats and unknown kinds
    // in the old text disappear. Unlike appendOnce, this writes and flushes even when the kind was
    // already unlocked.
    setStringForKey(kUnlockedBulletsKey,
                    textOfIntList(std::vector<int>(bullets.begin(), bullets.end())));
    flush();
}

}  // namespace zavro
