#pragma once
// GameFailLayer: the panel that ends a lost play, from
// "panelkit/FailedUI/game over1_1/game over1_1.json", with the crying figure
// "xiaorendong1", and a line above the figure that says why the play was
// lost. It offers a continue bought with gems, at the price of the
// next continue (AccountManager::getRetryCost), a restart and a way out. The
// continue is the shop entry 23 + the game manager's retry count, at most 28;
// once bought, the retry count rises and the listener hears the purchase. A
// catalogue that cannot load or a purchase that fails ends in a message box;
// too few gems offers the shop screen. Without a listener, leaving or a bought
// continue remove the panel. While visible it claims every touch.
#include <string>

#include "battle/panels/GameFailLayerListener.h"
#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/Widget.h"
#include "shop/BaseShopLayer.h"
#include "widgets/MessageBoxListener.h"

namespace stage {
class Armature;
namespace ui {
class Label;
class LabelAtlas;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

class FuzzyProgressLayer;

// Why a play was lost: the devils outlived the bullets or the clock, or
// every devil died but the score stayed below bronze.
enum class GameFailReason { kOutOfBullets, kOutOfTime, kScoreBelowBronze };

class GameFailLayer : public BaseShopLayer, public MessageBoxListener, public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/FailedUI/game over1_1/game over1_1.json";
    static constexpr const char* kFigureFile = "panelkit/FailedUI/xiaorendong1/xiaorendong1.ExportJson";
    static constexpr int kFirstRebirthLuckyId = 23;
    static constexpr int kLastRebirthLuckyId = 28;

    // The level is not used by the panel.
    static GameFailLayer* create(int world, int level, GameFailReason reason);
    GameFailLayer();
    ~GameFailLayer() override;
    using BaseShopLayer::init;
    bool init(int world, int level, GameFailReason reason);

    // The string-table key of the line that tells the reason.
    static const char* reasonKey(GameFailReason reason);

    void registerListener(GameFailLayerListener* listener) { listener_ = listener; }
    void unregisterListener() { listener_ = nullptr; }

    // The catalogue entry the next continue buys.
    static int rebirthLuckyId();

    void popUI();
    void buyRebirth();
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

    // What the battle layer and the tests look at.
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::Armature* getFigureArmature() const { return figureArmature_; }
    stage::ui::LabelAtlas* getPriceLabel() const { return priceLabel_; }
    // Null when the layout has no card to write on.
    stage::ui::Label* getReasonLabel() const { return reasonLabel_; }
    FuzzyProgressLayer* getProgressLayer() const { return progressLayer_; }

private:
    void showPrice();
    void showReason(GameFailReason reason);
    void onPurchaseSelected();
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void stopButtonsAction();
    void onButtonsAnimationFinished();
    void showMessage(const std::string& messageKey, const std::string& titleKey, MessageBoxListener* listener);

    GameFailLayerListener* listener_ = nullptr;
    stage::Armature* figureArmature_ = nullptr;  // a child
    stage::ui::TouchGroup* uiGroup_ = nullptr;   // a child
    stage::ui::Widget* layout_ = nullptr;        // null when the file is missing
    stage::ui::LabelAtlas* priceLabel_ = nullptr;
    stage::ui::Label* reasonLabel_ = nullptr;
    stage::RefPtr<stage::ui::LayoutAction> buttonsAction_;
    FuzzyProgressLayer* progressLayer_ = nullptr;  // a child while shown
};

}  // namespace zavro
