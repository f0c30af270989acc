/*
 * Builds a world's level select from two children, the top bar and the level grid, and listens to
 * both. A strength request from either one leads to the same panel, whose close and purchase
 * events come back here through the observer calls. strengthHintLayer_ is set while the panel is
 * up, and that pointer guards against a second panel or mask.
 */
#include "screens/level/LevelScene.h"

#include <cstdio>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/director/Director.h"
#include "engine/ui/widgets/ImageView.h"
#include "screens/level/LevelLayer.h"
#include "shop/BaseLayer.h"
#include "shop/StrengthHintLayer.h"
#include "widgets/AnimatedMaskLayer.h"

namespace zavro {

namespace {

constexpr const char* kCloseSound = "GameSound/ui_close.mp3";
constexpr int kBackgroundZOrder = -1;
constexpr int kPanelZOrder = 1;
constexpr int kRefillStrength = 5;

AnimatedMaskLayer* animatedMask() { return GameManager::sharedManager()->getAnimatedMaskLayer(); }

}  // namespace

LevelScene* LevelScene::create(int world) { return stage::createAutoreleased<LevelScene>(world); }

bool LevelScene::init(int world) {
    if (!stage::Scene::init()) return false;
    baseLayer_ = BaseLayer::create(false);
    if (!baseLayer_) return false;
    baseLayer_->registerListener(this);
    addChild(baseLayer_);

    char background[64];
    // World 3 gives GameImages/background/3.png. Even the longest int leaves the path well within
    // the 64 bytes.
    std::snprintf(background, sizeof background, kBackground, world);
    auto* picture = stage::ui::ImageView::create(background);
    const stage::Size window = stage::Director::getInstance().getWinSize();
    picture->setPosition({window.width / 2, window.height / 2});
    baseLayer_->addChild(picture, kBackgroundZOrder);

    levelLayer_ = LevelLayer::create(world);
    if (!levelLayer_) return false;
    levelLayer_->registerListener(this);
    addChild(levelLayer_);
    return true;
}

void LevelScene::showStrengthHintLayer() {
    if (strengthHintLayer_) return;
    // The mask goes up before the panel exists, so a failed create has to take it down again
    // before returning.
    animatedMask()->show(this, {0, 0}, kPanelZOrder);
    strengthHintLayer_ = StrengthHintLayer::create(false);
    if (!strengthHintLayer_) {
        animatedMask()->hide(false);
        return;
    }
    strengthHintLayer_->registerObserver(this);
    addChild(strengthHintLayer_, kPanelZOrder);
}

void LevelScene::removeStrengthHintLayer() {
    if (!strengthHintLayer_) return;
    animatedMask()->hide(true);
    // Unregistering has to come before the removal, since losing its parent may free the panel.
    strengthHintLayer_->unregisterObserver();
    strengthHintLayer_->removeFromParent();
    strengthHintLayer_ = nullptr;
}

void LevelScene::onStrengthHintLayerClosed() {
    GameGlobal::playSound(kCloseSound);
    removeStrengthHintLayer();
}

// A purchase leaves the panel up; closing it is a separate event.
void LevelScene::onStrengthHintLayerPurchaseSelected() { GameManager::sharedManager()->addStrength(kRefillStrength); }

}  // namespace zavro
