/*
 * Puts the world map together from a base layer with two looping cover armatures and the world
 * list above it, and handles what lies around the list. The constructor registers the armature
 * data that init needs for the covers. The base layer's strength button opens a hint over an
 * animated mask; strengthHintLayer_ is non-null exactly while that hint is up, and its observer
 * calls come back here. The back key returns to the main menu.
 */
#include "screens/world/WorldScene.h"

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "screens/main/MainScene.h"
#include "screens/world/WorldLayer.h"
#include "shop/BaseLayer.h"
#include "shop/StrengthHintLayer.h"
#include "widgets/AnimatedMaskLayer.h"

namespace zavro {

namespace {

constexpr int kCoverZOrder = -1;
constexpr int kStrengthHintZOrder = 10;
constexpr int kStrengthRefill = 5;

// The cover armature in the middle of the window, playing its loop.
void addCover(stage::Node* parent, const char* armature, const char* movement) {
    auto* cover = stage::Armature::create(armature);
    // Without its armature the cover is left out and the map still opens.
    if (!cover) return;
    const stage::Size window = stage::Director::getInstance().getWinSize();
    cover->setPosition({window.width / 2, window.height / 2});
    parent->addChild(cover, kCoverZOrder);
    cover->getAnimation()->play(movement);
}

}  // namespace

WorldScene::WorldScene() {
    // Registered afresh: the main menu may have left them in another state.
    auto& armatures = stage::ArmatureDataManager::getInstance();
    for (const char* file : {kNightCoverFile, kSceneryCoverFile}) {
        armatures.removeArmatureFileInfo(file);
        armatures.addArmatureFileInfo(file);
    }
}

// Undoes the constructor's registration, so both must name the same files.
WorldScene::~WorldScene() {
    auto& armatures = stage::ArmatureDataManager::getInstance();
    armatures.removeArmatureFileInfo(kNightCoverFile);
    armatures.removeArmatureFileInfo(kSceneryCoverFile);
}

WorldScene* WorldScene::create(int world, bool checkIn, bool secondFlag) {
    return stage::createAutoreleased<WorldScene>(world, checkIn, secondFlag);
}

bool WorldScene::init(int world, bool checkIn, bool secondFlag) {
    if (!Scene::init()) return false;
    baseLayer_ = BaseLayer::create(true);
    if (!baseLayer_) return false;
    baseLayer_->registerListener(this);
    addChild(baseLayer_);
    // Children of the base layer at z-order -1, so they draw behind its other content.
    addCover(baseLayer_, "fengmian26.2", "5");
    addCover(baseLayer_, "fengmian26.1", "4");

    worldLayer_ = WorldLayer::create(world, checkIn, secondFlag);
    if (!worldLayer_) return false;
    worldLayer_->registerListener(this);
    // Added after the base layer at the same z-order, so the list draws over it.
    addChild(worldLayer_);
    return true;
}

void WorldScene::onEnter() {
    // Before the children, so that every panel over the map hears the back
    // key first.
    stage::KeyboardDispatcher::getInstance().addHandler(this);
    Scene::onEnter();
}

void WorldScene::onExit() {
    stage::KeyboardDispatcher::getInstance().removeHandler(this);
    Scene::onExit();
}

bool WorldScene::onKeyPressed(const std::string& key) {
    // Any other key is reported as not handled.
    if (key != "Back") return false;
    GameGlobal::playSound("GameSound/ui_dianji.mp3");
    GameManager::sharedManager()->getSceneManager()->replaceScene(MainScene::create());
    return true;
}

void WorldScene::showStrengthHintLayer() {
    // One hint at a time: a second tap while it is up changes nothing.
    if (strengthHintLayer_) return;
    strengthHintLayer_ = StrengthHintLayer::create(false);
    if (!strengthHintLayer_) return;
    // Shown only once the hint exists, so a failed creation leaves no mask over the map. Mask and
    // hint share z-order 10, and the hint, added later, lies on top.
    GameManager::sharedManager()->getAnimatedMaskLayer()->show(this, GameGlobal::zeroPoint, kStrengthHintZOrder);
    strengthHintLayer_->registerObserver(this);
    addChild(strengthHintLayer_, kStrengthHintZOrder);
}

void WorldScene::removeStrengthHintLayer() {
    if (!strengthHintLayer_) return;
    GameManager::sharedManager()->getAnimatedMaskLayer()->hide(true);
    // Unregistered before it is removed, so the hint cannot call the scene while it goes away.
    strengthHintLayer_->unregisterObserver();
    strengthHintLayer_->removeFromParent();
    // Cleared last; this lets showStrengthHintLayer open a new hint.
    strengthHintLayer_ = nullptr;
}

void WorldScene::onBaseLayerStrengthSelected() { showStrengthHintLayer(); }

void WorldScene::onStrengthHintLayerClosed() {
    GameGlobal::playSound("GameSound/ui_close.mp3");
    removeStrengthHintLayer();
}

// Adds the strength but leaves the hint open; removing it is up to onStrengthHintLayerClosed.
void WorldScene::onStrengthHintLayerPurchaseSelected() { GameManager::sharedManager()->addStrength(kStrengthRefill); }

}  // namespace zavro
