/*
 * Runs one battle: it observes the physics controller, adds the objects the controller reports as
 * children, and drives controller and cannon from one tick. Entering the scene starts the level
 * and leads through dialog, tutorial and ready-go; onReadyGoAnimationFinished then opens play, for
 * a first play, a restart or the next level. The flags nextLevelMode and restartPending decide
 * what that step sets up, and `halted` keeps tick idle. Panels, widgets and effects are children
 * held by plain pointers, so reset removes the nodes first and nulls the pointers last.
 */
#include "battle/main/Box2dMainLayer.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "app/SceneManager.h"
#include "battle/BattleContext.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/effects/BezierStar.h"
#include "battle/main/BattleNavigation.h"
#include "battle/panels/EndingAnimationLayer.h"
#include "battle/panels/GameFailLayer.h"
#include "battle/panels/GameSuccessLayer.h"
#include "battle/panels/LevelInfoLayer.h"
#include "battle/story/DialogLayer.h"
#include "battle/tutorial/DevilTutorialLayer.h"
#include "battle/tutorial/HintArrow.h"
#include "battle/tutorial/TutorialLayer.h"
#include "data/Box2dShapeManager.h"
#include "data/GameLevelData.h"
#include "data/StoryManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/EngineEvents.h"
#include "engine/base/TypeName.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "progress/GameLevelManager.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/NotificationNames.h"
#include "shop/LoseStrengthHintLayer.h"
#include "shop/StrengthHintLayer.h"
#include "widgets/AnimatedMaskLayer.h"
#include "widgets/MaskLayer.h"

