/*
 * Keeps one slot's state, stock and badge in step on nodes it borrows from the panel. The
 * constructor settles whether the slot is enabled; after that touches, the panel's setState calls
 * and stock refreshes all end in setState, which swaps the badge. setState itself tells the
 * listener nothing: onTouch does that after the change, so a caller that sets the state must
 * report it itself. The borrowed button and icon are plain pointers and must outlive the slot,
 * because the destructor still uses the button.
 */
#include "battle/panels/ItemButtonWrapper.h"

#include <cstdio>

#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "services/AccountManager.h"

namespace zavro {

namespace {

// Offsets from the icon's centre, in parts of its size: the stock in the
// upper left corner, the "+" or the tick in the lower right one.
constexpr float kCountX = -0.4f;
constexpr float kCountY = 0.4f;
constexpr float kBadgeX = 0.4f;
constexpr float kBadgeY = -0.4f;
// Above the slot's button, which lies on the icon too.
constexpr int kBadgeZ = 10;

// Item 7 gives "GameImages/items/item_7.png". The longest int makes 37 characters, which fits the
// buffer.
std::string itemPicture(int itemId) {
    char file[48];
    std::snprintf(file, sizeof file, "GameImages/items/item_%d.png", itemId);
    return file;
}

}  // namespace

ItemButtonWrapper::ItemButtonWrapper(stage::ui::Button* button, stage::ui::ImageView* iconImage, bool enabled,
                                     int itemId)
    : button_(button), iconImage_(iconImage) {
    // A disabled slot keeps item id 0 and gets no count label or badge.
    if (!enabled) {
        setButtonDisable();
        return;
    }
    // The order matters: setButtonEnable builds the picture name from itemId_, and setState needs
    // the count just read to decide whether the "+" is shown.
    itemId_ = itemId;
    setButtonEnable();
    refreshItemCount();
    setState(kItemButtonStateAdd);
}

ItemButtonWrapper::~ItemButtonWrapper() {
    // The nodes we added go with us; the button and the icon stay the panel's.
    for (stage::Node* node : {static_cast<stage::Node*>(addButton_.get()), static_cast<stage::Node*>(selectedIcon_.get()),
                              static_cast<stage::Node*>(countLabel_.get()), static_cast<stage::Node*>(countBackground_.get())}) {
        if (node) node->removeFromParent();
    }
    // The button may live on, and its handler captured this; clearing it keeps a later touch from
    // reaching a destroyed slot.
    if (button_) button_->addTouchEventListener({});
}

void ItemButtonWrapper::setButtonEnable() {
    enabled_ = true;
    if (!button_) return;
    button_->setPressedActionEnabled(true);
    button_->setTouchEnabled(true);
    button_->setBright(true);
    button_->addTouchEventListener(
        [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onTouch(sender, type); });
    const std::string picture = itemPicture(itemId_);
    button_->loadTextures(picture, picture, picture);
}

void ItemButtonWrapper::setButtonDisable() {
    enabled_ = false;
    if (!button_) return;
    button_->setPressedActionEnabled(false);
    button_->setTouchEnabled(false);
    button_->addTouchEventListener({});
    button_->loadTextures(kDisabledPicture, kDisabledPicture, kDisabledPicture);
}

// Needs an icon; the callers check for one. On an icon of 100 by 80 the count goes to (10, 72) and
// the badge to (90, 8).
stage::Vec2 ItemButtonWrapper::cornerOfIcon(float x, float y) const {
    const stage::Size size = iconImage_->getContentSize();
    return {size.width / 2 + size.width * x, size.height / 2 + size.height * y};
}

// Builds the label on the first call and afterwards changes its text. A chosen slot stays chosen
// while stock is left: going from 3 to 2 keeps the tick, going to 0 drops the choice.
void ItemButtonWrapper::refreshItemCount() {
    if (!enabled_) return;
    count_ = static_cast<int>(AccountManager::sharedInstance()->getItemCount(itemId_));
    char text[8];
    std::snprintf(text, sizeof text, "%d", count_);
    if (!countLabel_ && iconImage_) {
        countBackground_ = stage::ui::ImageView::create(kCountBackground);
        countBackground_->setPosition(cornerOfIcon(kCountX, kCountY));
        iconImage_->addChild(countBackground_.get(), kBadgeZ);
        countLabel_ = stage::LabelAtlas::create(text, "GameImages/font/13x21.png", 13, 21, '-');
        countLabel_->setPosition(cornerOfIcon(kCountX, kCountY));
        iconImage_->addChild(countLabel_.get(), kBadgeZ);
    }
    if (countLabel_) countLabel_->setString(text);
    // A new stock may bring the "+" in or take it away.
    if (count_ == 0 || state_ == kItemButtonStateAdd) setState(kItemButtonStateAdd);
}

void ItemButtonWrapper::setState(ItemButtonState state) {
    if (!enabled_) return;
    // Recorded before the icon check, so a slot without an icon still knows its state and can be
    // chosen.
    state_ = state;
    if (!iconImage_) return;
    if (state == kItemButtonStateAdd) {
        if (selectedIcon_) selectedIcon_->removeFromParent();
        // The "+" offers to buy: an item the player holds is chosen by a
        // touch on its slot instead.
        if (count_ > 0) {
            if (addButton_) addButton_->removeFromParent();
            return;
        }
        if (!addButton_) {
            addButton_ = stage::ui::Button::create(kAddPicture, kAddPressedPicture);
            addButton_->setName("item_add");
            addButton_->setPosition(cornerOfIcon(kBadgeX, kBadgeY));
            addButton_->addTouchEventListener(
                [this](stage::ui::Widget* sender, stage::ui::TouchEventType type) { onTouch(sender, type); });
        }
        // The badges are held by RefPtr, so they survive being taken off the icon and are reused.
        // The parent check keeps a repeated call from adding one twice.
        if (!addButton_->getParent()) iconImage_->addChild(addButton_.get(), kBadgeZ);
    } else {
        if (addButton_) addButton_->removeFromParent();
        if (!selectedIcon_) {
            selectedIcon_ = stage::ui::ImageView::create(kSelectedPicture);
            selectedIcon_->setPosition(cornerOfIcon(kBadgeX, kBadgeY));
        }
        if (!selectedIcon_->getParent()) iconImage_->addChild(selectedIcon_.get(), kBadgeZ);
    }
}

// Handles the slot's button and the "+" alike. With two in stock, one tap chooses and reports
// true, the next drops and reports false. The chosen state is tested before the count, because a
// slot marked after a purchase can still hold an old count of 0 and must be droppable. The state
// changes before the listener is told, so the listener sees the new one.
void ItemButtonWrapper::onTouch(stage::ui::Widget*, stage::ui::TouchEventType type) {
    if (type != stage::ui::TouchEventType::Ended || !enabled_) return;
    // The listener may drop the panel, and with it this slot.
    stage::RefPtr<ItemButtonWrapper> keep(this);
    if (state_ == kItemButtonStateSelected) {
        setState(kItemButtonStateAdd);
        if (listener_) listener_->onItemSelected(false);
    } else if (count_ == 0) {
        if (listener_) listener_->onItemClickNeedBuy(itemId_);
    } else {
        setState(kItemButtonStateSelected);
        if (listener_) listener_->onItemSelected(true);
    }
}

}  // namespace zavro
