#include "shop/UniqueItemPackageLayer.h"

#include "app/GameGlobal.h"
#include "data/StringTable.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "shop/ShopTexts.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

constexpr const char* kClosePicture = "GameImages/public/close.png";
constexpr const char* kCloseSelectedPicture = "GameImages/public/close_selected.png";
constexpr stage::Vec2 kClosePosition{550, 760};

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

    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onButtonTouch(sender, event); };
    buyButton_ = stage::ui::UIHelper::seekWidgetByName(layout, "Button_3");
    if (buyButton_) buyButton_->addTouchEventListener(handler);
    closeButton_ = stage::ui::Button::create(kClosePicture, kCloseSelectedPicture);
    closeButton_->setName("close");
    closeButton_->setPosition(kClosePosition);
    closeButton_->addTouchEventListener(handler);
    closeButton_->setBackKey(true);
    uiGroup_->addWidget(closeButton_);
    return true;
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
        retain();
        autorelease();
        removeFromParent();
    }
}

void UniqueItemPackageLayer::onBuyItemSucceed(int) {
    if (stage::Scene* scene = stage::Director::getInstance().getRunningScene()) {
        scene->addChild(MessageBoxLayer::create("", StringTable::getText("shop_buy_item_success_title"), nullptr),
                        kShopOverlayZOrder);
    }
    removeFromParent();
}

}  // namespace zavro
