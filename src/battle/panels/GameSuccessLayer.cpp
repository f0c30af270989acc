/*
 * Builds the whole result screen in init and then lets finished animations drive the rest. The
 * star armature runs "A", then the movement numbered after the result, then the particles; on a
 * first three-star result the chest runs "1", then "2" together with the burst and the sticker
 * pop-up. Both armatures report to onArmatureAnimationFinished, which tells them apart by pointer.
 * The buttons share one handler that ends in removeOrReport. Leaving the scene stops the layout
 * action and removes the touch handler, since both refer back to the panel.
 */
#include "battle/panels/GameSuccessLayer.h"

#include <array>
#include <cstdio>

#include "app/GameGlobal.h"
#include "battle/panels/PasterPicture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"

namespace zavro {

namespace {


// Names inside the layout file. The first three are used twice, to find the buttons and to
// recognise the sender in onButtonTouch, so they must match the file exactly.
constexpr const char* kRestartButton = "Button_13";
constexpr const char* kHomeButton = "Button_11";
constexpr const char* kNextButton = "Button_12";
constexpr const char* kShareButton = "Button_9";

// Shared by the sticker image and the chest, so both sit 80 above their centre.
constexpr stage::Vec2 kPasterRaise{0, 80};
constexpr stage::Vec2 kPopupFromChest{55, 16};
// Relative to the touch group, which already stands at GameGlobal::zeroPoint; the particles are
// added to the panel itself and so add zeroPoint on their own.
constexpr stage::Vec2 kScorePosition{320, 380};
constexpr stage::Vec2 kParticlesPosition{320, 731};

stage::Vec2 windowCentre() {
    const stage::Size window = stage::Director::getInstance().getWinSize();
    return {window.width / 2, window.height / 2};
}

}  // namespace

GameSuccessLayer* GameSuccessLayer::create(int world, int level, int score, int stars, int previousStars,
                                           bool hasNextLevel) {
    return stage::createAutoreleased<GameSuccessLayer>(world, level, score, stars, previousStars, hasNextLevel);
}

// The armature files are registered here because init creates armatures from them by name; the
// destructor takes the same list out again.
GameSuccessLayer::GameSuccessLayer() {
    for (const char* file : kArmatureFiles) stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
}

GameSuccessLayer::~GameSuccessLayer() {
    stopEntrance();
    for (const char* file : kArmatureFiles) stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(file);
    removeAllChildren();
}

bool GameSuccessLayer::init(int world, int level, int score, int stars, int previousStars, bool hasNextLevel) {
    if (!ColorLayer::init({0, 0, 0, 0})) return false;
    worldId_ = world;
    levelId_ = level;

    uiGroup_ = stage::ui::TouchGroup::create();
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);
    layout_ = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    if (layout_) uiGroup_->addWidget(layout_);
    // Played after the layout is loaded, because the action works on the tree loaded last from its
    // file. The callback holds a bare this, which is why onExit and the destructor stop the
    // action.
    backgroundAction_ = stage::ui::LayoutActionManager::getInstance().playAction(
        kLayoutFile, "1", false, [this] { onBackgroundAnimationFinished(); });
    setUpButtons(hasNextLevel);

    // Three cases that exclude each other. Stars 3 after 1 opens the chest and adds no sticker
    // image; stars 2 after 1 adds the locked picture; stars 2 after 3 adds the owned one, since a
    // weaker replay does not take the sticker back.
    const bool firstThree = stars == 3 && previousStars < 3;
    const bool locked = stars < 3 && previousStars < 3;
    if (locked || previousStars == 3) addPasterImage(locked);
    if (firstThree) openChest();

    dropStars(stars);
    showScore(score);
    return true;
}

void GameSuccessLayer::dropStars(int stars) {
    starArmature_ = stage::Armature::create("tanxing");
    starArmature_->getAnimation()->play("A");
    starArmature_->setPosition(windowCentre());
    addChild(starArmature_);
    starArmature_->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string& name) {
            onArmatureAnimationFinished(armature, type, name);
        });
    // A result outside 1 to 3 leaves starCount_ at 0, so no movement or sound is asked for that
    // has no number; the end of "A" then leads straight to the particles.
    if (stars >= 1 && stars <= 3) starCount_ = stars;
}

void GameSuccessLayer::showScore(int score) {
    // Room for nine characters and the terminator, so scores up to 999999999 are shown whole.
    char text[10];
    std::snprintf(text, sizeof text, "%d", score);
    scoreLabel_ = stage::LabelAtlas::create(text, "GameImages/font/16x23.png", 16, 23, '/');
    scoreLabel_->setPosition(kScorePosition);
    uiGroup_->addChild(scoreLabel_);
}

void GameSuccessLayer::setUpButtons(bool hasNextLevel) {
    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onButtonTouch(sender, type); };
    // A button the layout lacks is skipped, and the others still work.
    for (const char* name : {kRestartButton, kHomeButton, kNextButton}) {
        auto* button = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layout_, name);
        if (!button) continue;
        button->addTouchEventListener(handler);
        button->setBright(true);
        button->setSelected(false);
    }
    if (stage::ui::Widget* share = stage::ui::UIHelper::seekWidgetByName(layout_, kShareButton)) {
        share->setVisible(false);
    }
    stage::ui::Widget* next = stage::ui::UIHelper::seekWidgetByName(layout_, kNextButton);
    if (next && !hasNextLevel) next->setVisible(false);
}

