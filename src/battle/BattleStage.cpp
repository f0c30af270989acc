/*
 * Connects the physics controller to a scene and passes its reports on to an optional listener.
 * The constructor builds from clean shared state: scene and layer first, then the controller, then
 * the per-frame tick. The destructor undoes this in reverse, stopping the tick before the
 * controller goes. In between, each report first changes the layer where objects arrive and last
 * where they leave, so the listener sees objects that are still attached.
 */
#include "battle/BattleStage.h"

#include <algorithm>

#include <tinyxml2.h>

#include "app/GameManager.h"
#include "battle/BattleContext.h"
#include "data/Box2dShapeManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro {

namespace {

// A battle never steps its world by more than this.
constexpr float kLongestTick = 0.1f;
// Ahead of every other per-frame update but the actions.
constexpr int kTickPriority = -1;
// A kind-2 devil's death waits for its last hurt to show.
constexpr float kArmouredDeathDelay = 0.1f;

// Runs at both ends of a stage's life, so no cached picture, armature or game manager passes from
// one stage to the next.
void forgetEngineState() {
    stage::Director::getInstance().purge();
    stage::PictureCache::getInstance().purge();
    stage::ArmatureDataManager::getInstance().purge();
    GameManager::purgeSharedManager();
}

}  // namespace

BattleStage::BattleStage(Box2dControllerObserver* listener, Ticks ticks) : listener_(listener) {
    forgetEngineState();
    // Comes after the purge and before the controller, which is created from a fresh game manager.
    Box2dShapeManager::sharedInstance()->init();
    scene_ = stage::Scene::create();
    layer_ = stage::Layer::create();
    scene_->addChild(layer_);
    stage::Director& director = stage::Director::getInstance();
    // The scene is held by scene_ and the layer by the scene, so the plain layer_ pointer is good
    // as long as scene_ is.
    director.runWithScene(scene_.get());
    controller_ = Box2dController::create(battleContextOf(*GameManager::sharedManager()));
    // Registered before any level starts, so the reports of its first objects arrive here.
    controller_->registerObserver(this);
    if (ticks == Ticks::ByCaller) return;
    // A frame of 0.5 s steps the world by 0.1 s and the rest is dropped. The layer is the key
    // under which the destructor unschedules this.
    director.getScheduler().scheduleUpdate([this](float dt) { controller_->tick(std::min(dt, kLongestTick)); },
                                           layer_, kTickPriority, false);
}

BattleStage::~BattleStage() {
    // The scheduled lambda uses controller_, so it has to go before the controller is destroyed.
    stage::Director::getInstance().getScheduler().unscheduleUpdate(layer_);
    controller_->unregisterObserver();
    // The controller unbinds every object from its body and leaves it to
    // the autorelease pool, which the director's purge drains.
    Box2dController::destroy(controller_);
    forgetEngineState();
    // Released last, so scene and layer exist throughout the clean-up above.
    scene_.reset();
}

void BattleStage::startLevel(const GameLevelData& level, std::unique_ptr<tinyxml2::XMLDocument> document) {
    layer_->removeAllChildren();
    GameManager* manager = GameManager::sharedManager();
    // The manager takes the document over and `document` is empty afterwards, so the controller is
    // given the manager's pointer. It must have it before startLevel.
    manager->setCurrentLevelXMLDoc(std::move(document));
    controller_->setLevelDocument(manager->getCurrentLevelXMLDoc());
    controller_->startLevel(&level);
}

void BattleStage::onHitWall(const stage::Vec2& position) {
    if (listener_) listener_->onHitWall(position);
}

void BattleStage::onCreateDevil(Box2dDevil* devil) {
    layer_->addChild(devil);
    if (listener_) listener_->onCreateDevil(devil);
}

void BattleStage::onCreateBlock(Box2dBlock* block) {
    layer_->addChild(block);
    // The block is on the layer by now, so what move starts has a parent to run under.
    block->move();
    if (listener_) listener_->onCreateBlock(block);
}

void BattleStage::onCreateBullet(Box2dBullet* bullet) {
    layer_->addChild(bullet);
    if (listener_) listener_->onCreateBullet(bullet);
}

void BattleStage::onAllObjectsCreated() {
    if (listener_) listener_->onAllObjectsCreated();
}

void BattleStage::onDestroyDevils(Box2dObject* source, int count) {
    if (listener_) listener_->onDestroyDevils(source, count);
}

void BattleStage::onDevilHurt(Box2dBullet* bullet, Box2dDevil* devil) {
    if (listener_) listener_->onDevilHurt(bullet, devil);
}

void BattleStage::onDevilDead(Box2dBullet* bullet, Box2dDevil* devil) {
    const float delay = devil->getType() == 2 ? kArmouredDeathDelay : 0;
    // The listener below is told right away, while the devil stays on the layer until its
    // animation calls back. The controller lets go of it first and the layer second.
    devil->playDeadAnimationWithDelay(delay, [this](Box2dDevil* dead) {
        controller_->objectReadyDeleted(dead);
        // The layer may hold the last reference, and the devil's armature is
        // still reporting: both live to the end of the frame.
        dead->retain();
        dead->autorelease();
        dead->removeFromParent();
    });
    if (listener_) listener_->onDevilDead(bullet, devil);
}

void BattleStage::onBlockDead(Box2dBullet* bullet, Box2dBlock* block) {
    if (listener_) listener_->onBlockDead(bullet, block);
    // This may drop the last reference, so the block is not used after it; the two bullet reports
    // below keep the same order.
    block->removeFromParent();
}

void BattleStage::onBulletExplode(Box2dBullet* bullet) {
    if (listener_) listener_->onBulletExplode(bullet);
    bullet->removeFromParent();
}

void BattleStage::onBulletDead(Box2dBullet* bullet, bool killed) {
    if (listener_) listener_->onBulletDead(bullet, killed);
    bullet->removeFromParent();
}

void BattleStage::onBombChainFinished() {
    if (listener_) listener_->onBombChainFinished();
}

}  // namespace zavro
