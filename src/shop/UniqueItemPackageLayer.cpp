/*
 * Sells one catalogue entry from a panel laid out by a file, with a close button and a price label
 * added in code. init builds the widgets and gives both buttons one handler, which either starts
 * the purchase through the base class or takes the panel off its parent. A completed purchase
 * comes back through onBuyItemSucceed, which puts a message box on the running scene and then
 * removes the panel. The panel is registered for touches from onEnter to onExit.
 */
#include "shop/UniqueItemPackageLayer.h"

#include "app/GameGlobal.h"
#include "data/StringTable.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "services/AccountManager.h"
#include "services/ShopData.h"
#include "shop/ShopTexts.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

constexpr stage::Vec2 kClosePosition{550, 760};
// At the foot of the card's well, under "One time only!".
constexpr stage::Vec2 kPricePosition{320, 332};
constexpr float kPriceFontSize = 30;
constexpr stage::Color3B kPriceColour{255, 226, 120};
constexpr stage::Color4B kPriceOutline{28, 18, 51, 255};
constexpr int kPriceOutlineWidth = 3;

// Looks the entry up afresh on each call and keeps no pointer to it. The result is null while
// there is no catalogue or when the catalogue lacks the entry, so callers must check it.
const LuckyData* packageEntry() {
    const ShopData* shop = AccountManager::sharedInstance()->getShopData();
    return shop ? shop->getLuckyById(UniqueItemPackageLayer::kPackageLuckyId) : nullptr;
}

}  // namespace

UniqueItemPackageLayer* UniqueItemPackageLayer::create() {
    return stage::createAutoreleased<UniqueItemPackageLayer>();
}

bool UniqueItemPackageLayer::init() {
    if (!BaseShopLayer::init()) return false;
    uiGroup_ = stage::ui::TouchGroup::create();
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);
    stage::ui::Widget* layout = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    if (layout) uiGroup_->addWidget(layout);
    stage::ui::LayoutActionManager::getInstance().playAction(kLayoutFile, "Animation0", false, {});

    // Both buttons share this handler; onButtonTouch tells them apart by the sender's pointer.
    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onButtonTouch(sender, event); };
    buyButton_ = stage::ui::UIHelper::seekWidgetByName(layout, "Button_3");
    if (buyButton_) buyButton_->addTouchEventListener(handler);
    closeButton_ = stage::ui::Button::create(kClosePicture, kCloseSelectedPicture);
    closeButton_->setName("close");
    closeButton_->setPosition(kClosePosition);
    closeButton_->addTouchEventListener(handler);
    closeButton_->setBackKey(true);
    uiGroup_->addWidget(closeButton_);
    addPrice();
    return true;
}

void UniqueItemPackageLayer::addPrice() {
    // The price is read once, while the panel is built. Without the entry the label is never made
    // and priceLabel_ stays null.
    const LuckyData* entry = packageEntry();
    if (!entry) return;
    priceLabel_ = stage::ui::Label::create(StringTable::getText("popup_shop_price_prefix") + hostPrice(*entry),
                                           kPriceFontSize);
    priceLabel_->setName("price");
    priceLabel_->setColor(kPriceColour);
    priceLabel_->getTextLabel()->enableOutline(kPriceOutline, kPriceOutlineWidth);
    priceLabel_->setPosition(kPricePosition);
    uiGroup_->addWidget(priceLabel_);
}

void UniqueItemPackageLayer::onEnter() {
    // Before the children enter, so that the touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    BaseShopLayer::onEnter();
}

void UniqueItemPackageLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    BaseShopLayer::onExit();
}

void UniqueItemPackageLayer::onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    // The package's buttons answer the finger going down.
    if (event != stage::ui::TouchEventType::Began) return;
    if (sender == buyButton_) {
        buyLucky(kPackageLuckyId);
    } else if (sender == closeButton_) {
        // The button making this call belongs to the layer, and leaving the parent may drop the
        // last reference. Taking one first and handing it to the autorelease pool keeps both alive
        // until the call has returned.
        retain();
        autorelease();
        removeFromParent();
    }
}

void UniqueItemPackageLayer::onBuyItemSucceed(int) {
    if (stage::Scene* scene = stage::Director::getInstance().getRunningScene()) {
        const LuckyData* entry = packageEntry();
        // The entry is looked up again to list its contents; if it is gone, the box opens with an
        // empty text.
        const std::string bought =
            entry ? StringTable::getText("shop_buy_item_success_message") + entryContents(*entry) : std::string();
        MessageBoxLayer* box =
            MessageBoxLayer::create(bought, StringTable::getText("shop_buy_item_success_title"), nullptr);
        // Nothing is left to decide: the box only tells.
        box->setConfirmOnly();
        // The box goes on the scene and not on this panel, which is about to leave and would take
        // its children along.
        scene->addChild(box, kShopOverlayZOrder);
    }
    // Stays last, since it may destroy the layer. It also runs when there is no scene to hold the
    // box.
    removeFromParent();
}

}  // namespace zavro