void GameSuccessLayer::addPasterImage(bool locked) {
    // Without a layout the sticker hangs on the touch group's root widget, so the result is still
    // shown when the file is missing.
    stage::ui::Widget* holder = layout_ ? layout_ : uiGroup_->getRootWidget();
    const stage::Size size = holder->getSize();
    pasterImage_ = stage::ui::ImageView::create(locked ? kLockedPasterPicture : pasterPictureOf(worldId_, levelId_));
    // In a holder of 640 by 960 this gives (320, 480) + (0, 80) = (320, 560).
    pasterImage_->setPosition(stage::Vec2{size.width / 2, size.height / 2} + kPasterRaise);
    holder->addChild(pasterImage_);
}

void GameSuccessLayer::openChest() {
    GameGlobal::playSound(kChestSound);
    chestArmature_ = stage::Armature::create("baoxiang1");
    chestArmature_->getAnimation()->play("1");
    chestArmature_->setPosition(windowCentre() + kPasterRaise);
    addChild(chestArmature_);
    chestArmature_->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string& name) {
            onArmatureAnimationFinished(armature, type, name);
        });
}

// Called for both armatures; anything but a completed movement is ignored. With two stars, the end
// of "A" starts "2" and its sound, and the end of "2" starts the particles. The name check on the
// chest keeps "2" from starting itself again.
void GameSuccessLayer::onArmatureAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                                   const std::string& name) {
    if (type != stage::MovementEventType::Complete) return;
    if (armature == starArmature_) {
        // Without a result to show, the drop goes straight to the particles.
        if (name == "A" && starCount_ > 0) {
            playStarAnimation(starCount_);
        } else {
            playStarParticles();
        }
    } else if (armature == chestArmature_ && name == "1") {
        // Only the first movement opens the chest; "2" ending is the last word.
        chestArmature_->getAnimation()->play("2");
        // The burst gets no listener and no member: nothing waits for its end, and it stays a
        // child of the panel.
        stage::Armature* burst = stage::Armature::create("baoxianglizi");
        burst->getAnimation()->play("1");
        burst->setPosition(chestArmature_->getPosition());
        addChild(burst);
        showPaster();
    }
}

void GameSuccessLayer::playStarAnimation(int n) {
    starArmature_->getAnimation()->stop();
    starArmature_->getAnimation()->play(std::to_string(n));
    // Silences whatever still sounds, the chest included, so the star sound is heard alone. It has
    // to come before playSound, or it would cut off the new sound too.
    GameGlobal::stopAllSound();
    GameGlobal::playSound(starSoundOf(n));
}

std::string GameSuccessLayer::starSoundOf(int stars) { return "GameSound/star_" + std::to_string(stars) + ".mp3"; }

void GameSuccessLayer::playStarParticles() {
    stage::ParticleSystem* particles = stage::ParticleSystem::create(kStarParticles);
    if (!particles) return;
    particles->setTextureFile(kStarTexture);
    particles->setPosition(GameGlobal::zeroPoint + kParticlesPosition);
    // No pointer to the particles is kept, so they take themselves away when they finish.
    particles->setAutoRemoveOnFinish(true);
    addChild(particles);
}

// Public, so it can run without a chest; the pop-up then goes where openChest would have put one.
// With the chest at (320, 560) it lands at (265, 544).
void GameSuccessLayer::showPaster() {
    stage::ui::Widget* popup = stage::ui::WidgetReader::widgetFromFile(kPasterLayoutFile);
    if (!popup) return;
    const stage::Vec2 chest = chestArmature_ ? chestArmature_->getPosition() : windowCentre() + kPasterRaise;
    popup->setPosition(chest - kPopupFromChest);
    if (auto* image = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(popup, "Image_1")) {
        image->loadTexture(pasterPictureOf(worldId_, levelId_));
    }
    addChild(popup);
    pasterPopup_ = popup;
    stage::ui::LayoutActionManager::getInstance().playAction(kPasterLayoutFile, "Animation0", false, {});
}

// Reached from the action's own end, from onExit and from the destructor; the isPlaying check lets
// the later calls pass without effect.
void GameSuccessLayer::stopEntrance() {
    // The file's action plays on the tree loaded last: another panel's, once
    // a second one has loaded the file.
    if (backgroundAction_ && backgroundAction_->getRoot() == layout_ && backgroundAction_->isPlaying()) {
        backgroundAction_->stop();
    }
}

void GameSuccessLayer::onBackgroundAnimationFinished() { stopEntrance(); }

void GameSuccessLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::Ended) return;
    // The name is read again after a choice has been reported. That works even if the listener
    // removes the panel, because removeOrReport keeps it, and the button in it, until the end of
    // the frame.
    const std::string& name = sender->getName();
    if (name == kRestartButton) removeOrReport(&GameSuccessLayerListener::onSuccessLayerSelectedRestartButton);
    if (name == kHomeButton) removeOrReport(&GameSuccessLayerListener::onSuccessLayerSelectedGoHomeButton);
    if (name == kNextButton) removeOrReport(&GameSuccessLayerListener::onSuccessLayerSelectedNextLevelButton);
}

// Takes the listener method as a member pointer, so the three buttons share one lifetime rule and
// one fallback. The retain and autorelease cancel out: they delay the release but add no lasting
// reference.
void GameSuccessLayer::removeOrReport(void (GameSuccessLayerListener::*choice)()) {
    // The touch group calling is our child, and the listener may remove us:
    // the panel goes at the end of the frame, not under its feet.
    retain();
    autorelease();
    if (listener_) {
        (listener_->*choice)();
    } else {
        removeFromParent();
    }
}

void GameSuccessLayer::onEnter() {
    // Before the children enter, so that the touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void GameSuccessLayer::onExit() {
    // Pairs with the registration in onEnter, so the dispatcher holds no pointer to a panel
    // outside the scene.
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    // The end of the entrance is not heard after the panel has left.
    stopEntrance();
    ColorLayer::onExit();
}

}  // namespace zavro
