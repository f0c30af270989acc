/*
 * Runs the shop screen: it builds the widgets once, then refills the tile list whenever the tab
 * changes or a catalogue arrives. Tiles report presses by lucky id; a purchase puts up the
 * progress layer, and the success or failure callback takes it down again. On success the tile is
 * searched in the list, and its item's picture flies from there to the bag or the gem count. The
 * counts themselves are not touched by the purchase callbacks: a change notification sets a flag,
 * and update() reads the new numbers.
 */
#include "shop/ShopLayer.h"

#include <algorithm>
#include <cmath>

#include "app/GameGlobal.h"
#include "data/StringTable.h"
#include "engine/actions/BezierActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"
#include "shop/BagPanel.h"
#include "shop/ShopItem.h"
#include "shop/ShopTexts.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

namespace {

constexpr unsigned char kDimOpacity = 128;
constexpr stage::Vec2 kExchangeTabPosition{120, 750};
constexpr stage::Vec2 kConsumableTabPosition{230, 750};
constexpr stage::Vec2 kListPosition{50, 220};
constexpr stage::Size kListSize{515, 452};
constexpr int kTabZOrder = 1;
constexpr float kRowGap = 8;
// Three tiles of 167 fill the width of 501 exactly, and the height is that of one tile; a change
// to the tile size or to kTilesPerRow has to be made here too.
constexpr stage::Size kRowSize{501, 222};
constexpr int kTilesPerRow = 3;
constexpr float kArrowGap = 20;
constexpr float kArrowSpread = 30;
constexpr float kScrollTime = 0.5f;
constexpr stage::Vec2 kBagPanelPosition{320, 900};
constexpr stage::Vec2 kStonePosition{320, 150};
constexpr stage::Size kLoadFailedArea{400, 89};
constexpr stage::Vec2 kLoadFailedPosition{130, 660};
constexpr float kLoadFailedFontSize = 24;
constexpr float kFlightTime = 0.6f;
constexpr float kFlightBulge = 160;
// The elder stands small in the corner below the list, clear of the tiles'
// buttons and of the gem count.
constexpr float kNpcScale = 0.62f;

std::string tabPicture(int tab, bool current) {
    return "GameImages/shop/ui/" + std::to_string(tab) + (current ? "_tab_enable.png" : "_tab_disable.png");
}

}  // namespace

ShopLayer* ShopLayer::create() { return stage::createAutoreleased<ShopLayer>(); }

bool ShopLayer::init() {
    if (!BaseShopLayer::init()) return false;
    addChild(stage::ColorLayer::create({0, 0, 0, kDimOpacity}));
    uiGroup_ = stage::ui::TouchGroup::create();
    // Widgets added to the group inherit this offset, so their positions leave it out. The bag
    // panel is a child of the layer itself and has it added by hand.
    uiGroup_->setPosition(GameGlobal::zeroPoint);
    addChild(uiGroup_);

    buildTabs();
    loadLayout();
    buildList();
    stage::Sprite* npc = stage::Sprite::create(kNpcPicture);
    npc->setName("npc");
    npc->setAnchorPoint({0, 0});
    npc->setScale(kNpcScale);
    addChild(npc);
    bagPanel_ = BagPanel::create();
    bagPanel_->setPosition(kBagPanelPosition + GameGlobal::zeroPoint);
    addChild(bagPanel_);
    buildStoneCount();

    // Comes last because it repaints the tab buttons and may fill the list, so both must exist.
    // currentTab_ starts at 0, which is neither tab, so this first call is not taken for a repeat.
    checkShopTab(ShopTabExchange);
    return true;
}

void ShopLayer::loadLayout() {
    layout_ = stage::ui::WidgetReader::widgetFromFile(kLayoutFile);
    // Without the layout file the screen still works, but has no frame and no close button.
    if (!layout_) return;
    layout_->setTouchEnabled(false);
    uiGroup_->addWidget(layout_);
    stage::ui::Widget* close = stage::ui::UIHelper::seekWidgetByName(layout_, "Button_23");
    if (!close) return;
    if (auto* button = dynamic_cast<stage::ui::Button*>(close)) button->setBackKey(true);
    close->addTouchEventListener([this](stage::ui::Widget*, stage::ui::TouchEventType event) {
        if (event != stage::ui::TouchEventType::Ended) return;
        // The touch group calling is the screen's own child.
        retain();
        // The retain is balanced by the autorelease, so the layer outlives removeFromParent() and
        // is let go only after this touch callback has returned.
        autorelease();
        removeFromParent();
    });
}

