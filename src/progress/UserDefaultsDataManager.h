#pragma once
// UserDefaultsDataManager: the player's persistent data on the engine's
// key-value store. Protected values carry a 4-character digest prefix
// (MD5Verifier) and read as the caller's default when it does not match;
// integer lists are protected texts of "n:" fields, each unlocked world and
// level written once (older lists may repeat them). Construction unlocks
// world 1 (and its level 1) when the unlocked-world list reads empty.
#include <set>
#include <string>
#include <vector>

#include "data/Box2dBulletType.h"

namespace zavro {

class UserDefaultsDataManager {
public:
    static UserDefaultsDataManager* create();
    static void destroy(UserDefaultsDataManager* manager);
    virtual ~UserDefaultsDataManager() = default;

    // Protected text and integer; plain boolean.
    void setStringForKey(const std::string& key, const std::string& value);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue);
    void setIntegerForKey(const std::string& key, int value);
    int getIntegerForKey(const std::string& key, int defaultValue);
    void setBoolForKey(const std::string& key, bool value);
    bool getBoolForKey(const std::string& key, bool defaultValue);
    void flush();

    void setUserStrength(int strength);
    int getUserStrength();
    // Seconds since 1970, as wide as the clock's: the text of an int for
    // every time up to 2038, longer ones after it.
    void setUserStrengthLastUpdateTime(long seconds);
    long getUserStrengthLastUpdateTime();

    void setStarCount(int world, int level, int stars);
    int getStarCount(int world, int level);
    void setBestScore(int world, int level, int score);
    int getBestScore(int world, int level);

    void setTutorialTag(int world, int level);
    bool getTutorialTag(int world, int level);
    void setFirstEntryTag();
    bool isFirstEntry();
    void setFirstPlayTag();
    bool isFirstPlay();
    void setFirstPlayTutorialTag();
    bool isFirstPlayTutorial();
    void setTouchedChangeMenuTag();
    bool hasTouchedChangeMenu();

    void setSoundOn(bool on);
    bool getSoundOn();
    void setMusicOn(bool on);
    bool getMusicOn();

    void setZavroToken(const std::string& token);
    void setBagString(const std::string& bag);
    void getBagString(std::string& bag);
    void setLastCheckinDay(int day);
    int getLastCheckinDay();
    void setCheckinCombo(int combo);
    int getCheckinCombo();
    void setUniquePackagePaid();
    bool isUniquePackagePaid();

    void getUnlockedWorld(std::vector<int>& worlds);
    bool isWorldUnlocked(int world);
    void setUnlockedWorld(int world);
    void getUnlockedLevels(int world, std::vector<int>& levels);
    void setUnlockedLevel(int world, int level);
    void getUnlockedBullet(std::set<Box2dBulletType>& bullets);
    void setUnlockedBullet(Box2dBulletType type);

protected:
    UserDefaultsDataManager() = default;

private:
    // Appends `value` to the integer list under `key` unless it is there.
    void appendOnce(const char* key, int value);
};

}  // namespace zavro
