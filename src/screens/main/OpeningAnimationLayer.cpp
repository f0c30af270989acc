/*
 * Plays the opening clip once and then moves on to the loading scene of the given level. The
 * constructor registers the armature file, init builds the armature and starts it, and the
 * movement listener set there waits for the end. Touch handling lasts from onEnter to onExit.
 */
#include "screens/main/OpeningAnimationLayer.h"

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "progress/UserDefaultsDataManager.h"
#include "screens/main/LoadingScene.h"

namespace zavro {

OpeningAnimationLayer* OpeningAnimationLayer::create(int world, int level) {
    return stage::createAutoreleased<OpeningAnimationLayer>(world, level);
}

OpeningAnimationLayer::OpeningAnimationLayer() {
    // Must come before init, which creates the armature by name from this file.
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kArmatureFile);
}

bool OpeningAnimationLayer::init(int world, int level) {
    if (!ColorLayer::init(stage::Color4B{0, 0, 0, 128})) return false;
    world_ = world;
    level_ = level;
    GameGlobal::playMusic(kMusic, false);

    const stage::Size win = stage::Director::getInstance().getWinSize();
    armature_ = stage::Armature::create("kaipian");
    armature_->setPosition(win.width / 2, win.height / 2);
    // Set before play, so that no event of the clip can be missed.
    armature_->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string& id) {
            onArmatureAnimationFinished(armature, type, id);
        });
    armature_->getAnimation()->play("kaipian", 0);
    addChild(armature_);
    return true;
}

void OpeningAnimationLayer::onEnter() {
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void OpeningAnimationLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(kArmatureFile);
    ColorLayer::onExit();
}

void OpeningAnimationLayer::onArmatureAnimationFinished(stage::Armature*, stage::MovementEventType movementType,
                                                        const std::string&) {
    // Other movement events pass without effect. The id needs no check, because "kaipian" is the
    // one movement this layer plays.
    if (movementType != stage::MovementEventType::Complete) return;
    GameManager* manager = GameManager::sharedManager();
    // Marked only now, at the end of the clip, so the next start from the menu goes to the world
    // map.
    manager->getUserDefaultsDataManager()->setFirstEntryTag();
    GameGlobal::stopMusic(GameGlobal::musicUrl);
    manager->getSceneManager()->replaceScene(LoadingScene::create(world_, level_));
}

}  // namespace zavro
