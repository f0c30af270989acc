/*
 * Builds the strength and gem displays once in init and afterwards only changes their textures,
 * texts and ring. Strength arrives as direct calls from the counter, which redraw at once, while
 * bag and package notifications only set flags that update acts on. Every redraw of the countdown
 * goes through showCountdown, and the ring exists only below full strength. onEnter joins the
 * touch dispatcher, the counter and the notification center, and onExit leaves them again, so none
 * of them calls a bar that is out of the scene.
 */
#include "shop/BaseLayer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItemSprite.h"
#include "engine/ui/progress/ProgressTimer.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "progress/UserDefaultsDataManager.h"
#include "progress/Clock.h"
#include "progress/UserStrength.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"
#include "shop/BaseLayerListener.h"
#include "widgets/FuzzyProgressLayer.h"

namespace zavro {

namespace {

constexpr const char* kGemFont = "GameImages/font/16x23.png";
constexpr stage::Vec2 kStrengthPosition{190, 900};
// Hearts sit on the life background, the first at x 118, 52 apart.
constexpr float kHeartX = 118;
constexpr float kHeartStep = 52;
constexpr float kHeartY = 42;
// The time to the next point, on the badge at the left of the hearts.
constexpr stage::Vec2 kCountdownPosition{46, 20};
constexpr float kGemGap = 10;
constexpr int kRingZOrder = 1;
constexpr int kCountdownZOrder = 2;
constexpr float kShopAnimationDelay = 0.8f;
constexpr int kSecondsPerPoint = static_cast<int>(UserStrength::kSecondsPerPoint);

UserStrength* strengthCounter() { return GameManager::sharedManager()->getUserStrength(); }

stage::Vec2 heartPosition(int i) { return {kHeartX + kHeartStep * static_cast<float>(i), kHeartY}; }

// The seconds to the next point, 0 when full. Just below full the counter
// starts its cycle only after telling its observers: a whole cycle is due.
long secondsToNextPoint() {
    // Below full the result lies between 1 and kSecondsPerPoint, since the remainder is always
    // smaller than a cycle. A last update one cycle and 10 seconds ago leaves remainder 10, so
    // kSecondsPerPoint - 10 is due. A clock set back behind the last update counts as no time
    // passed and gives a whole cycle.
    const UserStrength* counter = strengthCounter();
    if (counter->getStrength() >= UserStrength::kMaxStrength) return 0;
    if (counter->getLastUpdateTime() == 0) return kSecondsPerPoint;
    return kSecondsPerPoint - std::max(Clock::now() - counter->getLastUpdateTime(), 0L) % kSecondsPerPoint;
}

// The share of the cycle already gone: with a quarter of it left the ring stands at 75. The cast
// keeps the division from being done in integers.
float ringPercentage(long toNextPoint) {
    return (1.0f - static_cast<float>(toNextPoint) / kSecondsPerPoint) * 100.0f;
}

}  // namespace

// Registered before init runs, because refreshGemCount creates the gem effect from this armature
// data.
BaseLayer::BaseLayer() { stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kGemEffectFile); }

// The children go first, so that the gem effect is off the bar before its armature data is
// dropped.
BaseLayer::~BaseLayer() {
    hearts_.fill(nullptr);
    removeAllChildren();
    stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(kGemEffectFile);
}

BaseLayer* BaseLayer::create(bool withMenu) { return stage::createAutoreleased<BaseLayer>(withMenu); }

bool BaseLayer::init(bool withMenu) {
    if (!ColorLayer::init(stage::Color4B{0, 0, 0, 0})) return false;
    uiGroup_ = stage::ui::TouchGroup::create();
    addChild(uiGroup_);
    setStrength(kStrengthPosition + GameGlobal::zeroPoint);
    if (withMenu) loadMenuLayout();
    loadShopBarLayout();
    // A package bought earlier sends no notification now, so the paid state is asked for here,
    // once the bar that carries the button is loaded.
    if (GameManager::sharedManager()->getUserDefaultsDataManager()->isUniquePackagePaid()) {
        dismissUniquePackageButton();
    }
    return true;
}

