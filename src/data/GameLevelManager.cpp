/*
 * Holds the level records and, per world, a copy of the unlocked level numbers kept in the store.
 * Records are loaded by create(); the copy is filled by parseUnlockedLevelsInfo, which must run
 * for a world before isLevelUnlocked can say yes. World questions skip any copy and go to the
 * store each time.
 */
#include "data/GameLevelManager.h"

#include <algorithm>
#include <array>
#include <vector>

#include "data/DataFile.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {

namespace {
constexpr std::array<int, 5> kLevelsPerWorld{20, 20, 20, 20, 20};

// Wide enough that no file value overflows it.
long long levelKey(int world, int level) { return world * 100LL + level; }
}  // namespace

GameLevelManager* GameLevelManager::create() {
    auto* manager = new GameLevelManager();
    manager->parseLevelsProperty();
    return manager;
}

void GameLevelManager::destroy(GameLevelManager* manager) { delete manager; }

void GameLevelManager::parseLevelsProperty() { parseLevelsProperty(kLevelFile); }

void GameLevelManager::parseLevelsProperty(const std::string& file) {
    levels_.clear();
    auto document = readDataDocument(file);
    forEachRecord(document.get(), [this](const tinyxml2::XMLElement* item) {
        auto data = GameLevelData::createWithXMLItem(item);
        // World 3, level 7 gets key 307, the same number getLevelData computes for its search.
        long long key = levelKey(data->getWorldId(), data->getLevelId());
        levels_.insert_or_assign(key, std::move(data));
    });
}

int GameLevelManager::getLevelCount(int world) const {
    int index = std::clamp(world, 1, static_cast<int>(kLevelsPerWorld.size())) - 1;
    return kLevelsPerWorld[index];
}

const GameLevelData* GameLevelManager::getLevelData(int world, int level) const {
    auto found = levels_.find(levelKey(world, level));
    return found == levels_.end() ? nullptr : found->second.get();
}

// Without a store every world counts as locked.
bool GameLevelManager::isWorldUnlocked(int world) const { return store_ && store_->isWorldUnlocked(world); }

void GameLevelManager::unlockWorld(int world) {
    if (store_) store_->setUnlockedWorld(world);
}

void GameLevelManager::parseUnlockedLevelsInfo(int world) {
    std::set<int>& levels = unlockedLevels_[world];
    // Clearing before the store test means that a world ends up with no unlocked levels, rather
    // than old ones, when there is no store.
    levels.clear();
    if (!store_) return;
    std::vector<int> stored;
    store_->getUnlockedLevels(world, stored);
    levels.insert(stored.begin(), stored.end());
}

// Uses find rather than [], which would add an entry; a world whose levels were not parsed counts
// as fully locked.
bool GameLevelManager::isLevelUnlocked(int world, int level) const {
    auto found = unlockedLevels_.find(world);
    return found != unlockedLevels_.end() && found->second.contains(level);
}

// Writes to the store alone. The copy read by isLevelUnlocked follows at the next
// parseUnlockedLevelsInfo for that world.
void GameLevelManager::unlockLevel(int world, int level) {
    if (store_) store_->setUnlockedLevel(world, level);
}

}  // namespace zavro