namespace zavro {

namespace {

// Cap on the time one frame may advance: after a stall of 0.5 s the physics and the cannon move on
// by 0.1 s instead of taking one large step.
constexpr float kLongestTick = 0.1f;
constexpr int kPanelZ = 10;
// Devil types that onCreateDevil treats apart: the first is gathered for the ink effect, the
// second is not counted among the devils to kill.
constexpr int kInkDevil = 5;
constexpr int kSpeedupDevil = 6;

// Callers must expect null: there may be no level manager, and getNextLevel can lead to a request
// for world 0, level 0.
const GameLevelData* levelRecord(int world, int level) {
    GameLevelManager* levels = GameManager::sharedManager()->getGameLevelManager();
    return levels ? levels->getLevelData(world, level) : nullptr;
}

UserDefaultsDataManager* userDefaults() { return GameManager::sharedManager()->getUserDefaultsDataManager(); }

// Without a store the answer is false, so the intro counts as not yet seen.
bool tutorialTag(int world, int level) {
    UserDefaultsDataManager* store = userDefaults();
    return store && store->getTutorialTag(world, level);
}

}  // namespace

Box2dMainLayer* Box2dMainLayer::create(float scale, const GameLevelData* levelData) {
    return stage::createAutoreleased<Box2dMainLayer>(scale, levelData);
}

Box2dMainLayer::Box2dMainLayer() {
    GameManager* manager = GameManager::sharedManager();
    // Points at the manager's own collection, so a clearPurchasedItems() call shows here at once.
    purchasedItems = &manager->getPurchasedItems();
    controller = Box2dController::create(battleContextOf(*manager));
    controller->registerObserver(this);
    const stage::Vec2 zero = GameGlobal::zeroPoint;
    // Half the vertical offset, at most 80, and only where it exceeds the horizontal one: (0, 100)
    // gives 50, (0, 200) gives 80 and (100, 30) gives 0.
    topOffset = zero.y > zero.x ? std::min(0.5f * zero.y, 80.0f) : 0.0f;
}

Box2dMainLayer::~Box2dMainLayer() {
    // A panel may outlive the layer by a frame (in the autorelease pool):
    // it must not call back.
    unregisterFromPanels();
    stopTimer();
    stopCountDown();
    if (!backgroundFile.empty()) stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(backgroundFile);
    // The observer goes before the controller does, so that destroying it cannot call back into a
    // layer being torn down.
    controller->unregisterObserver();
    Box2dController::destroy(controller);
    controller = nullptr;
    GameManager* manager = GameManager::sharedManager();
    if (manager->hasMaskLayer()) manager->getMaskLayer()->hide();
    if (manager->hasAnimatedMaskLayer()) manager->getAnimatedMaskLayer()->hide(false);
    unscheduleAllCallbacks();
    removeAllChildren();
}

bool Box2dMainLayer::init() { return init(1.0f, nullptr); }

// A null record still gives a working but empty layer: initLevel returns early and the ids stay as
// they were. tick is scheduled either way and does nothing while `halted` is set.
bool Box2dMainLayer::init(float scale, const GameLevelData* record) {
    if (!stage::ColorLayer::init()) return false;
    Box2dShapeManager::sharedInstance()->init();
    setScale(scale);
    // The size grows by the inverse of the scale, so the scaled extent stays the same: at 0.5 a
    // width of 1000 becomes 2000. The test also avoids a division by zero.
    if (scale > 0) {
        stage::Size size = getContentSize();
        setContentSize({size.width / scale, size.height / scale});
    }
    levelData = record;
    if (levelData) {
        worldId = levelData->getWorldId();
        levelId = levelData->getLevelId();
    }
    initLevel(levelData);
    schedule(&Box2dMainLayer::tick);
    return true;
}

std::string Box2dMainLayer::musicFileOf(int world) { return "stage-" + std::to_string(world) + ".mp3"; }

// Sets a level's rules, bullets, music and labels before the controller creates its objects. init
// calls it, and so does onReadyGoAnimationFinished for a restart or the next level, because
// reset() has cleared what it sets.
void Box2dMainLayer::initLevel(const GameLevelData* record) {
    if (!record) return;
    rotateStep = 1.0f;
    // Item 10003 turns on random bullets and lowers the energy for a full bar from 2 to 1.
    randomBulletMode = purchasedItems->contains(10003);
    maxEnergy = randomBulletMode ? 1 : 2;
    initBulletType();
    loadBullets(record);
    musicFile = musicFileOf(record->getWorldId());
    initSceneUI(record->getWorldId(), musicFile);
    initLabel(record);
}

void Box2dMainLayer::initLabel(const GameLevelData* record) {
    if (!record) return;
    // Levels that are not timed show the bullet count instead and leave gameTime alone.
    if (record->getLevelType() != LevelTypeTime) {
        showBulletsCountLabel(getDefaultBulletsCount());
        return;
    }
    // Compared unsigned, as the record's time was: a negative time is long.
    gameTime = static_cast<unsigned>(record->getGameTime()) <= 18u ? 18 : record->getGameTime();
    // Item 10002 adds its 30 seconds after the floor of 18 is applied: a recorded 10 becomes 18
    // and then 48, a recorded 45 becomes 75.
    if (purchasedItems->contains(10002)) gameTime += 30;
    timeLeft = gameTime;
    showCountDownLabel(timeLeft);
}

void Box2dMainLayer::onEnter() {
    // Registered before the children enter, so that the widgets above,
    // registered later, hear a touch first.
    registerWithTouchDispatcher();
    stage::ColorLayer::onEnter();
    stage::KeyboardDispatcher::getInstance().addHandler(this);
    stage::NotificationCenter& center = stage::NotificationCenter::getInstance();
    center.addObserver(this, &Box2dMainLayer::onBackgroundNotification, kApplicationDidEnterBackgroundNotification);
    center.addObserver(this, &Box2dMainLayer::onForegroundNotification, kApplicationWillEnterForegroundNotification);
    // The document must reach the controller before startLevel. start() comes last, so the intro
    // runs over a level that is already set up.
    controller->setLevelDocument(GameManager::sharedManager()->getCurrentLevelXMLDoc());
    controller->startLevel(levelData);
    start();
}

void Box2dMainLayer::onExit() {
    // Dropping the callbacks makes the weak pointers in playRetained expire, so a layout action
    // that ends later cannot reach the layer. The handlers and observers removed below are those
    // onEnter added.
    readyGoCallback.reset();
    changeBulletCallback.reset();
    configMenuCallback.reset();
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    stage::KeyboardDispatcher::getInstance().removeHandler(this);
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    HintArrow::sharedInstance()->hide();
    stage::ColorLayer::onExit();
}

void Box2dMainLayer::draw(stage::Renderer& renderer) { stage::ColorLayer::draw(renderer); }

void Box2dMainLayer::registerWithTouchDispatcher() {
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
}

bool Box2dMainLayer::onTouchBegan(stage::Touch& touch) {
    // The controller decides whether the touch is taken. Points are converted because the layer
    // may be scaled.
    return controller->mouseDown(convertToNodeSpace(touch.getLocation()));
}

void Box2dMainLayer::onTouchMoved(stage::Touch& touch) { controller->mouseMove(convertToNodeSpace(touch.getLocation())); }

void Box2dMainLayer::onTouchEnded(stage::Touch& touch) { controller->mouseUp(convertToNodeSpace(touch.getLocation())); }

void Box2dMainLayer::onCreateDevil(Box2dDevil* devil) {
    if (devil->getType() == kInkDevil) inkJetDevils.insert(devil);
    // Counts up from the 0 that reset() leaves, one for each devil the controller reports.
    if (devil->getType() != kSpeedupDevil) ++devilsToKill;
    addChild(devil);
}

void Box2dMainLayer::onCreateBlock(Box2dBlock* block) {
    addChild(block);
    block->move();
}

void Box2dMainLayer::onAllObjectsCreated() {
    scheduleOnce(&Box2dMainLayer::startTimer, 0.1f);
    scheduleOnce(&Box2dMainLayer::playAllInkJetEffect, 5.0f);
}

// ---- The start sequence ----------------------------------------------

void Box2dMainLayer::introLevel(int& world, int& level) const {
    // The intro belongs to the level about to be played: with nextLevelMode set after world 1,
    // level 20, that is world 2, level 1.
    world = worldId;
    level = levelId;
    if (nextLevelMode) getNextLevel(world, level);
}

void Box2dMainLayer::setTutorialTagOfIntroLevel() {
    int world = 0, level = 0;
    introLevel(world, level);
    if (UserDefaultsDataManager* store = userDefaults()) store->setTutorialTag(world, level);
}

// Chooses what comes before play. An unseen story opens the dialog; a story already seen goes
// straight to ready-go without a look at the tutorials, since one tag covers both. With no story,
// an unseen tutorial is shown, and otherwise ready-go starts at once.
void Box2dMainLayer::start() {
    int world = 0, level = 0;
    introLevel(world, level);
    StoryManager* stories = GameManager::sharedManager()->getStoryManager();
    const StoryManager::StoryLines* story = stories ? stories->getStoryData(world, level) : nullptr;
    if (story) {
        if (!tutorialTag(world, level)) {
            dialogLayer = DialogLayer::create(story, 0);
            // If no dialog could be made, control falls through to ready-go and play still starts.
            if (dialogLayer) {
                dialogLayer->registerObserver(this);
                addPanel(dialogLayer, kPanelZ);
                return;
            }
        }
    } else if (const GameLevelData* record = levelRecord(world, level)) {
        if (!tutorialTag(world, level) && (record->hasBulletTutorial() || record->hasDevilBlockTutorial())) {
            // Serves as a shortcut: with no dialog open its closing part is skipped, and it goes
            // on to choose the tutorial.
            onDialogLayerClosed();
            return;
        }
    }
    playReadyGoAnimation();
}

// Second step of the intro. A record with both tutorials shows only the bullet one. The tag is
// written here only when no tutorial follows; otherwise closing the tutorial writes it, so a
// player who leaves halfway sees the intro again.
void Box2dMainLayer::onDialogLayerClosed() {
    if (dialogLayer) {
        dialogLayer->unregisterObserver();
        removePanel(dialogLayer);
        dialogLayer = nullptr;
    }
    int world = 0, level = 0;
    introLevel(world, level);
    const GameLevelData* record = levelRecord(world, level);
    if (record && record->hasBulletTutorial()) {
        showTutorialLayer(record);
    } else if (record && record->hasDevilBlockTutorial()) {
        showDevilTutorialLayer(record);
    } else {
        setTutorialTagOfIntroLevel();
        updateUIAfterTutorial();
    }
}

void Box2dMainLayer::showTutorialLayer(const GameLevelData* record) {
    GameGlobal::playSound(kPopoutSound);
    tutorialLayer = TutorialLayer::create(record);
    // Without a panel nothing would call onTutorialLayerClosed, so play is started directly.
    if (!tutorialLayer) return updateUIAfterTutorial();
    tutorialLayer->registerObserver(this);
    addPanel(tutorialLayer, kPanelZ);
    // Comes after addPanel, which hides the arrow.
    showHintArrowOnTutorialLayer();
}

void Box2dMainLayer::showHintArrowOnTutorialLayer() {
    if (!GameManager::sharedManager()->isFirstPlay()) return;
    HintArrow::sharedInstance()->show(this, GameGlobal::zeroPoint + stage::Vec2{614, 100});
}

void Box2dMainLayer::removeTutorialLayer() {
    GameGlobal::playSound(kCloseSound);
    if (!tutorialLayer) return;
    // Unregistered before removal, so the panel cannot call back on its way out. The pointer must
    // be nulled as well, since panelsShown() takes a set pointer for an open panel.
    tutorialLayer->unregisterObserver();
    removePanel(tutorialLayer);
    tutorialLayer = nullptr;
}

void Box2dMainLayer::onTutorialLayerClosed() {
    removeTutorialLayer();
    setTutorialTagOfIntroLevel();
    // A negative type means that this tutorial unlocks no bullet.
    if (const GameLevelData* record = introRecord(); record && record->getBulletTutorialType() >= 0) {
        GameManager::sharedManager()->setUnlockedBullet(static_cast<Box2dBulletType>(record->getBulletTutorialType()));
    }
    updateUIAfterTutorial();
    HintArrow::sharedInstance()->hide();
}

void Box2dMainLayer::showDevilTutorialLayer(const GameLevelData* record) {
    GameGlobal::playSound(kPopoutSound);
    devilTutorialLayer = DevilTutorialLayer::create(record);
    if (!devilTutorialLayer) return updateUIAfterTutorial();
    devilTutorialLayer->registerObserver(this);
    addPanel(devilTutorialLayer, kPanelZ);
}

void Box2dMainLayer::removeDevilTutorialLayer() {
    GameGlobal::playSound(kCloseSound);
    if (!devilTutorialLayer) return;
    devilTutorialLayer->unregisterObserver();
    removePanel(devilTutorialLayer);
    devilTutorialLayer = nullptr;
}

// Closes like the bullet tutorial, but unlocks nothing.
void Box2dMainLayer::onDevilTutorialLayerClosed() {
    removeDevilTutorialLayer();
    setTutorialTagOfIntroLevel();
    updateUIAfterTutorial();
}

const GameLevelData* Box2dMainLayer::introRecord() const {
    // While nextLevelMode is set before ready-go ends, levelData still holds the finished level,
    // so the next record is looked up instead.
    if (!nextLevelMode) return levelData;
    int world = 0, level = 0;
    introLevel(world, level);
    return levelRecord(world, level);
}

void Box2dMainLayer::updateUIAfterTutorial() { playReadyGoAnimation(); }

void Box2dMainLayer::playReadyGoAnimation() {
    GameGlobal::playSound(kReadyGoSound);
    // A widget left from an earlier ready-go would otherwise stay on the layer with nothing
    // pointing to it.
    if (readyGoWidget) readyGoWidget->removeFromParent();
    readyGoWidget = stage::ui::WidgetReader::widgetFromFile(kReadyGoLayout);
    if (readyGoWidget) {
        readyGoWidget->setPosition(GameGlobal::zeroPoint);
        addChild(readyGoWidget, 1);
    }
    // Play opens only when this action ends; after a reset, `halted` keeps tick idle until then.
    readyGoAction = playRetained("NewUIpao.json", "Animation0", readyGoCallback,
                                 &Box2dMainLayer::onReadyGoAnimationFinished);
}

stage::ui::LayoutAction* Box2dMainLayer::playRetained(const std::string& file, const std::string& action,
                                                      RetainedCallback& callback,
                                                      void (Box2dMainLayer::*method)()) {
    // Ties the end of an action to the layer. The layer keeps the owning pointer and the action
    // gets only a weak one, so resetting or replacing `callback` silences an action that is still
    // running.
    callback = std::make_shared<std::function<void()>>([this, method] { (this->*method)(); });
    std::weak_ptr<std::function<void()>> weak = callback;
    return stage::ui::LayoutActionManager::getInstance().playAction(file, action, false, [weak] {
        // The lock keeps the function alive during the call, even if the method resets `callback`
        // on the way.
        if (auto call = weak.lock()) (*call)();
    });
}

void Box2dMainLayer::onReadyGoAnimationFinished() {
    if (readyGoAction) readyGoAction->stop();
    if (readyGoWidget) {
        halted = false;
        readyGoWidget->removeFromParent();
        readyGoWidget = nullptr;
    }
    // On a first play neither flag is set, because init and onEnter have set the level up. The
    // next level moves levelData and the ids on, loads resources and hands over a document; a
    // restart keeps all these and sets the same level up again.
    if (nextLevelMode) {
        int world = 0, level = 0;
        getNextLevel(world, level);
        levelData = levelRecord(world, level);
        if (levelData) {
            worldId = levelData->getWorldId();
            levelId = levelData->getLevelId();
        }
        initLevel(levelData);
        // Needs the new ids, so it follows their update. The document is fetched after the load,
        // and startLevel comes after both.
        GameManager::sharedManager()->getResourceManager()->loadNewLevelGameResources(worldId, levelId);
        controller->setLevelDocument(GameManager::sharedManager()->getCurrentLevelXMLDoc());
        controller->startLevel(levelData);
    } else if (restartPending) {
        initLevel(levelData);
        controller->startLevel(levelData);
    }
    initBombShelf();
    initMultiStatus();
    shootingEnabled = true;
    restartPending = false;
    enableConfigMenu(true);
    if (levelData && levelData->getLevelType() == LevelTypeTime) startCountDown();
    GameManager* manager = GameManager::sharedManager();
    // Strength is spent when play opens, not when the intro begins.
    manager->minusStrength(1);
    // At most one hint shows: the attack hint on a first play, and on later plays the change hint
    // until that menu has been touched once.
    if (manager->isFirstPlay()) {
        showHintArrowOnAttackMenu();
    } else if (!manager->hasTouchedChangeMenu()) {
        showHintArrowOnChangeMenu();
    }
    if (stage::EngineEvents::isListening()) {
        stage::EngineEvents::record("ready", {{"world", worldId}, {"level", levelId}});
    }
}

// ---- Play, pause and the way back --------------------------------------

void Box2dMainLayer::tick(float dt) {
    // Stops physics, cannon and particles together. When play runs, the controller's step comes
    // first, so the particles are updated after it.
    if (halted) return;
    const float tickTime = std::min(dt, kLongestTick);
    controller->tick(tickTime);
    rotateArtilleryBattery(tickTime);
    updateBulletsParticle();
}

bool Box2dMainLayer::isConfigMenuAnimating() const { return configMenuAction && configMenuAction->isPlaying(); }

void Box2dMainLayer::pause() {
    // Ignored while the menu is still folding or unfolding, so a quick second press cannot start
    // the opposite animation over it. A caller cannot take for granted that the play has stopped.
    if (isConfigMenuAnimating()) return;
    controller->pause();
    playConfigMenuUnfoldAnimation();
    if (battery) battery->pause();
    setMovingObjectsPaused(true);
    stage::Node::pause();
    GameManager::sharedManager()->getMaskLayer()->show(this, GameGlobal::zeroPoint, kPanelZ);
}

// Mirrors pause() step by step and under the same guard, so whatever is added to one needs its
// counterpart in the other.
void Box2dMainLayer::resume() {
    if (isConfigMenuAnimating()) return;
    controller->resume();
    playConfigMenuFoldAnimation();
    if (battery) battery->resume();
    setMovingObjectsPaused(false);
    stage::Node::resume();
    GameManager::sharedManager()->getMaskLayer()->hide();
}

void Box2dMainLayer::setMovingObjectsPaused(bool paused) {
    if (const auto* blocks = controller->allBlocks()) {
        for (const auto& block : *blocks) paused ? block->pauseMoving() : block->resumeMoving();
    }
    if (const auto* bullets = controller->allBullets()) {
        // The qualified call runs Node's own version whatever the bullet's class overrides; the
        // stars below get the same treatment, while blocks have a separate pair for their
        // movement.
        for (const auto& bullet : *bullets) paused ? bullet->stage::Node::pause() : bullet->stage::Node::resume();
    }
    for (BezierStar* star : flyingStars) paused ? star->stage::Node::pause() : star->stage::Node::resume();
}

// Clears one play so that another can be built, but keeps levelData, worldId and levelId, from
// which a restart or the next level starts. Both mode flags are lowered here, so a caller must set
// nextLevelMode or restartPending after this call, not before it.
void Box2dMainLayer::reset() {
    halted = true;
    bronzeReached = silverReached = goldReached = false;
    rotateClockwise = true;
    nextLevelMode = restartPending = changeBulletAnimating = configMenuBusy = randomBulletMode = false;
    scoreCheckingStatus = kScoreCheckingNone;
    scoreCheckRequested = false;
    maxEnergy = 2;
    energy = devilsToKill = devilsKilled = 0;
    setScore(0);
    stars = 0;
    gameTime = timeLeft = devilStarsArrived = 0;
    settlementStars = settlementStarsArrived = settlementEffects = settlementEffectsPlayed = settlementStarScore = 0;
    rotateStep = 1.0f;
    settlementOrigin = {};

    defaultBullets.clear();
    powerBullets.clear();
    removeAllInkJetEffect();
    multiBulletStatus = kMultiBulletReady;

    GameManager* manager = GameManager::sharedManager();
    // Items bought for the last play do not carry over; initLevel reads the collection again for
    // the next one.
    manager->clearPurchasedItems();
    manager->resetRetryCount();

    unschedule(&Box2dMainLayer::onMultiBulletTimeup);
    // A check asked for by the last play would end the next one.
    unschedule(&Box2dMainLayer::checkScore);
    stopTimer();
    stopCountDown();

    // Bar, marks and battery are put back while their nodes still exist, before the removals
    // below.
    if (progressBar) progressBar->setPercent(0);
    for (stage::ui::ImageView* mark : {bronzeMark, silverMark, goldMark}) {
        if (mark) mark->loadTexture(kLastMarkPicture);
    }
    if (battery) {
        battery->setEnergy(0, maxEnergy);
        battery->setBulletType(kBulletLvse, true);
        battery->stopSpeedupAnimation();
        battery->removeFromParent();
    }
    enableConfigMenu(false);
    removePlayObjects();
    for (stage::ui::TouchGroup* group : {sceneUI, configUI}) {
        if (!group) continue;
        group->getRootWidget()->removeAllChildren();
        group->removeAllChildren();
    }
    // Stopping the actions also drops the arrival callback, so no star reports in after the reset.
    for (BezierStar* star : flyingStars) star->stopAllActions();
    flyingStars.clear();
    removePanelsAndEffects();
    // Comes last, since the steps above still read these pointers.
    clearPlayPointers();
}

void Box2dMainLayer::removePlayObjects() {
    // The loops walk the controller's lists, which may hold objects that have already left the
    // layer; the parent test skips those. Actions are stopped first, so none runs on after the
    // removal.
    if (const auto* devils = controller->allDevils()) {
        for (const auto& devil : *devils) {
            devil->stopAllActions();
            if (devil->getParent() == this) removeChild(devil.get());
        }
    }
    if (const auto* blocks = controller->allBlocks()) {
        for (const auto& block : *blocks) {
            block->stopAllActions();
            if (block->getParent() == this) removeChild(block.get());
        }
    }
    if (const auto* bullets = controller->allBullets()) {
        for (const auto& bullet : *bullets) {
            bullet->stopAllActions();
            removeBulletResource(bullet.get());
        }
    }
}

void Box2dMainLayer::removePanelsAndEffects() {
    // Every child but the background goes; the panels among them leave
    // without their listener.
    for (stage::Node* panel : panelsShown()) removePanel(panel);
    // A copy, because removeChild changes the list being walked. The RefPtrs keep each child alive
    // until the loop is done with it.
    std::vector<stage::RefPtr<stage::Node>> children(getChildren().begin(), getChildren().end());
    for (const auto& child : children) {
        if (child.get() == static_cast<stage::Node*>(backgroundArmature) ||
            child.get() == static_cast<stage::Node*>(backgroundExtension)) {
            continue;
        }
        removeChild(child.get());
    }
    // Nulled only now, since panelsShown() found the panels through these pointers.
    successLayer = nullptr;
    failLayer = nullptr;
    levelInfoLayer = nullptr;
    tutorialLayer = nullptr;
    devilTutorialLayer = nullptr;
    dialogLayer = nullptr;
    strengthHintLayer = nullptr;
    loseStrengthHintLayer = nullptr;
    endingAnimationLayer = nullptr;
}

// The nodes behind these pointers have been removed, so a later test such as `if (battery)` must
// find null and not a dead node. Resetting the callbacks silences layout actions that are still
// running.
void Box2dMainLayer::clearPlayPointers() {
    battery = nullptr;
    sceneUI = nullptr;
    configUI = nullptr;
    progressBar = nullptr;
    readyGoWidget = nullptr;
    topWidget = nullptr;
    configWidget = nullptr;
    changeBulletWidget = nullptr;
    pauseButton = nullptr;
    bronzeMark = silverMark = goldMark = nullptr;
    bulletsLabel = nullptr;
    countDownLabel = nullptr;
    gameSetArmature = successLightArmature = nullptr;
    positiveTimeArmature = negativeTimeArmature = speedupArmature = levelPopoutArmature = nullptr;
    readyGoAction = changeBulletAction = configMenuAction = nullptr;
    readyGoCallback.reset();
    changeBulletCallback.reset();
    configMenuCallback.reset();
}

void Box2dMainLayer::readyToRestart() {
    reset();
    showLevelInfoLayer(false);
    // Set after reset(), which clears it. The next onReadyGoAnimationFinished then sets the same
    // level up again.
    restartPending = true;
}

// World and level change together: (2, 7) gives (2, 8), (1, 20) gives (2, 1) and (4, 20) gives (5,
// 1). After (5, 20) both are 0, which stands for no next level. A world outside 1 to 5 comes back
// unchanged.
void Box2dMainLayer::getNextLevel(int& world, int& level) const {
    constexpr int kLevelsPerWorld[] = {20, 20, 20, 20};
    world = worldId;
    level = levelId;
    // The range keeps the table index within 0..3.
    if (worldId >= 1 && worldId <= 4) {
        if (levelId == kLevelsPerWorld[worldId - 1]) {
            world = worldId + 1;
            level = 1;
        } else {
            level = levelId + 1;
        }
    } else if (worldId == 5) {
        if (levelId == 20) {
            world = level = 0;
        } else {
            level = levelId + 1;
        }
    }
}

void Box2dMainLayer::goBackHome() {
    unschedule(&Box2dMainLayer::tick);
    GameGlobal::stopMusic(musicFile);
    GameManager* manager = GameManager::sharedManager();
    // These live in the manager, not in the layer, so they are cleared here to keep them out of
    // the next battle.
    manager->clearPurchasedItems();
    manager->resetRetryCount();
    if (stage::Scene* scene = BattleNavigation::levelScene(worldId)) manager->getSceneManager()->replaceScene(scene);
}

void Box2dMainLayer::gotoWorldScene(int world) {
    // With no world scene to go to, the battle simply stays.
    if (stage::Scene* scene = BattleNavigation::worldScene(world)) {
        GameManager::sharedManager()->getSceneManager()->replaceScene(scene);
    }
}

// ---- Background, foreground and the keyboard ---------------------------

void Box2dMainLayer::onBackgroundNotification(stage::Ref*) { handleApplicationDidEnterBackgroundNotification(); }

void Box2dMainLayer::onForegroundNotification(stage::Ref*) { handleApplicationWillEnterForegroundNotification(); }

void Box2dMainLayer::handleApplicationDidEnterBackgroundNotification() {
    // Pausing goes through the pause button's own release, as if the player had pressed it. It is
    // skipped when the button is already selected, while the play is halted and while shooting is
    // off.
    if (!pauseButton || pauseButton->isSelected() || halted || !shootingEnabled) return;
    pauseButton->setSelected(true);
    touchEvent(pauseButton, stage::ui::TouchEventType::Ended);
}

void Box2dMainLayer::handleApplicationWillEnterForegroundNotification() {
    // Only the sounds are loaded again; nothing here resumes the play.
    for (const char* sound : kBattleSounds) GameGlobal::preloadSound(sound);
}

void Box2dMainLayer::unregisterFromPanels() {
    // Must run while these pointers are still valid, so the destructor calls it before any child
    // goes.
    if (successLayer) successLayer->unregisterListener();
    if (failLayer) failLayer->unregisterListener();
    if (levelInfoLayer) levelInfoLayer->unregisterListener();
    if (tutorialLayer) tutorialLayer->unregisterObserver();
    if (devilTutorialLayer) devilTutorialLayer->unregisterObserver();
    if (dialogLayer) dialogLayer->unregisterObserver();
    if (strengthHintLayer) strengthHintLayer->unregisterObserver();
    if (loseStrengthHintLayer) loseStrengthHintLayer->unregisterObserver();
    if (endingAnimationLayer) endingAnimationLayer->unregisterObserver();
}

// A panel counts as shown while its pointer is set. A closing method that forgot to null it would
// leave the keys blocked.
std::vector<stage::Node*> Box2dMainLayer::panelsShown() const {
    std::vector<stage::Node*> shown;
    stage::Node* const panels[] = {successLayer, failLayer, levelInfoLayer, tutorialLayer, devilTutorialLayer,
                                         dialogLayer, strengthHintLayer, loseStrengthHintLayer, endingAnimationLayer};
    for (stage::Node* panel : panels) {
        if (panel) shown.push_back(panel);
    }
    return shown;
}

// Tells whether Space and Tab may act. The key path calls onAttack() and onChangeDirection()
// directly, past the battery's button handler, so the pause test made there has to be repeated
// here.
bool Box2dMainLayer::batteryAnswers() const {
    return battery && !battery->isBatteryPaused() && battery->isRunning() && panelsShown().empty();
}

bool Box2dMainLayer::pauseButtonAnswers() const {
    // The widget around the button must be visible too, so that a key cannot press a button the
    // player does not see.
    return pauseButton && pauseButton->isEnabled() && configWidget && configWidget->isVisible() &&
           panelsShown().empty();
}

// Returns whether the key was used. A known key at the wrong moment is declined just like an
// unknown one.
bool Box2dMainLayer::onKeyPressed(const std::string& key) {
    if (key == "Space" || key == "Tab") {
        if (!batteryAnswers()) return false;
        key == "Space" ? onAttack() : onChangeDirection();
        return true;
    }
    if (key == "P" || key == "Back") {
        if (!pauseButtonAnswers()) return false;
        // The same event as a finger lifted from the button, so key and touch share one path.
        touchEvent(pauseButton, stage::ui::TouchEventType::Ended);
        return true;
    }
    return false;
}

// ---- Panels ------------------------------------------------------------

void Box2dMainLayer::addPanel(stage::Node* panel, int zOrder) {
    // The pointing hand belongs to the play; a panel that needs it shows it again.
    HintArrow::sharedInstance()->hide();
    addChild(panel, zOrder);
    if (stage::EngineEvents::isListening()) {
        // typeid on the dereferenced pointer names the panel's real class, not Node.
        stage::EngineEvents::record("panel", {{"class", stage::typeName(typeid(*panel))}, {"state", "shown"}});
    }
}

void Box2dMainLayer::removePanel(stage::Node* panel) {
    if (!panel) return;
    // Recorded before the removal, which may free the panel whose type is read here. The caller's
    // own pointer is not cleared and must be nulled by the caller.
    if (stage::EngineEvents::isListening()) {
        stage::EngineEvents::record("panel", {{"class", stage::typeName(typeid(*panel))}, {"state", "removed"}});
    }
    panel->removeFromParent();
}

}  // namespace zavro
