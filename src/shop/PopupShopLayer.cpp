/*
 * Sells one item through the loading and buying calls of BaseShopLayer. init builds the card with
 * empty labels and pictures, and the catalogue is requested only when the opening animation has
 * ended. The answer arrives in one of the onLoadingShop overrides, which fills in an offer or an
 * explanation and sets confirm_, the state that decides what the confirm button does. A purchase
 * comes back through the onBuyItem overrides, and a progress layer covers both waits.
 */
#include "shop/PopupShopLayer.h"

#include "app/GameGlobal.h"
#include "data/StringTable.h"
#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "services/NotificationNames.h"
#include "services/ShopData.h"
#include "shop/ShopTexts.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

constexpr unsigned char kDimOpacity = 128;
constexpr float kStoneGap = 6;
constexpr float kTitleFontSize = 50;
constexpr stage::Vec2 kTitlePosition{320, 660};
constexpr float kTextFontSize = 24;
constexpr stage::Size kTextArea{400, 89};
constexpr stage::Vec2 kTextPosition{130, 480};
constexpr stage::Vec2 kItemPosition{320, 560};
constexpr stage::Vec2 kSignOffset{30, -30};
constexpr float kCountGap = 10;
constexpr float kPriceDrop = 70;

// In the lettering of the message box, whose card the pop-up shares: thin
// purple on the card's blue was hard to read.
stage::ui::Label* addLabel(stage::ui::Widget* parent, float fontSize, const stage::Vec2& position,
                           void (*style)(stage::ui::Label*)) {
    stage::ui::Label* label = stage::ui::Label::create("", fontSize);
    // The style is applied before the caller sets the text, area or anchor, so those later
    // settings stand.
    style(label);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

stage::ui::ImageView* addPicture(stage::ui::Widget* parent, const std::string& file, const stage::Vec2& position) {
    stage::ui::ImageView* picture = stage::ui::ImageView::create(file);
    picture->setPosition(position);
    parent->addChild(picture);
    return picture;
}

}  // namespace

PopupShopLayer* PopupShopLayer::create(int itemId) { return stage::createAutoreleased<PopupShopLayer>(itemId); }

bool PopupShopLayer::init(int itemId) {
    if (!BaseShopLayer::init()) return false;
    itemId_ = itemId;
    // Children are drawn in the order they are added here: the dimming first, then the card, and
    // the character picture last, on top of both.
    addChild(stage::ColorLayer::create({0, 0, 0, kDimOpacity}));
    uiGroup_ = stage::ui::TouchGroup::create();
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);
    loadCard();
    // Comes after loadCard so that the labels and pictures join the root widget behind the layout
    // in order and are drawn over it.
    buildFace();
    stage::Sprite* npc = stage::Sprite::create(kNpcPicture);
    npc->setAnchorPoint({0, 0});
    addChild(npc);
    return true;
}

void PopupShopLayer::loadCard() {
    stage::ui::Widget* layout = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    if (layout) uiGroup_->addWidget(layout);
    // The animation's callback holds a bare this and checks this token first; onExit drops the
    // token, so an end heard after that is ignored.
    openCallback_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> alive = openCallback_;
    auto opened = [this, alive] {
        if (!alive.expired()) onAnimationFinished();
    };
    openAction_ = stage::ui::LayoutActionManager::getInstance().playAction(kLayoutFile, "Animation0", false, opened);

    confirmButton_ = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layout, "Button_13");
    cancelButton_ = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layout, "Button_5");
    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onButtonTouch(sender, event); };
    for (stage::ui::Button* button : {confirmButton_, cancelButton_}) {
        if (!button) continue;
        // Both buttons are made touchable here, whatever the layout file says. What a tap does is
        // decided in onButtonTouch.
        button->setTouchEnabled(true);
        button->setSelected(false);
        button->addTouchEventListener(handler);
    }
    if (cancelButton_) cancelButton_->setBackKey(true);
}

void PopupShopLayer::buildFace() {
    stage::ui::Widget* face = uiGroup_->getRootWidget();
    titleLabel_ = addLabel(face, kTitleFontSize, kTitlePosition, MessageBoxLayer::styleTitle);
    textLabel_ = addLabel(face, kTextFontSize, kTextPosition, MessageBoxLayer::styleMessage);
    textLabel_->setTextAreaSize(kTextArea);
    textLabel_->setTextVerticalAlignment(stage::TextVAlignment::Center);
    // Anchored at its top left corner, the text area runs from (130, 480) right to x 530 and down
    // to y 391.
    textLabel_->setAnchorPoint({0, 1});
    // The background is added before the item so that it lies beneath. Both receive their textures
    // in showOffer.
    itemBackground_ = addPicture(face, "", kItemPosition);
    itemImage_ = addPicture(face, "", kItemPosition);
}

void PopupShopLayer::onEnter() {
    // Before the children enter, so that the touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    BaseShopLayer::onEnter();
}

void PopupShopLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    openCallback_.reset();
    BaseShopLayer::onExit();
}

void PopupShopLayer::onAnimationFinished() {
    if (openAction_) openAction_->stop();
    openAction_ = nullptr;
    // Asking for the catalogue only now means that its answer never fills the card while it is
    // still moving.
    loadShop();
}

void PopupShopLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    if (event != stage::ui::TouchEventType::Ended) return;
    // Cancel works at any time, even during the opening. Confirm does nothing while confirm_ is
    // kNothing, that is, until the catalogue has answered.
    if (sender == cancelButton_ || (sender == confirmButton_ && confirm_ == Confirm::kClose)) {
        // The touch group calling is the pop-up's own child.
        retain();
        autorelease();
        removeFromParent();
    } else if (sender == confirmButton_ && confirm_ == Confirm::kBuy) {
        // Shown before the request, so that an answer given during the call would still find the
        // layer to dismiss.
        showProgressLayer();
        buyLucky(offeredLuckyId_);
    }
}

void PopupShopLayer::onLoadingShop() { showProgressLayer(); }

void PopupShopLayer::onLoadingShopSucceed(const ShopData* shop) {
    dismissProgressLayer();
    // A null catalogue and a catalogue without the item both end in the same message and a card
    // that only closes.
    const LuckyData* entry = shop ? shop->getMinLuckyByItemId(itemId_) : nullptr;
    if (entry) {
        showOffer(*entry);
    } else {
        showOnlyClose("popup_shop_find_item_failed");
    }
}

// Adds new widgets for the sign, count, price and gem on every call, so it is meant to run once
// per pop-up.
void PopupShopLayer::showOffer(const LuckyData& entry) {
    offeredLuckyId_ = entry.luckyId;
    titleLabel_->setString(StringTable::getText("popup_shop_title_prefix") + entryName(entry));
    textLabel_->setString(entryDescription(entry));
    itemBackground_->loadTexture(kItemBackground);
    itemImage_->loadTexture(itemPicture(itemId_));

    stage::ui::Widget* face = uiGroup_->getRootWidget();
    stage::ui::ImageView* sign = addPicture(face, kSignPicture, kItemPosition + kSignOffset);
    auto* count = stage::ui::LabelAtlas::create();
    count->setProperty(std::to_string(entry.firstItemCount()), kDigitFont19x32, 19, 32, '0');
    count->setAnchorPoint({0, 0.5f});
    // The count is anchored at its left edge and grows to the right, away from the sign. The sign
    // sits at (350, 530); if it were 20 wide, the count would start at x 370.
    count->setPosition(sign->getPosition() + stage::Vec2{sign->getContentSize().width / 2 + kCountGap, 0});
    face->addChild(count);

    // A price text from the catalogue is shown as it is; otherwise the line is built from the gem
    // price, so 30 gems give the prefix followed by " X 30".
    const std::string price =
        entry.priceText.empty()
            ? StringTable::getText("popup_shop_price_prefix") + " X " + std::to_string(entry.gemPrice())
            : entry.priceText;
    priceLabel_ =
        addLabel(face, kTextFontSize, kItemPosition - stage::Vec2{0, kPriceDrop}, MessageBoxLayer::styleMessage);
    priceLabel_->setString(price);
    // Just after the price rather than over it.
    stage::ui::ImageView* stone = addPicture(face, kGemPicture, priceLabel_->getPosition());
    // Measured after the price text is set, because the label's width depends on it. With a price
    // 100 wide and a gem 40 wide the shift is 50 + 20 + 6 = 76, which leaves a gap of 6 between
    // their edges.
    const float right = priceLabel_->getContentSize().width / 2 + stone->getContentSize().width / 2 + kStoneGap;
    stone->setPosition(priceLabel_->getPosition() + stage::Vec2{right, 0});
    // Set last, so confirm cannot buy before the offer is complete.
    confirm_ = Confirm::kBuy;
}

void PopupShopLayer::showOnlyClose(const std::string& textKey) {
    textLabel_->setString(StringTable::getText(textKey));
    // From now on confirm and cancel both close the pop-up.
    confirm_ = Confirm::kClose;
}

void PopupShopLayer::onLoadingShopFailed(int, const std::string&) {
    dismissProgressLayer();
    showOnlyClose("shop_load_failed_message");
}

void PopupShopLayer::onBuyItemSucceed(int) {
    dismissProgressLayer();
    // The listener is told the item the pop-up was made for, not the catalogue entry id that
    // arrives as the argument.
    if (listener_) listener_->onBuyItemSucceed(itemId_);
    removeFromParent();
}

void PopupShopLayer::onBuyItemFailed(int code, const std::string&) {
    dismissProgressLayer();
    if (code == kBuyItemFailedCode) {
        // Passing this as the box's listener makes its confirm button open the shop screen. Other
        // failures only show a message. Either way the offer stays on the card and confirm_ stays
        // kBuy, so the player can try again.
        showShopMessage(this, "shop_buy_item_failed_title", "shop_failed_not_enoungh_stone", this);
    } else {
        showShopMessage(this, "shop_buy_item_failed_title", "shop_failed_http_message", nullptr);
    }
}

void PopupShopLayer::onMessageBoxConfirmClick() { openShopOnRunningScene(); }

// Declining the shop screen needs no action: the pop-up stays open with its offer.
void PopupShopLayer::onMessageBoxCancelClick() {}

void PopupShopLayer::showProgressLayer() {
    // Any earlier layer goes first, so at most one is shown and progressLayer_ always refers to
    // the latest.
    dismissProgressLayer();
    progressLayer_ = FuzzyProgressLayer::create();
    progressLayer_->show(this, {0, 0}, kShopOverlayZOrder);
}

void PopupShopLayer::dismissProgressLayer() {
    if (progressLayer_) progressLayer_->hide();
    // Dropping the pointer makes a second dismissal harmless, which showProgressLayer relies on
    // when nothing is shown.
    progressLayer_ = nullptr;
}

}  // namespace zavro
