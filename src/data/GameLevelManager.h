#pragma once
// GameLevelManager: the catalogue of the story levels, keyed by
// world x 100 + level (a later record with the same key replaces the
// earlier), and the unlock questions about worlds and levels. Unlocks are
// kept by the user data store it is handed (not owned); without one, every
// unlock question answers false and every unlock does nothing. Whether a
// level is unlocked is answered from a per-world cache that only
// parseUnlockedLevelsInfo(world) fills.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "data/GameLevelData.h"

namespace zavro {

class UserDefaultsDataManager;

class GameLevelManager {
public:
    using LevelMap = std::map<long long, std::unique_ptr<GameLevelData>>;
    static constexpr char kLevelFile[] = "xml_data/LevelProperty.xml.en";

    // Loads the level file at once.
    static GameLevelManager* create();
    // Null is ignored.
    static void destroy(GameLevelManager* manager);
    virtual ~GameLevelManager() = default;

    void setUserDefaults(UserDefaultsDataManager* store) { store_ = store; }

    // The level file.
    void parseLevelsProperty();
    // The catalogue becomes the records of the given data file; empty when it
    // is missing or does not parse.
    void parseLevelsProperty(const std::string& file);

    // 20 for every world (world clamped to 1..5).
    int getLevelCount(int world) const;
    // Null when the catalogue has no such level.
    const GameLevelData* getLevelData(int world, int level) const;
    const LevelMap& getAllLevels() const { return levels_; }

    bool isWorldUnlocked(int world) const;
    // Also unlocks level 1 of that world.
    void unlockWorld(int world);
    void parseUnlockedLevelsInfo(int world);
    bool isLevelUnlocked(int world, int level) const;
    // Leaves the cache as it is.
    void unlockLevel(int world, int level);

protected:
    GameLevelManager() = default;

private:
    LevelMap levels_;
    std::map<int, std::set<int>> unlockedLevels_;
    UserDefaultsDataManager* store_ = nullptr;
};

}  // namespace zavro