void ShopLayer::buildStoneCount() {
    auto* background = stage::ui::ImageView::create(kStoneBackground);
    background->setPosition(kStonePosition);
    uiGroup_->addWidget(background);
    stoneLabel_ = stage::ui::LabelAtlas::create();
    // The digit picture starts at '/', the character just before '0', so a '0' is its second cell.
    // The start character must match the picture or every digit comes out shifted.
    stoneLabel_->setProperty("", kDigitFont16x23, 16, 23, '/');
    stoneLabel_->setPosition(kStonePosition);
    uiGroup_->addWidget(stoneLabel_);
    refreshStoneCount();
}

void ShopLayer::buildTabs() {
    auto handler = [this](stage::ui::Widget* sender, stage::ui::TouchEventType event) { onTabTouch(sender, event); };
    for (auto [tab, position] : {std::pair{ShopTabExchange, kExchangeTabPosition},
                                 std::pair{ShopTabConsumable, kConsumableTabPosition}}) {
        stage::ui::Button* button = stage::ui::Button::create(tabPicture(tab, true));
        button->setName("tab_" + std::to_string(tab));
        // The tag carries the ShopTab value, which onTabTouch() casts back. Both buttons start
        // with the selected picture until checkShopTab() sets the right one for each.
        button->setTag(tab);
        button->setTouchEnabled(true);
        button->setPosition(position);
        button->addTouchEventListener(handler);
        // Made before the layout, yet drawn over its frame.
        uiGroup_->getRootWidget()->addChild(button, kTabZOrder);
        tabButtons_[tab] = button;
    }
}

void ShopLayer::buildList() {
    listView_ = stage::ui::ListView::create();
    listView_->setDirection(stage::ui::ScrollDirection::Vertical);
    listView_->setTouchEnabled(true);
    listView_->setContentSize(kListSize);
    listView_->setPosition(kListPosition);
    listView_->setItemsMargin(kRowGap);
    uiGroup_->addWidget(listView_);

    // The arrows stand right of the list, around its middle: x is 50 + 515 + 20 = 585, the middle
    // is 220 + 226 = 446, so up sits at y 476 and down at y 416.
    const float arrowX = kListPosition.x + kListSize.width + kArrowGap;
    const float middleY = kListPosition.y + kListSize.height / 2;
    auto* up = stage::ui::Button::create(kScrollUp, kScrollUpPressed);
    up->setName("scroll_up");
    up->setPosition({arrowX, middleY + kArrowSpread});
    up->addTouchEventListener([this](stage::ui::Widget*, stage::ui::TouchEventType event) {
        if (event == stage::ui::TouchEventType::Ended) scrollUp();
    });
    uiGroup_->addWidget(up);
    auto* down = stage::ui::Button::create(kScrollDown, kScrollDownPressed);
    down->setName("scroll_down");
    down->setPosition({arrowX, middleY - kArrowSpread});
    down->addTouchEventListener([this](stage::ui::Widget*, stage::ui::TouchEventType event) {
        if (event == stage::ui::TouchEventType::Ended) scrollDown();
    });
    uiGroup_->addWidget(down);
}

stage::ui::Button* ShopLayer::getTabButton(ShopTab tab) const {
    auto found = tabButtons_.find(tab);
    return found == tabButtons_.end() ? nullptr : found->second;
}

void ShopLayer::onEnter() {
    // Before the children enter, so that the touch group inside is asked first.
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    BaseShopLayer::onEnter();
    stage::NotificationCenter::getInstance().addObserver(this, &ShopLayer::onItemAmountChange,
                                                    kItemAmountChangeNotification);
    // Asked for on every entry, even when init() has already listed a catalogue the account held;
    // a loaded one then replaces those tiles through onLoadingShopSucceed().
    loadShop();
}

void ShopLayer::onExit() {
    stage::Director::getInstance().getTouchDispatcher().removeHandler(this);
    BaseShopLayer::onExit();
}

// Only marks the change. However many notifications come between two frames, update() refreshes
// the labels once.
void ShopLayer::onItemAmountChange(stage::Ref*) { itemAmountChanged_ = true; }

void ShopLayer::update(float dt) {
    BaseShopLayer::update(dt);
    if (!itemAmountChanged_) return;
    // Cleared before the refresh, so a change reported while refreshing is kept for the next
    // frame.
    itemAmountChanged_ = false;
    bagPanel_->refreshItemCount();
    refreshStoneCount();
}

void ShopLayer::refreshStoneCount() {
    stoneLabel_->setString(std::to_string(AccountManager::sharedInstance()->getStoneCount()));
}

void ShopLayer::onTabTouch(stage::ui::Widget* sender, stage::ui::TouchEventType event) {
    if (event == stage::ui::TouchEventType::Ended) checkShopTab(static_cast<ShopTab>(sender->getTag()));
}

