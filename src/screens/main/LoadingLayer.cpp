/*
 * Shows a waiting armature while the resource manager loads one level's battle data, then replaces
 * the scene with the battle. The world and level stored by init choose what is loaded, and are
 * read again on completion to find the level's record. The load is started from the end of the
 * entering transition, not from init, and its completion call does the scene change.
 */
#include "screens/main/LoadingLayer.h"

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "app/SceneManager.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/main/Box2dMainScene.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "progress/GameLevelManager.h"

namespace zavro {

LoadingLayer* LoadingLayer::create(int world, int level) {
    return stage::createAutoreleased<LoadingLayer>(world, level);
}

// Registered in the constructor because init, which runs later, creates its armature from this
// file.
LoadingLayer::LoadingLayer() { stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kArmatureFile); }

LoadingLayer::~LoadingLayer() {
    stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(kArmatureFile);
    removeAllChildren();
}

bool LoadingLayer::init(int world, int level) {
    if (!ColorLayer::init()) return false;
    world_ = world;
    level_ = level;

    const stage::Size win = stage::Director::getInstance().getWinSize();
    armature_ = stage::Armature::create("dengdai_loading");
    armature_->setPosition(win.width / 2, win.height / 2);
    armature_->getAnimation()->play("Animation1");
    addChild(armature_);

    for (const char* sound : Box2dMainLayer::kBattleSounds) GameGlobal::preloadSound(sound);
    return true;
}

void LoadingLayer::onEnter() {
    // Paired with the removal in onExit, so the dispatcher does not keep a handler for a layer
    // that has left the stage.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void LoadingLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    ColorLayer::onExit();
}

void LoadingLayer::onEnterTransitionDidFinish() {
    ColorLayer::onEnterTransitionDidFinish();
    // The world map's theme stops here, at the end of the fade into this screen.
    GameGlobal::stopMusic(GameGlobal::musicUrl);
    GameManager::sharedManager()->getResourceManager()->loadAllGameResources(
        true, world_, level_, this, &LoadingLayer::onAllArmatureResourcesLoaded);
}

void LoadingLayer::onAllArmatureResourcesLoaded() {
    // The pointer is cleared along with the removal, so getArmature gives null from here on and a
    // repeated call would skip this block.
    if (armature_) {
        armature_->getAnimation()->stop();
        armature_->removeFromParent();
        armature_ = nullptr;
    }
    GameManager* manager = GameManager::sharedManager();
    const GameLevelData* record = manager->getGameLevelManager()->getLevelData(world_, level_);
    // The scene change comes last because it can lead to the release of this layer, after which
    // its members must not be read.
    manager->getSceneManager()->replaceScene(Box2dMainScene::create(record));
}

}  // namespace zavro
