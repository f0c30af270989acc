// The panels over the battle besides the result and intro panels: the level
// info panel before a restart or the next level, the strength hint, the
// lose-strength confirmation of the pause menu and a world's ending.
#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/panels/EndingAnimationLayer.h"
#include "battle/panels/LevelInfoLayer.h"
#include "shop/LoseStrengthHintLayer.h"
#include "shop/StrengthHintLayer.h"
#include "widgets/AnimatedMaskLayer.h"

namespace zavro {

namespace {

// The level info panel and its mask are both given 10, while the strength panels are given 13, so
// a strength hint raised by the Play button lies over the level info panel still standing below
// it.
constexpr int kLevelInfoZ = 10;
constexpr int kStrengthZ = 13;
constexpr int kEndingZ = 10;

// One point is enough to play. This only looks at the amount and spends nothing.
bool hasStrength() { return GameManager::sharedManager()->getStrength() >= 1; }

}  // namespace

// With next false the panel describes the level being played. With next true getNextLevel rewrites
// the local copies, so worldId and levelId stay as they are. A world or level below 1 shows
// nothing, not even the mask.
void Box2dMainLayer::showLevelInfoLayer(bool next) {
    if (levelInfoLayer) {
        // A panel already standing on this layer stays, without a second sound. One that has lost
        // this parent is dropped first, so that the pointer can take its successor.
        if (levelInfoLayer->getParent() == this) return;
        removeLevelInfoLayer();
    }
    int world = worldId, level = levelId;
    if (next) getNextLevel(world, level);
    if (world < 1 || level < 1) return;
    GameGlobal::playSound(kPopoutSound);
    GameManager::sharedManager()->getAnimatedMaskLayer()->show(this, GameGlobal::zeroPoint, kLevelInfoZ);
    levelInfoLayer = LevelInfoLayer::create(world, level);
    if (!levelInfoLayer) return;
    levelInfoLayer->registerListener(this);
    addPanel(levelInfoLayer, kLevelInfoZ);
}

void Box2dMainLayer::removeLevelInfoLayer() {
    if (!levelInfoLayer) return;
    // The panel's going tells onLevelInfoLayerDealloced; the pointer goes first.
    LevelInfoLayer* panel = levelInfoLayer;
    levelInfoLayer = nullptr;
    removePanel(panel);
}

void Box2dMainLayer::onLevelInfoLayerSelectedPlayButton(int, int) {
    GameGlobal::playSound(kClickSound);
    // Without strength the panel stays open under the hint, so the player can get strength there
    // and press Play again.
    if (!hasStrength()) {
        showLackStrengthLayer();
        return;
    }
    removeLevelInfoLayer();
    start();
    if (battery) {
        battery->stopAllActions();
        battery->removeFromParent();
        // The pointer goes with the node, because playSpeedupAnimation tests it before it calls
        // the battery.
        battery = nullptr;
    }
}

// Closing the panel gives up the battle as well: there is no way back to the level from here
// except through home.
void Box2dMainLayer::onLevelInfoLayerClosed() {
    GameGlobal::playSound(kCloseSound);
    removeLevelInfoLayer();
    goBackHome();
}

// Counterpart of the show() in showLevelInfoLayer. Hiding the mask here, not in each button's
// handler, ties it to the panel's going, whichever way the panel was closed.
void Box2dMainLayer::onLevelInfoLayerDealloced() { GameManager::sharedManager()->getAnimatedMaskLayer()->hide(true); }

void Box2dMainLayer::onLevelInfoLayerAnimationFinished(int, int) {}

void Box2dMainLayer::showStrengthHintLayer() {
    // The pointer doubles as the "already open" flag. A failed create leaves it null, so a later
    // call can try again.
    if (strengthHintLayer) return;
    strengthHintLayer = StrengthHintLayer::create(true);
    if (!strengthHintLayer) return;
    GameGlobal::playSound(kPopoutSound);
    strengthHintLayer->registerObserver(this);
    addPanel(strengthHintLayer, kStrengthZ);
}

void Box2dMainLayer::showLackStrengthLayer() { showStrengthHintLayer(); }

void Box2dMainLayer::removeStrengthHintLayer() {
    if (!strengthHintLayer) return;
    GameGlobal::playSound(kCloseSound);
    // The observer is taken off before the panel goes, so that a panel on its way out has no one
    // here to report to. The pointer is cleared last because both calls need it.
    strengthHintLayer->unregisterObserver();
    removePanel(strengthHintLayer);
    strengthHintLayer = nullptr;
}

void Box2dMainLayer::onStrengthHintLayerClosed() { removeStrengthHintLayer(); }

// The hint is not closed here. It stays until it reports onStrengthHintLayerClosed.
void Box2dMainLayer::onStrengthHintLayerPurchaseSelected() { GameManager::sharedManager()->addStrength(5); }

// The type travels through the panel and comes back in onLoseStrengthHintLayerConfirmSelected,
// where it decides between going home and restarting.
void Box2dMainLayer::showLoseStrengthHintLayer(LoseStrengthHintLayerType type) {
    if (loseStrengthHintLayer) return;
    loseStrengthHintLayer = LoseStrengthHintLayer::create(true, type);
    if (!loseStrengthHintLayer) return;
    GameGlobal::playSound(kPopoutSound);
    loseStrengthHintLayer->registerObserver(this);
    addPanel(loseStrengthHintLayer, kStrengthZ);
}

void Box2dMainLayer::removeLoseStrengthHintLayer() {
    if (!loseStrengthHintLayer) return;
    GameGlobal::playSound(kCloseSound);
    loseStrengthHintLayer->unregisterObserver();
    removePanel(loseStrengthHintLayer);
    loseStrengthHintLayer = nullptr;
}

void Box2dMainLayer::onLoseStrengthHintLayerCancelSelected() { removeLoseStrengthHintLayer(); }

// The confirmation goes first on every path, since the strength hint that may follow uses the same
// z. Going home needs no strength. A restart needs at least one point, and without it the hint
// opens while the battle stays paused.
void Box2dMainLayer::onLoseStrengthHintLayerConfirmSelected(LoseStrengthHintLayerType type) {
    removeLoseStrengthHintLayer();
    if (type == LoseStrengthHintHome) {
        goBackHome();
        return;
    }
    if (!hasStrength()) {
        showLackStrengthLayer();
        return;
    }
    // The menu was opened by togglePause, which paused the layer, so the pause is lifted before
    // the restart is prepared.
    resume();
    readyToRestart();
}

void Box2dMainLayer::showEndingAnimationLayer(int world) {
    if (endingAnimationLayer) return;
    endingAnimationLayer = EndingAnimationLayer::create(world);
    if (!endingAnimationLayer) return;
    GameGlobal::playSound(kPopoutSound);
    endingAnimationLayer->registerObserver(this);
    addPanel(endingAnimationLayer, kEndingZ);
}

void Box2dMainLayer::removeEndingAnimationLayer() {
    if (!endingAnimationLayer) return;
    GameGlobal::playSound(kCloseSound);
    endingAnimationLayer->unregisterObserver();
    removePanel(endingAnimationLayer);
    endingAnimationLayer = nullptr;
}

// The panel is taken down before the scene changes, and the scene opened is that of worldId, the
// world of this battle.
void Box2dMainLayer::onEndingAnimationLayerClosed() {
    removeEndingAnimationLayer();
    gotoWorldScene(worldId);
}

}  // namespace zavro