void ShopLayer::checkShopTab(ShopTab tab) {
    if (tab == currentTab_) return;
    currentTab_ = tab;
    for (auto& [buttonTab, button] : tabButtons_) button->loadTextureNormal(tabPicture(buttonTab, buttonTab == tab));
    // Without a catalogue the list stays as it is; onLoadingShopSucceed() fills it later for
    // whichever tab is current by then.
    if (const ShopData* shop = AccountManager::sharedInstance()->getShopData()) refreshShopContent(shop);
}

// Rebuilds the list in catalogue order for the current tab. The old tiles go before the null
// check, so a null catalogue leaves an empty list.
void ShopLayer::refreshShopContent(const ShopData* shop) {
    listView_->removeAllItems();
    if (!shop) return;
    const char* type = currentTab_ == ShopTabConsumable ? "consumable" : "exchange";
    stage::ui::Layout* row = nullptr;
    int column = 0;
    for (const LuckyData& entry : *shop) {
        if (entry.type != type) continue;
        ShopItem* tile = ShopItem::create(entry.luckyId);
        // A tile that cannot be made does not advance the column, so it leaves no gap in the row.
        if (!tile) continue;
        if (column == 0) {
            row = stage::ui::Layout::create();
            row->setContentSize(kRowSize);
        }
        tile->setPosition(ShopItem::kWidth * static_cast<float>(column), 0);
        // The column doubles as the tag, 0 to 2 within each row; onBuyItemSucceed() finds the
        // tiles by it.
        tile->setTag(column);
        tile->registerShopItemListener(this);
        row->addChild(tile);
        column = (column + 1) % kTilesPerRow;
        // A row joins the list once its third tile is in. With 7 entries the loop adds two full
        // rows and ends with column 1, so the last row, holding one tile, is added after it.
        if (column == 0) listView_->pushBackCustomItem(row);
    }
    if (column != 0) listView_->pushBackCustomItem(row);
}

void ShopLayer::onBuyLucky(int luckyId) {
    // Shown before the request, so that even an answer given at once finds the layer to dismiss.
    showProgressLayer();
    buyLucky(luckyId);
}

void ShopLayer::onShowDetail(int luckyId) {
    const ShopData* shop = AccountManager::sharedInstance()->getShopData();
    const LuckyData* entry = shop ? shop->getLuckyById(luckyId) : nullptr;
    // The entry is looked up afresh, as the tile passes only its id; if the catalogue no longer
    // has it, the press does nothing.
    if (!entry) return;
    MessageBoxLayer* box = MessageBoxLayer::create(entryDescription(*entry), entryName(*entry), nullptr,
                                                   itemPicture(entry->firstItemId()), kDetailPicture);
    // It only describes: OK alone closes it.
    box->setConfirmOnly();
    box->setPosition(0, 0);
    addChild(box, kShopOverlayZOrder);
}

void ShopLayer::onLoadingShop() { showProgressLayer(); }

void ShopLayer::onLoadingShopSucceed(const ShopData* shop) {
    dismissProgressLayer();
    if (shop) refreshShopContent(shop);
}

// The message takes the place of the tiles: a box 400 by 89 hung by its top left corner at (130,
// 660), which lies within the list's area.
void ShopLayer::onLoadingShopFailed(int, const std::string&) {
    dismissProgressLayer();
    stage::ui::Label* label =
        stage::ui::Label::create(StringTable::getText("shop_load_failed_message"), kLoadFailedFontSize);
    label->setColor({0, 0, 0});
    label->setTextAreaSize(kLoadFailedArea);
    label->setTextVerticalAlignment(stage::TextVAlignment::Center);
    label->setAnchorPoint({0, 1});
    label->setPosition(kLoadFailedPosition);
    uiGroup_->addWidget(label);
}

void ShopLayer::onBuyItemSucceed(int luckyId) {
    dismissProgressLayer();
    const ShopData* shop = AccountManager::sharedInstance()->getShopData();
    const int itemId = shop ? static_cast<int>(shop->getItemIdByLuckyId(luckyId)) : 0;
    for (stage::ui::Widget* row : listView_->getItems()) {
        for (int column = 0; column < kTilesPerRow; ++column) {
            // A short last row has no child for its higher columns; the cast of that null gives
            // null and the column is skipped.
            auto* tile = dynamic_cast<ShopItem*>(row->getChildByTag(column));
            if (tile && tile->getLuckyId() == luckyId) {
                flyToBag(itemId, tile->getIconPosition());
                // Only the tiles of the current tab are in the list. If the player has switched
                // tabs since the purchase, none matches and no picture flies.
                return;
            }
        }
    }
}

