/*
 * Builds the whole panel in init: it reads the account's check-in result, loads the card, dresses
 * the day slots found by widget name and starts the opening animation and the clock. canGet_ then
 * decides when the reward is shown as collected: on a tap of the get button if it is set,
 * otherwise when the opening ends. Both ways lead to showGetArmature and checkHitWidget, which
 * need the armature file loaded by init and the slot that layOutDays kept in hitWidget_. Closing
 * is left to the listener when one is registered.
 */
#include "shop/CheckinLayer.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "app/GameGlobal.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/Director.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "services/AccountManager.h"
#include "services/CheckinCalendar.h"
#include "services/CheckinData.h"
#include "shop/ShopTexts.h"

namespace zavro {

namespace {

constexpr int kCycleDays = 5;
constexpr float kTickInterval = 0.1f;
constexpr stage::Vec2 kNameOffset{0, -58};
constexpr stage::Vec2 kLastNameOffset{100, 0};
constexpr stage::Vec2 kCountdownOffset{140, 0};
constexpr stage::Vec2 kArmatureOffset{40, -40};
constexpr int kMarkZOrder = 5;
constexpr int kArmatureZOrder = 10;

std::string itemNamePicture(int itemId) {
    return "panelkit/CheckinUI/meiriqiandao/item_name_" + std::to_string(itemId) + ".png";
}

// The day's first reward item; 0 for a day without rewards.
int firstItem(const CheckinData& data, int day) {
    // Days count from 1 but the reward lists from 0, so day 3 reads list 2.
    const RewardList rewards = data.getReward(day - 1);
    return rewards.empty() ? 0 : rewards.front().itemId;
}

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

CheckinLayer* CheckinLayer::create(bool canGet) { return stage::createAutoreleased<CheckinLayer>(canGet); }

CheckinLayer::~CheckinLayer() {
    // onExit clears openAction_, so this acts only on a panel destroyed without leaving a scene
    // first. The root test leaves the action alone if it now drives another layout.
    if (openAction_ && openAction_->getRoot() == layout_ && openAction_->isPlaying()) openAction_->stop();
    if (listener_) listener_->onCheckinLayerDealloced();
    stage::ArmatureDataManager::getInstance().removeArmatureFileInfo(kArmatureFile);
    removeAllChildren();
}

bool CheckinLayer::init(bool canGet) {
    data_ = AccountManager::sharedInstance()->getCheckinData();
    // Refusing a missing result here lets the later methods use data_ without testing it.
    if (!data_ || !ColorLayer::init(stage::Color4B{0, 0, 0, 128})) return false;
    // Read once, then advanced by updateTime. It is held as a double because a float above
    // 2,097,152 no longer changes when 0.1 is added.
    currentTime_ = data_->getCurTime();
    canGet_ = canGet;

    group_ = stage::ui::TouchGroup::create();
    group_->setPosition(GameGlobal::zeroPoint);
    addChild(group_);
    layout_ = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    if (layout_) group_->addWidget(layout_);
    openAction_ = stage::ui::LayoutActionManager::getInstance().playAction("NewUiqiandao_1.json", "Animation0", false,
                                                                            [this] { onOpened(); });

    using stage::ui::UIHelper::seekWidget;
    if (auto* close = seekWidget<stage::ui::Button>(layout_, "Button_22")) {
        close->setBackKey(true);
        close->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onCloseTouch(sender, type); });
    }
    getButton_ = seekWidget<stage::ui::Button>(layout_, "Button_5");
    if (getButton_ && canGet_) {
        getButton_->addTouchEventListener(
            [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onGetTouch(sender, type); });
    } else if (getButton_) {
        // With nothing to collect the button is hidden and its pointer dropped, so getGetButton
        // returns null for such a panel.
        getButton_->setVisible(false);
        getButton_->setEnabled(false);
        getButton_ = nullptr;
    }
    layOutDays();

    countdownLabel_ = stage::ui::LabelAtlas::create();
    // The digit strip starts at '/', the character before '0', so that ':' right after '9' can be
    // drawn too: it is cell 11 counted from 0.
    countdownLabel_->setProperty("", kDigitFont16x23, 16, 23, '/');
    auto* clockPlace = seekWidget<stage::ui::Widget>(layout_, "Image_4");
    stage::Node* clockParent = clockPlace ? clockPlace->getParent() : group_->getRootWidget();
    // Without the clock picture the label falls back to the group's root widget, at the bare
    // offset (140, 0).
    countdownLabel_->setPosition((clockPlace ? clockPlace->getPosition() : stage::Vec2{}) + kCountdownOffset);
    clockParent->addChild(countdownLabel_, kMarkZOrder);
    // Puts a time on the label at once instead of leaving it blank until the first tick.
    updateTime(0);

    schedule(&CheckinLayer::updateTime, kTickInterval);
    // showGetArmature creates its armature by name from this file, so the data has to be loaded
    // before the opening ends or the button is tapped. The destructor unloads it.
    stage::ArmatureDataManager::getInstance().addArmatureFileInfo(kArmatureFile);
    // Only a reward just earned is recorded; opening the panel without one adds no event.
    if (canGet_) recordCheckin();
    return true;
}

