#include "program/LevelStart.h"

#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "data/GameLevelData.h"
#include "progress/GameLevelManager.h"
#include "screens/main/LoadingScene.h"

namespace zavro {

namespace {

bool levelExists(int world, int level) {
    GameLevelManager* levels = GameManager::sharedManager()->getGameLevelManager();
    return levels && levels->getLevelData(world, level) != nullptr;
}

std::string levelLayoutProblem(int world, int level) {
    const GameLevelData* record = GameManager::sharedManager()->getGameLevelManager()->getLevelData(world, level);
    if (!record || ResourceManager::hasPlayableLayout(*record)) return "";
    return "its layout " + ResourceManager::layoutFileOf(*record) + " is missing or holds no devil";
}

}  // namespace

stage::Scene* makeLevelStartScene(int world, int level, const std::vector<int>& items) {
    GameManager* manager = GameManager::sharedManager();
    manager->clearPurchasedItems();
    for (int item : items) manager->addPurchasedItem(item);
    return LoadingScene::create(world, level);
}

std::string levelStartProblem(int world, int level) {
    const std::string name = std::to_string(world) + "-" + std::to_string(level);
    if (!levelExists(world, level)) return "no level " + name;
    std::string problem = levelLayoutProblem(world, level);
    return problem.empty() ? "" : "level " + name + " cannot be played: " + problem;
}

}  // namespace zavro