// Meant to run once per bar: a second call would stack another set of children, and
// refreshGemCount would update the old label and leave the new gem background empty.
void BaseLayer::setStrength(const stage::Vec2& position) {
    const int strength = GameManager::sharedManager()->getStrength();
    lifeBackground_ = stage::Sprite::create(kLifeBackground);
    auto* lifeItem = stage::MenuItemSprite::create(lifeBackground_, nullptr, [this](stage::MenuItem*) {
        onStrengthSelected();
    });
    lifeItem->setName("strength");
    lifeItem->setPosition(position);

    gemBackground_ = stage::Sprite::create(kGemBackground);
    auto* gemItem = stage::MenuItemSprite::create(gemBackground_, nullptr, [this](stage::MenuItem*) {
        onGemSelected();
    });
    gemItem->setName("gem");
    gemItem->setPressAnimationEnabled(false);
    // Needs gemBackground_; this first call also makes the label and the effect on it.
    refreshGemCount();
    // Half of each width plus the gap, so the spacing follows the picture sizes: widths of 300 and
    // 160 put the gem item 230 + 10 = 240 to the right.
    const float halfWidths = (lifeItem->getContentSize().width + gemItem->getContentSize().width) / 2;
    gemItem->setPosition({position.x + halfWidths + kGemGap, position.y});

    touchMenu_ = stage::Menu::create({lifeItem, gemItem});
    touchMenu_->setPosition({0, 0});
    // The same priority as the layer's own touch handler, so the order of registration in onEnter
    // decides which is asked first.
    touchMenu_->setTouchPriority(0);
    addChild(touchMenu_);

    for (int i = 0; i < UserStrength::kMaxStrength; ++i) {
        hearts_[i] = stage::Sprite::create(i < strength ? kHeart : kHeartDisabled);
        hearts_[i]->setPosition(heartPosition(i));
        lifeBackground_->addChild(hearts_[i]);
    }
    countdownBackground_ = stage::Sprite::create(kCountdownBackground);
    countdownBackground_->setPosition(kCountdownPosition);
    countdownBackground_->setVisible(false);
    lifeBackground_->addChild(countdownBackground_, kCountdownZOrder);
    // The digit strip starts at '0', and ':' directly follows '9' in ASCII, so one strip serves
    // the whole mm:ss text.
    countdownLabel_ = stage::LabelAtlas::create("", kCountdownFont, 13, 21, '0');
    countdownLabel_->setAnchorPoint({0.5f, 0.5f});
    countdownLabel_->setPosition(kCountdownPosition);
    lifeBackground_->addChild(countdownLabel_, kCountdownZOrder);
    // With 3 points hearts 0 to 2 are full and the ring goes on heart 3, at x 118 + 3 * 52 = 274.
    // At full strength there is no empty heart to put it on.
    if (strength < UserStrength::kMaxStrength) {
        const long next = secondsToNextPoint();
        if (!progressTimer_) createProgressTimer();
        moveRingTo(strength);
        progressTimer_->setPercentage(ringPercentage(next));
        showCountdown(next);
    }
}

// Leaves position and percentage to the caller. The bar grows along its own x axis only, and the
// turn by 270 degrees makes that growth vertical on screen.
void BaseLayer::createProgressTimer() {
    progressTimer_ = stage::ProgressTimer::create(stage::Sprite::create(kRingPicture));
    progressTimer_->setType(stage::ProgressTimerType::Bar);
    progressTimer_->setRotation(270);
    progressTimer_->setMidpoint({0, 0});
    progressTimer_->setBarChangeRate({1, 0});
    lifeBackground_->addChild(progressTimer_, kRingZOrder);
}

// Needs an existing ring and an index from 0 to kMaxStrength - 1.
void BaseLayer::moveRingTo(int heart) { progressTimer_->setPosition(heartPosition(heart)); }

void BaseLayer::updateStrength(int strength) {
    // The clamp lets the test for full below be an equality, and keeps a negative value from
    // placing the ring left of the first heart.
    strength = std::clamp(strength, 0, UserStrength::kMaxStrength);
    for (int i = 0; i < UserStrength::kMaxStrength; ++i) hearts_[i]->setTexture(i < strength ? kHeart : kHeartDisabled);
    if (strength == UserStrength::kMaxStrength) {
        if (progressTimer_) progressTimer_->removeFromParent();
        // The life background held the ring, so the pointer is cleared with it; onUpdatingTime and
        // the next drop in strength both test it.
        progressTimer_ = nullptr;
        showCountdown(0);
        return;
    }
    if (!progressTimer_) createProgressTimer();
    // Only the ring's place changes here; its percentage follows with the next onUpdatingTime.
    moveRingTo(strength);
    showCountdown(secondsToNextPoint());
}

