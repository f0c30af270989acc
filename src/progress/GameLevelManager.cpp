/*
 * World questions go to the store on each call, while level questions are answered from the cached
 * sets alone. parseUnlockedLevelsInfo(world) therefore has to run before isLevelUnlocked is asked
 * about that world. An unlock writes the store first, then the cache, then the event.
 */
#include "progress/GameLevelManager.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {

GameLevelManager* GameLevelManager::create() {
    auto* manager = new GameLevelManager();
    manager->parseLevelsProperty();
    return manager;
}

void GameLevelManager::destroy(GameLevelManager* manager) { delete manager; }

bool GameLevelManager::isWorldUnlocked(int world) const { return store_ && store_->isWorldUnlocked(world); }

void GameLevelManager::unlockWorld(int world) {
    if (!store_) return;
    store_->setUnlockedWorld(world);
    // setUnlockedWorld has already stored level 1, so only the cache is left to update.
    unlockedLevels_[world].insert(1);
    if (stage::EngineEvents::isListening()) stage::EngineEvents::record("unlock", {{"world", world}});
}

void GameLevelManager::parseUnlockedLevelsInfo(int world) {
    std::set<int>& levels = unlockedLevels_[world];
    // Cleared before the store check, so that without a store the world's levels read locked
    // instead of keeping an earlier answer.
    levels.clear();
    if (!store_) return;
    std::vector<int> stored;
    store_->getUnlockedLevels(world, stored);
    levels.insert(stored.begin(), stored.end());
}

bool GameLevelManager::isLevelUnlocked(int world, int level) const {
    auto found = unlockedLevels_.find(world);
    return found != unlockedLevels_.end() && found->second.contains(level);
}

void GameLevelManager::unlockLevel(int world, int level) {
    if (!store_) return;
    store_->setUnlockedLevel(world, level);
    unlockedLevels_[world].insert(level);
    if (stage::EngineEvents::isListening()) {
        stage::EngineEvents::record("unlock", {{"world", world}, {"level", level}});
    }
}

}  // namespace zavro