void ShopLayer::flyToBag(int itemId, const stage::Vec2& from) {
    stage::Vec2 to = bagPanel_->getItemIconPosition(itemId);
    // The position (0, 0) stands for an item without a bag slot; its picture flies to the gem
    // count instead.
    if (to == stage::Vec2{0, 0}) to = stoneLabel_->convertToWorldSpaceAR({0, 0});
    // A curve that swings out to the right of the straight way up.
    const stage::Vec2 along = (to - from) * (1.0f / 3);
    const stage::Vec2 side{kFlightBulge, 0};
    // The control points lie a third and two thirds of the way, both pushed 160 to the right. From
    // (100, 300) to (400, 900) they are (360, 500) and (460, 700).
    stage::BezierConfig curve{from + along + side, from + along * 2 + side, to};
    stage::Sprite* star = stage::Sprite::create(itemPicture(itemId));
    // The path is worked out in world coordinates, but the star becomes a child of this layer, so
    // its start and all three curve points are converted to the layer's space.
    star->setPosition(convertToNodeSpace(from));
    curve.controlPoint1 = convertToNodeSpace(curve.controlPoint1);
    curve.controlPoint2 = convertToNodeSpace(curve.controlPoint2);
    curve.endPosition = convertToNodeSpace(curve.endPosition);
    star->runAction(stage::Sequence::create({stage::BezierTo::create(kFlightTime, curve),
                                             stage::CallFunc::create([this, itemId] { onItemFly2Bag(itemId); }),
                                             stage::RemoveSelf::create()}));
    // One below the overlays, so message boxes and the progress layer cover the flying picture.
    addChild(star, kShopOverlayZOrder - 1);
}

void ShopLayer::onItemFly2Bag(int itemId) {
    // Gems have no slot in the bag panel, so their sparkle is made here, over the gem count, from
    // the panel's own effect files.
    if (itemId != kStoneItemId) {
        bagPanel_->showAddEffect(itemId);
        return;
    }
    stage::ParticleSystem* sparkle = stage::ParticleSystem::create(BagPanel::kAddEffectFile);
    sparkle->setTextureFile(BagPanel::kAddEffectTexture);
    sparkle->setAutoRemoveOnFinish(true);
    sparkle->setPosition(convertToNodeSpace(stoneLabel_->convertToWorldSpaceAR({0, 0})));
    addChild(sparkle, kShopOverlayZOrder - 1);
}

void ShopLayer::onBuyItemFailed(int code, const std::string&) {
    dismissProgressLayer();
    // The too-few-gems code is tested first, so it wins whatever its sign. Of the rest, positive
    // codes get the general message, zero and negative ones the connection message.
    const char* message = code == kBuyItemFailedCode ? "shop_failed_not_enoungh_stone"
                          : code > 0                 ? "shop_failed_other_message"
                                                     : "shop_failed_http_message";
    showShopMessage(this, "shop_buy_item_failed_title", message, nullptr);
}

void ShopLayer::showProgressLayer() {
    // A layer still showing is hidden first; otherwise the pointer to it would be overwritten and
    // nothing could hide it any more. Loading and buying can therefore both call this without
    // pairing their calls.
    dismissProgressLayer();
    progressLayer_ = FuzzyProgressLayer::create();
    progressLayer_->show(this, {0, 0}, kShopOverlayZOrder);
}

void ShopLayer::dismissProgressLayer() {
    if (progressLayer_) progressLayer_->hide();
    progressLayer_ = nullptr;
}

// The inner container's y runs from m at the top to 0 at the bottom. With a view 452 high and
// contents 1052 high, m is -600, and y -400 gives |(-600 + 400) / -600| * 100 = 33.3. Contents as
// high as the view give m 0, returned as 0 to avoid the division.
float ShopLayer::getScrollPercent() const {
    const float m = listView_->getContentSize().height - listView_->getInnerContainerSize().height;
    if (m == 0) return 0;
    const float y = listView_->getInnerContainer()->getPositionY();
    return std::fabs((m - y) / m) * 100;
}

void ShopLayer::scrollDown() { scrollBy(kScrollStep); }

void ShopLayer::scrollUp() { scrollBy(-kScrollStep); }

void ShopLayer::scrollBy(float percent) {
    // The step starts from where the list is now, even in the middle of a scroll. At 80 percent, a
    // step down asks for 113.3 and is held at 100.
    listView_->scrollToPercentVertical(std::clamp(getScrollPercent() + percent, 0.0f, 100.0f), kScrollTime, true);
}

}  // namespace zavro
