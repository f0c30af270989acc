/*
 * Builds the battle scene around one main layer and, when the scene is destroyed, has the resource
 * manager unload the game resources before the children go.
 */
#include "battle/main/Box2dMainScene.h"

#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "battle/main/Box2dMainLayer.h"

namespace zavro {

Box2dMainScene* Box2dMainScene::create(const GameLevelData* levelData) {
    return stage::createAutoreleased<Box2dMainScene>(levelData);
}

Box2dMainScene::~Box2dMainScene() {
    GameManager::sharedManager()->getResourceManager()->unloadAllGameResources();
    removeAllChildren();
}

bool Box2dMainScene::init(const GameLevelData* levelData) {
    if (!stage::Scene::init()) return false;
    mainLayer = Box2dMainLayer::create(1.0f, levelData);
    // Failing here makes init fail as a whole, so a scene that initialised has a non-null
    // mainLayer.
    if (!mainLayer) return false;
    addChild(mainLayer);
    return true;
}

}  // namespace zavro
