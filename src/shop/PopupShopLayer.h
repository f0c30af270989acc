#pragma once
// PopupShopLayer: a pop-up that sells one item in a single step. Once its
// card has opened it finds the catalogue entry giving the fewest units of
// the item, shows its name, description, picture, count and price, and buys
// it on confirmation; the listener then hears the item and the pop-up
// removes itself. Too few gems offers the shop screen. Without an entry (or
// a catalogue) it says so and only closes. While visible it claims every
// touch. The creator sets the listener and adds the pop-up as its child.
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/Widget.h"
#include "shop/BaseShopLayer.h"
#include "shop/PopupShopLayerListener.h"
#include "widgets/MessageBoxListener.h"

namespace stage::ui {
class Button;
class ImageView;
class Label;
class TouchGroup;
}  // namespace stage::ui

namespace zavro {

class FuzzyProgressLayer;
struct LuckyData;

class PopupShopLayer : public BaseShopLayer, public MessageBoxListener, public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/Dialog/MessageBox/NewUiyingpian_1.json";
    static constexpr const char* kItemBackground = "GameImages/shop/ui/item_bg.png";
    static constexpr const char* kSignPicture = "GameImages/shop/ui/multiple_signal.png";

    static PopupShopLayer* create(int itemId);
    using BaseShopLayer::init;
    bool init(int itemId);

    void setListener(PopupShopLayerListener* listener) { listener_ = listener; }

    void showProgressLayer();
    void dismissProgressLayer();

    // BaseShopLayer
    void onLoadingShop() override;
    void onLoadingShopSucceed(const ShopData* shop) override;
    void onLoadingShopFailed(int code, const std::string& message) override;
    void onBuyItemSucceed(int luckyId) override;
    void onBuyItemFailed(int code, const std::string& message) override;
    // MessageBoxListener
    void onMessageBoxConfirmClick() override;
    void onMessageBoxCancelClick() override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    // What the level info panel, the world map and the tests look at.
    int getItemId() const { return itemId_; }
    int getOfferedLuckyId() const { return offeredLuckyId_; }
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::ui::Button* getConfirmButton() const { return confirmButton_; }
    stage::ui::Button* getCancelButton() const { return cancelButton_; }
    stage::ui::Label* getTitleLabel() const { return titleLabel_; }
    stage::ui::Label* getTextLabel() const { return textLabel_; }
    stage::ui::Label* getPriceLabel() const { return priceLabel_; }
    FuzzyProgressLayer* getProgressLayer() const { return progressLayer_; }
    bool isOpening() const { return openAction_.get() != nullptr; }

private:
    void loadCard();
    void buildFace();
    void onAnimationFinished();
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void showOffer(const LuckyData& entry);
    void showOnlyClose(const std::string& textKey);

    int itemId_ = 0;
    int offeredLuckyId_ = 0;
    stage::ui::TouchGroup* uiGroup_ = nullptr;  // a child
    stage::ui::Button* confirmButton_ = nullptr;
    stage::ui::Button* cancelButton_ = nullptr;
    stage::ui::Label* titleLabel_ = nullptr;
    stage::ui::Label* textLabel_ = nullptr;
    stage::ui::Label* priceLabel_ = nullptr;
    stage::RefPtr<stage::ui::LayoutAction> openAction_;
    stage::ui::ImageView* itemImage_ = nullptr;
    stage::ui::ImageView* itemBackground_ = nullptr;
    std::shared_ptr<bool> openCallback_;  // alive while the end may still be heard
    FuzzyProgressLayer* progressLayer_ = nullptr;  // a child while shown
    PopupShopLayerListener* listener_ = nullptr;
    enum class Confirm { kNothing, kBuy, kClose };
    Confirm confirm_ = Confirm::kNothing;  // what the confirm button does now
};

}  // namespace zavro
