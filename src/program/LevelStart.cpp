/*
 * Starts a level without the menus: makeLevelStartScene() puts the chosen items into the game
 * manager and makes the loading scene, and levelStartProblem() tells whether the level exists and
 * can be played.
 */
#include "program/LevelStart.h"

#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "data/GameLevelData.h"
#include "progress/GameLevelManager.h"
#include "screens/main/LoadingScene.h"

namespace zavro {

stage::Scene* makeLevelStartScene(int world, int level, const std::vector<int>& items) {
    GameManager* manager = GameManager::sharedManager();
    // Cleared first, so that the play has just the items given here.
    manager->clearPurchasedItems();
    for (int item : items) manager->addPurchasedItem(item);
    return LoadingScene::create(world, level);
}

std::string levelStartProblem(int world, int level) {
    const std::string name = std::to_string(world) + "-" + std::to_string(level);
    GameLevelManager* levels = GameManager::sharedManager()->getGameLevelManager();
    // Without a level manager the level counts as not found.
    const GameLevelData* record = levels ? levels->getLevelData(world, level) : nullptr;
    if (!record) return "no level " + name;
    if (ResourceManager::hasPlayableLayout(*record)) return "";
    return "level " + name + " cannot be played: its layout " + ResourceManager::layoutFileOf(*record) +
           " is missing or holds no devil";
}

}  // namespace zavro