void CheckinLayer::layOutDays() {
    using stage::ui::UIHelper::seekWidget;
    const int hit = data_->getHit();
    auto* today = seekWidget<stage::ui::ImageView>(layout_, "Image_23");
    // Covers days 1 to 4, whose slots are Image_6 to Image_9 and whose reward pictures are
    // Image_18 to Image_21. With hit at 3, days 1 and 2 get the done mark and Image_8 becomes
    // today's slot, its own mark waiting for checkHitWidget.
    for (int day = 1; day < kCycleDays; ++day) {
        const int item = firstItem(*data_, day);
        if (auto* slot = seekWidget<stage::ui::ImageView>(layout_, numbered("Image_", day + 5))) {
            if (day < hit) addMark(slot, kDoneMark, {});
            if (day == hit) {
                slot->loadTexture(kTodaySlot);
                hitWidget_ = slot;
            }
            addMark(slot, itemNamePicture(item), kNameOffset);
        }
        if (auto* reward = seekWidget<stage::ui::ImageView>(layout_, numbered("Image_", day + 17))) {
            reward->loadTexture(itemPicture(item));
        }
        if (today && day == hit) today->loadTexture(itemPicture(item));
    }
    // The fifth day has a single widget for slot and reward, with its name beside it rather than
    // below.
    const int lastItem = firstItem(*data_, kCycleDays);
    if (auto* last = seekWidget<stage::ui::ImageView>(layout_, "Image_13")) {
        last->loadTexture(itemPicture(lastItem));
        addMark(last, itemNamePicture(lastItem), kLastNameOffset);
    }
    if (today && hit == kCycleDays) today->loadTexture(itemPicture(lastItem));
}

void CheckinLayer::addMark(stage::ui::Widget* over, const std::string& picture, const stage::Vec2& offset) {
    if (!over || !over->getParent()) return;
    stage::ui::ImageView* mark = stage::ui::ImageView::create(picture);
    // The mark becomes a sibling of the widget, so both positions share one coordinate space: a
    // slot at (100, 200) gets its name at (100, 142).
    mark->setPosition(over->getPosition() + offset);
    over->getParent()->addChild(mark, kMarkZOrder);
}

void CheckinLayer::recordCheckin() const {
    // Skips building the event data when nobody would receive it.
    if (!stage::EngineEvents::isListening()) return;
    // Made an array explicitly, so a day without rewards is recorded as an empty list; a default
    // json value would be null.
    nlohmann::json items = nlohmann::json::array();
    for (const RewardInfo& reward : data_->getReward(data_->getHit() - 1)) {
        items.push_back({{"item", reward.itemId}, {"count", reward.count}});
    }
    stage::EngineEvents::record("checkin", {{"day", checkinDayNumberAt(static_cast<long>(data_->getCurTime()))},
                                            {"combo", data_->getHit()},
                                            {"items", items}});
}

void CheckinLayer::updateTime(float dt) {
    currentTime_ += dt;
    // The check-in day turns at local midnight, so the countdown runs there.
    // At most a day (25 hours on the night the clocks go back).
    const long left = std::clamp(secondsToNextCheckinDay(static_cast<long>(currentTime_)), 0L, 99L * 3600);
    // The limit of 99 hours keeps the text to eight characters, well inside the buffer, and a
    // negative rest shows as 00:00:00. For example, 3725 seconds reads 01:02:05.
    char text[16];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", left / 3600, (left / 60) % 60, left % 60);
    countdownLabel_->setString(text);
}

void CheckinLayer::onOpened() {
    if (openAction_ && openAction_->getRoot() == layout_) openAction_->stop();
    // A reward just earned waits for the player's tap, so onGetTouch does the two steps below
    // instead.
    if (canGet_) return;
    showGetArmature();
    checkHitWidget();
}

void CheckinLayer::onGetTouch(stage::ui::Widget*, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::Ended || !getButton_) return;
    showGetArmature();
    // Removing the listener and disabling the button keeps a second tap from adding another
    // animation and another done mark.
    getButton_->addTouchEventListener({});
    getButton_->setEnabled(false);
    getButton_->setBright(false);
    if (hitWidget_) checkHitWidget();
}

void CheckinLayer::onCloseTouch(stage::ui::Widget*, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::Ended) return;
    // The touch group calling is the panel's own child, and the listener
    // removes the panel: it goes at the end of the frame.
    retain();
    autorelease();
    if (listener_) {
        listener_->onCheckinLayerClosed();
    } else {
        removeFromParent();
    }
}

void CheckinLayer::showGetArmature() {
    got_ = true;
    stage::Armature* armature = stage::Armature::create("jihuode");
    auto* today = stage::ui::UIHelper::seekWidget<stage::ui::Widget>(layout_, "Image_23");
    // Today's picture may sit inside a card of the layout: its place in the group.
    stage::Vec2 at;
    if (today && today->getParent()) {
        // Goes through world space because the picture's position is relative to its own parent,
        // while the armature is added to the group. If the picture is not found, the armature
        // lands at the bare offset (40, -40).
        at = group_->convertToNodeSpace(today->getParent()->convertToWorldSpace(today->getPosition()));
    }
    armature->setPosition(at + kArmatureOffset);
    armature->getAnimation()->play("Animation1");
    group_->addChild(armature, kArmatureZOrder);
}

void CheckinLayer::checkHitWidget() {
    if (hitWidget_) addMark(hitWidget_, kDoneMark, {});
}

void CheckinLayer::onEnter() {
    // Before the children enter, so that the buttons are asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    ColorLayer::onEnter();
}

void CheckinLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    // Ends the tick that init scheduled. onEnter does not start it again, so one panel serves one
    // showing.
    unscheduleAllCallbacks();
    if (openAction_ && openAction_->getRoot() == layout_ && openAction_->isPlaying()) openAction_->stop();
    openAction_ = nullptr;
    ColorLayer::onExit();
}

}  // namespace zavro
