#pragma once
// UniqueItemPackageLayer: the panel of the one-time value package (catalogue
// entry 30, sold by the host) with its price. Its buy button and its close
// button act on the touch down. A bought package is announced by a message
// box on the running scene, saying what went into the bag, with OK alone,
// and the panel removes itself; a failed purchase leaves it open. It uses
// the catalogue loaded at launch. While visible it claims every touch.
#include <string>

#include "engine/events/TouchHandler.h"
#include "engine/ui/widgets/Widget.h"
#include "shop/BaseShopLayer.h"

namespace stage::ui {
class Button;
class Label;
class TouchGroup;
}  // namespace stage::ui

namespace zavro {

class UniqueItemPackageLayer : public BaseShopLayer, public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/UniquePackageUI/libaobanmian_1.json";
    static constexpr const char* kClosePicture = "GameImages/public/close.png";
    static constexpr const char* kCloseSelectedPicture = "GameImages/public/close_selected.png";
    static constexpr int kPackageLuckyId = 30;

    static UniqueItemPackageLayer* create();
    bool init() override;

    // BaseShopLayer: only a bought package is acted on.
    void onLoadingShop() override {}
    void onLoadingShopSucceed(const ShopData*) override {}
    void onLoadingShopFailed(int, const std::string&) override {}
    void onBuyItemSucceed(int luckyId) override;
    void onBuyItemFailed(int, const std::string&) override {}

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::ui::Widget* getBuyButton() const { return buyButton_; }
    stage::ui::Button* getCloseButton() const { return closeButton_; }
    // Null without the package in the catalogue.
    stage::ui::Label* getPriceLabel() const { return priceLabel_; }

private:
    void addPrice();
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);

    stage::ui::TouchGroup* uiGroup_ = nullptr;  // a child
    stage::ui::Widget* buyButton_ = nullptr;
    stage::ui::Button* closeButton_ = nullptr;
    stage::ui::Label* priceLabel_ = nullptr;
};

}  // namespace zavro
