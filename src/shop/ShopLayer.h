#pragma once
// ShopLayer: the full shop screen, a modal layer over the running scene. Two
// tabs (gem packs first, then items) list the catalogue entries of their
// type in rows of three tiles; the bag panel above shows the battle items,
// the label below the gems. A tile's buy button buys its entry; a bought
// entry's picture flies to its bag slot (or to the gems). While visible it
// claims every touch; its close button removes it from its parent.
#include <map>
#include <string>

#include "engine/events/TouchHandler.h"
#include "engine/ui/widgets/Widget.h"
#include "shop/BaseShopLayer.h"
#include "shop/ShopItemListener.h"
#include "shop/ShopTab.h"

namespace stage {
class Ref;
namespace ui {
class Button;
class LabelAtlas;
class ListView;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

class BagPanel;
class FuzzyProgressLayer;

class ShopLayer : public BaseShopLayer, public ShopItemListener, public stage::TouchHandler {
public:
    static constexpr const char* kLayoutFile = "panelkit/ShopUI/NewUiRBMSHOP_1/NewUiRBMSHOP_1.json";
    static constexpr const char* kStoneBackground = "GameImages/shop/ui/shop_stone_background.png";
    static constexpr const char* kScrollUp = "GameImages/shop/ui/scroll_up_normal.png";
    static constexpr const char* kScrollUpPressed = "GameImages/shop/ui/scroll_up_pressed.png";
    static constexpr const char* kScrollDown = "GameImages/shop/ui/scroll_down_normal.png";
    static constexpr const char* kScrollDownPressed = "GameImages/shop/ui/scroll_down_pressed.png";
    static constexpr const char* kDetailPicture = "panelkit/LevelInfoUI/1sdsd11s.png";
    static constexpr float kScrollStep = 33.3f;

    static ShopLayer* create();
    bool init() override;

    // ShopItemListener
    void onBuyLucky(int luckyId) override;
    void onShowDetail(int luckyId) override;
    // BaseShopLayer
    void onLoadingShop() override;
    void onLoadingShopSucceed(const ShopData* shop) override;
    void onLoadingShopFailed(int code, const std::string& message) override;
    void onBuyItemSucceed(int luckyId) override;
    void onBuyItemFailed(int code, const std::string& message) override;

    void refreshShopContent(const ShopData* shop);
    void checkShopTab(ShopTab tab);
    void refreshStoneCount();
    void showProgressLayer();
    void dismissProgressLayer();
    // A bought item's picture has reached the bag (or the gems).
    void onItemFly2Bag(int itemId);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    // The list's vertical scroll position in percent (0 top, 100 bottom).
    float getScrollPercent() const;
    // The arrows: 33.3 percent down or up, clamped, in 0.5 s with easing.
    void scrollDown();
    void scrollUp();

    // What the tests look at.
    stage::ui::TouchGroup* getTouchGroup() const { return uiGroup_; }
    stage::ui::ListView* getListView() const { return listView_; }
    BagPanel* getBagPanel() const { return bagPanel_; }
    stage::ui::LabelAtlas* getStoneLabel() const { return stoneLabel_; }
    FuzzyProgressLayer* getProgressLayer() const { return progressLayer_; }
    int getCurrentTab() const { return currentTab_; }
    stage::ui::Button* getTabButton(ShopTab tab) const;

private:
    void buildTabs();
    void loadLayout();
    void buildList();
    void buildStoneCount();
    void flyToBag(int itemId, const stage::Vec2& from);
    void onTabTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void onItemAmountChange(stage::Ref*);
    void scrollBy(float percent);

    stage::ui::TouchGroup* uiGroup_ = nullptr;  // children
    stage::ui::Widget* layout_ = nullptr;       // null when the file is missing
    stage::ui::ListView* listView_ = nullptr;
    BagPanel* bagPanel_ = nullptr;
    stage::ui::LabelAtlas* stoneLabel_ = nullptr;
    bool itemAmountChanged_ = false;
    FuzzyProgressLayer* progressLayer_ = nullptr;  // a child while shown
    int currentTab_ = 0;
    std::map<ShopTab, stage::ui::Button*> tabButtons_;
};

}  // namespace zavro
