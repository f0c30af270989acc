#pragma once
// GameLevelManager: the level catalogue (GameLevelCatalogue) and the unlock
// questions about worlds and levels. Unlocks are kept by the user data
// store it is handed (not owned); without one, every unlock question
// answers false and every unlock does nothing. Whether a level is unlocked
// is answered from a per-world cache that parseUnlockedLevelsInfo(world)
// fills from the store and each unlock keeps in step. Each unlock is
// recorded as an "unlock" event (the world, and the level when one level is
// unlocked).
#include <map>
#include <set>

#include "data/GameLevelCatalogue.h"

namespace zavro {

class UserDefaultsDataManager;

class GameLevelManager : public GameLevelCatalogue {
public:
    // Loads the level file at once.
    static GameLevelManager* create();
    // Null is ignored.
    static void destroy(GameLevelManager* manager);

    void setUserDefaults(UserDefaultsDataManager* store) { store_ = store; }

    bool isWorldUnlocked(int world) const;
    // Also unlocks level 1 of that world.
    void unlockWorld(int world);
    void parseUnlockedLevelsInfo(int world);
    bool isLevelUnlocked(int world, int level) const;
    void unlockLevel(int world, int level);

protected:
    GameLevelManager() = default;

private:
    std::map<int, std::set<int>> unlockedLevels_;
    UserDefaultsDataManager* store_ = nullptr;
};

}  // namespace zavro
