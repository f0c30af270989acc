#pragma once
// StrengthHintLayer: the modal panel about the player's strength. At full
// strength it shows the full layout; below full the lacked layout with the
// countdown to the next point; at zero it offers a refill of five points
// for gems (the catalogue entry whose first content is item 10009). It
// follows the strength counter while on screen. Too few gems offers the
// shop screen. It dims what lies below and claims every touch while on
// screen.
#include <array>
#include <string>

#include "engine/events/TouchHandler.h"
#include "engine/ui/widgets/Widget.h"
#include "progress/UserStrengthObserver.h"
#include "shop/BaseShopLayer.h"
#include "shop/StrengthHintLayerObserver.h"
#include "widgets/MessageBoxListener.h"

namespace stage {
class ParticleSystem;
namespace ui {
class Button;
class LabelAtlas;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

class FuzzyProgressLayer;

class StrengthHintLayer : public BaseShopLayer,
                          public UserStrengthObserver,
                          public MessageBoxListener,
                          public stage::TouchHandler {
public:
    static constexpr const char* kFullLayoutFile = "panelkit/StrengthHintUI/Full/NewUitili_1/NewUitili_1.json";
    static constexpr const char* kLackedLayoutFile = "panelkit/StrengthHintUI/Lacked/NewUitili_1/NewUitili_1.json";
    static constexpr const char* kFullParticle = "panelkit/StrengthHintUI/Full/Particle/1.plist";
    static constexpr const char* kFullParticleTexture = "panelkit/StrengthHintUI/Full/Particle/xingxing.png";
    static constexpr const char* kLackedParticle = "panelkit/StrengthHintUI/Lacked/Particle/1.plist";
    static constexpr const char* kLackedParticleTexture = "panelkit/StrengthHintUI/Lacked/Particle/shizijia.png";
    static constexpr const char* kBuyPicture = "panelkit/StrengthHintUI/Lacked/NewUitili_1/tilixitong/0 (11).png";
    static constexpr const char* kBuyPressedPicture = "panelkit/StrengthHintUI/Lacked/NewUitili_1/tilixitong/0 (10).png";
    static constexpr const char* kOkPicture = "panelkit/Dialog/MessageBox/dianying/0 (14).png";
    static constexpr const char* kOkPressedPicture = "panelkit/Dialog/MessageBox/dianying/0 (13).png";
    static constexpr int kRefillItemId = 10009;

    // The flag has no effect on the panel.
    static StrengthHintLayer* create(bool flag = false);
    using BaseShopLayer::init;
    bool init(bool flag);

    void registerObserver(StrengthHintLayerObserver* observer) { observer_ = observer; }
    void unregisterObserver() { observer_ = nullptr; }

    void showFullStrengthUI();
    void showLackedStrengthUI();
    void showStrengthEmptyNodes();
    void hideStrengthEmptyNodes();

    // UserStrengthObserver
    void onStartTimer() override;
    void onStopTimer() override;
    void onUpdatingTime(long lastUpdateTime, long secondsToNextPoint) override;
    void onAddStrength(int strength) override;
    void onMinusStrength(int strength) override;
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
    bool onTouchBegan(stage::Touch&) override { return true; }

    // What the scenes, the battle layer and the tests look at.
    bool isShowingFullLayout() const { return full_; }
    bool areEmptyNodesShown() const { return emptyNodesShown_; }
    // True when the purchase button buys; false when it closes the panel.
    bool doesPurchaseButtonBuy() const { return purchaseBuys_; }
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::ui::Widget* getLayout() const { return layout_; }
    stage::ui::Button* getPurchaseButton() const { return purchaseButton_; }
    stage::ui::LabelAtlas* getCountdownLabel() const { return countdownLabel_; }
    FuzzyProgressLayer* getProgressLayer() const { return progressLayer_; }

private:
    void loadLayout(const char* file, const char* particle, const char* texture);
    void onCloseTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void onPurchaseTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void close();
    void buyRefill();
    void showProgressLayer();
    void dismissProgressLayer();

    StrengthHintLayerObserver* observer_ = nullptr;
    stage::ui::TouchGroup* uiGroup_ = nullptr;  // a child
    stage::ui::LabelAtlas* countdownLabel_ = nullptr;
    stage::ui::Widget* layout_ = nullptr;  // the full or the lacked layout
    stage::ui::Button* purchaseButton_ = nullptr;
    stage::ParticleSystem* particle_ = nullptr;  // a child
    std::array<stage::ui::Widget*, 3> emptyNodes_{};
    FuzzyProgressLayer* progressLayer_ = nullptr;  // a child while shown
    bool full_ = false;
    bool emptyNodesShown_ = false;
    bool purchaseBuys_ = false;
};

}  // namespace zavro