void BaseLayer::showCountdown(long toNextPoint) {
    countdownBackground_->setVisible(toNextPoint > 0);
    if (toNextPoint <= 0) {
        countdownLabel_->setString("");
        return;
    }
    char text[16];
    // 125 seconds read 02:05. The minutes are cut to two digits, so the text is five characters at
    // most and 6000 seconds would read 00:00.
    std::snprintf(text, sizeof text, "%02ld:%02ld", toNextPoint / 60 % 100, toNextPoint % 60);
    countdownLabel_->setString(text);
}

void BaseLayer::onUpdatingTime(long, long toNextPoint) {
    // 0 on a cycle boundary: a point has just come, the next one is a whole
    // cycle away.
    if (toNextPoint <= 0) toNextPoint = kSecondsPerPoint;
    if (progressTimer_) progressTimer_->setPercentage(ringPercentage(toNextPoint));
    showCountdown(toNextPoint);
}

void BaseLayer::onAddStrength(int strength) {
    updateStrength(strength);
    recordStrength(strength);
}

void BaseLayer::onMinusStrength(int strength) {
    updateStrength(strength);
    recordStrength(strength);
}

void BaseLayer::recordStrength(int strength) const {
    // Checked first so that the countdown is not worked out when nobody listens.
    if (!stage::EngineEvents::isListening()) return;
    stage::EngineEvents::record("strength", {{"value", strength}, {"next", secondsToNextPoint()}});
}

void BaseLayer::refreshGemCount() {
    char text[32];
    std::snprintf(text, sizeof text, "%" PRId64, AccountManager::sharedInstance()->getStoneCount());
    // Later calls only change the text; the label and the effect are made once and stay on the gem
    // background.
    if (gemLabel_) {
        gemLabel_->setString(text);
        return;
    }
    const stage::Size size = gemBackground_->getContentSize();
    gemLabel_ = stage::LabelAtlas::create(text, kGemFont, 16, 23, '/');
    gemLabel_->setAnchorPoint({0.5f, 0.5f});
    gemLabel_->setPosition({0.56f * size.width, 0.45f * size.height});
    gemBackground_->addChild(gemLabel_);
    gemEffect_ = stage::Armature::create("shanxing");
    gemEffect_->setPosition({0.15f * size.width, 0.45f * size.height});
    gemEffect_->getAnimation()->play("Animation1");
    gemBackground_->addChild(gemEffect_);
}

void BaseLayer::onEnter() {
    // Before the children enter, so that the buttons and the menu on the
    // bar are asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
    scheduleOnce(&BaseLayer::playShopAnimation, kShopAnimationDelay);
    // Without a counter the bar still enters the scene, but strength is neither followed nor
    // recorded.
    if (UserStrength* counter = strengthCounter()) {
        counter->registerObserver(this);
        recordStrength(counter->getStrength());
    }
    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(this, &BaseLayer::onItemAmountChange, kItemAmountChangeNotification);
    center.addObserver(this, &BaseLayer::onUniquePackagePaid, kUniquePackagePaidNotification);
    scheduleUpdate();
}

// Undoes onEnter: the dispatcher, the counter and the notification center were all given this
// object, and must let go of it before it can be destroyed.
void BaseLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    if (menusAction_) menusAction_->stop();
    if (shopAction_) shopAction_->stop();
    menusAction_ = nullptr;
    shopAction_ = nullptr;
    unschedule(&BaseLayer::playShopAnimation);
    if (UserStrength* counter = strengthCounter()) counter->unregisterObserver(this);
    stage::NotificationCenter::getInstance().removeAllObservers(this);
    unscheduleUpdate();
    ColorLayer::onExit();
}

// Only a flag, so several changes within one frame cost a single refresh.
void BaseLayer::onItemAmountChange(stage::Ref*) { itemAmountChanged_ = true; }

void BaseLayer::onUniquePackagePaid(stage::Ref*) { uniquePackagePaid_ = true; }

void BaseLayer::update(float) {
    // The none and running states are left alone; only an outcome is finished here.
    if (checkinState_ == kCheckinSucceeded || checkinState_ == kCheckinFailed) finishCheckin();
    if (itemAmountChanged_) refreshGemCount();
    if (uniquePackagePaid_) dismissUniquePackageButton();
    itemAmountChanged_ = false;
    uniquePackagePaid_ = false;
}

}  // namespace zavro
