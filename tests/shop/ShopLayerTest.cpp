/*
 * Exercises the shop screen, its tiles and the bag panel against the account, the catalogue and a
 * desktop host. A typical test opens the shop, chooses a tab, finds a tile by its lucky id and
 * taps one of its buttons, then reads counts, labels and recorded events. Entries on the items tab
 * are paid in gems from the account, while gem packs are bought through the host and arrive a
 * frame later. The helpers read the live node tree, so a tile can be found just while its tab is
 * the chosen one.
 */
#include "shop/ShopLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/base/RefPtr.h"
#include "engine/driver/NodeLookup.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/ListView.h"
#include "host/desktop/DesktopHost.h"
#include "services/AccountManager.h"
#include "services/HostBridge.h"
#include "shop/BagPanel.h"
#include "shop/ShopFixture.h"
#include "shop/ShopItem.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

// Items on the consumables tab are paid with this item, and the packs on the exchange tab add to
// it.
constexpr std::int64_t kGem = 10007;

// The lucky ids of the tiles, row by row.
std::vector<std::vector<int>> tilesOf(ShopLayer* shop) {
    std::vector<std::vector<int>> rows;
    for (stage::ui::Widget* row : shop->getListView()->getItems()) {
        std::vector<int> tiles;
        // A tile carries its column, 0 to 2, as its tag. A column without a tile is skipped, so a
        // short last row gives a shorter list rather than a gap.
        for (int column = 0; column < 3; ++column) {
            if (auto* tile = dynamic_cast<ShopItem*>(row->getChildByTag(column))) tiles.push_back(tile->getLuckyId());
        }
        rows.push_back(tiles);
    }
    return rows;
}

// Searches the tab now in view and gives null when the entry is not on it. Several tests use the
// result unchecked, so the right tab has to be chosen first.
ShopItem* tileOf(ShopLayer* shop, int luckyId) {
    for (stage::ui::Widget* row : shop->getListView()->getItems()) {
        for (stage::Node* child : row->getChildren()) {
            auto* tile = dynamic_cast<ShopItem*>(child);
            if (tile && tile->getLuckyId() == luckyId) return tile;
        }
    }
    return nullptr;
}

// The pictures and texts a tile shows.
std::vector<std::string> picturesOf(const ShopItem* tile) {
    // The order is that of the tile's children, and the tests compare whole lists, so adding or
    // reordering a picture on the tile changes what they expect.
    std::vector<std::string> pictures;
    for (stage::Node* child : tile->getChildren()) {
        if (auto* picture = dynamic_cast<stage::ui::ImageView*>(child)) pictures.push_back(picture->getTexture());
    }
    return pictures;
}

// Gathers plain labels and digit labels together in child order. A tile mixes the two kinds, and
// collecting them separately would lose the order of name, price and amount.
std::vector<std::string> textsOf(const ShopItem* tile) {
    std::vector<std::string> texts;
    for (stage::Node* child : tile->getChildren()) {
        if (auto* label = dynamic_cast<stage::ui::Label*>(child)) texts.push_back(label->getString());
        if (auto* digits = dynamic_cast<stage::ui::LabelAtlas*>(child)) texts.push_back(digits->getString());
    }
    return texts;
}

// Gives the first direct child of the type or null. Whether a sparkle is found on the shop or on
// its bag panel therefore tells where it was shown.
template <class T>
T* childOf(stage::Node* parent) {
    for (stage::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

// A sparkle that lasts two seconds, so that a test sees it after the flight.
const std::string kSparkle = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>duration</key><real>2</real>
  <key>maxParticles</key><integer>8</integer>
  <key>particleLifespan</key><real>2</real>
</dict></plist>)";

class ShopLayerTest : public test::ShopFixture {
protected:
    // The base set-up runs first, as the effect file is written into the temporary assets that the
    // fixture provides. The sparkle checks depend on this file.
    void SetUp() override {
        ShopFixture::SetUp();
        assets.write(BagPanel::kAddEffectFile, kSparkle);
    }
    // The catalogue is not loaded here: the screen brings in the built-in one itself, while one
    // that a test has put in the account beforehand is kept.
    ShopLayer* open() {
        ShopLayer* shop = ShopLayer::create();
        scene->addChild(shop);
        runFrames(2);
        return shop;
    }
};

TEST_F(ShopLayerTest, TheGemTabComesFirstAndTheItemsTabListsTheConsumables) {
    ShopLayer* shop = open();
    EXPECT_EQ(shop->getCurrentTab(), ShopTabExchange);
    EXPECT_EQ(tilesOf(shop), (std::vector<std::vector<int>>{{17, 18, 19}, {20, 21, 22}}));
    EXPECT_EQ(shop->getTabButton(ShopTabExchange)->getTextureNormal(), "GameImages/shop/ui/2_tab_enable.png");
    EXPECT_EQ(shop->getTabButton(ShopTabConsumable)->getTextureNormal(), "GameImages/shop/ui/1_tab_disable.png");

    tap("tab_1");
    EXPECT_EQ(shop->getCurrentTab(), ShopTabConsumable);
    // Entries come three to a row in rising id order. Entry 16, the pop-up's offer, and entry 24,
    // the strength refill, are in the catalogue but on neither tab.
    EXPECT_EQ(tilesOf(shop), (std::vector<std::vector<int>>{{4, 5, 6}, {10, 11, 12}, {13, 14, 15}}));
    EXPECT_EQ(shop->getTabButton(ShopTabExchange)->getTextureNormal(), "GameImages/shop/ui/2_tab_disable.png");
    EXPECT_EQ(shop->getTabButton(ShopTabConsumable)->getTextureNormal(), "GameImages/shop/ui/1_tab_enable.png");

    // Two rows again, after three on the items tab, show that switching replaces the rows instead
    // of adding to them.
    tap("tab_2");
    EXPECT_EQ(tilesOf(shop).size(), 2u);
}

TEST_F(ShopLayerTest, ALastRowMayHoldFewerTiles) {
    // The catalogue mixes both types so that the filter is tested along with the layout. Four
    // consumables (1, 3, 5 and 7) make one full row and a row of one, and the single exchange
    // entry, 2, stands alone on the gem tab.
    AccountManager::sharedInstance()->initShop(R"({"shop":[
        {"id":1,"name":"a","price":1,"type":"consumable","tag":"short","content":[{"objectId":"10001","count":1}]},
        {"id":2,"name":"b","price":1,"type":"exchange","tag":"short","content":[{"objectId":"10007","count":1}]},
        {"id":3,"name":"c","price":1,"type":"consumable","tag":"short","content":[{"objectId":"10003","count":1}]},
        {"id":5,"name":"d","price":1,"type":"consumable","tag":"short","content":[{"objectId":"10005","count":1}]},
        {"id":7,"name":"e","price":1,"type":"consumable","tag":"short","content":[{"objectId":"10001","count":2}]}]})");
    ShopLayer* shop = open();
    EXPECT_EQ(tilesOf(shop), (std::vector<std::vector<int>>{{2}}));
    shop->checkShopTab(ShopTabConsumable);
    EXPECT_EQ(tilesOf(shop), (std::vector<std::vector<int>>{{1, 3, 5}, {7}}));
}

TEST_F(ShopLayerTest, TilesShowTheirEntries) {
    ShopLayer* shop = open();
    ShopItem* small = tileOf(shop, 17);
    ASSERT_NE(small, nullptr);
    // The texts are name, price and amount: this pack costs 2.00 in money and holds 20 gems.
    EXPECT_EQ(textsOf(small), (std::vector<std::string>{"小堆宝石", "2.00", "20"}));
    EXPECT_EQ(picturesOf(small),
              (std::vector<std::string>{"GameImages/shop/ui/item_background_exchange.png",
                                        "GameImages/items/item_10007.png", "GameImages/shop/ui/multiple_signal.png"}))
        << "no discount badge on the first gem pack";
    EXPECT_EQ(picturesOf(tileOf(shop, 19)),
              (std::vector<std::string>{"GameImages/shop/ui/item_background_exchange.png",
                                        "GameImages/items/item_10007_grande.png",
                                        "GameImages/shop/ui/exchange_discount_19.png",
                                        "GameImages/shop/ui/multiple_signal.png"}));
    // A tile is found just while its tab is shown, so the tab changes before entry 5 is looked up.
    shop->checkShopTab(ShopTabConsumable);
    // The price in gems is 15 and the amount is 5 units; price comes before amount here as on the
    // gem packs.
    EXPECT_EQ(textsOf(tileOf(shop, 5)), (std::vector<std::string>{"高能炮弹包", " X 15", "5"}));
    // Index 1 is the picture of the goods; index 0 is the tile's background.
    EXPECT_EQ(picturesOf(tileOf(shop, 5))[1], "GameImages/shop/ui/tall_icon.png");
}

struct PictureCase {
    const char* type;
    const char* tag;
    const char* picture;
    friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.type << " " << c.tag; }
};

// Needs no shop fixture, because tilePicture() is static and works from the entry alone, without a
// scene, an account or files.
class ShopItemPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShopItemPictures, ThePictureFollowsTypeAndTag) {
    LuckyData entry(4);
    entry.type = GetParam().type;
    entry.tag = GetParam().tag;
    // One item, 10003, with a count of 3. The id is what goes into the file name for the cases
    // that show the item's own picture.
    entry.content = {{10003, 3}};
    EXPECT_EQ(ShopItem::tilePicture(entry), GetParam().picture);
}

// The two types use the tag differently. A consumable shows the item's own picture for "short",
// the tall icon for "tall" and the grande icon for the other tags tried, even the unknown "odd".
// An exchange entry adds its tag to the item's file name, except for "short". Type and tag
// together form the test's name, so each pair may appear once.
INSTANTIATE_TEST_SUITE_P(
    Tags, ShopItemPictures,
    ::testing::Values(PictureCase{"consumable", "short", "GameImages/items/item_10003.png"},
                      PictureCase{"consumable", "tall", "GameImages/shop/ui/tall_icon.png"},
                      PictureCase{"consumable", "grande", "GameImages/shop/ui/grande_icon.png"},
                      PictureCase{"consumable", "odd", "GameImages/shop/ui/grande_icon.png"},
                      PictureCase{"exchange", "short", "GameImages/items/item_10003.png"},
                      PictureCase{"exchange", "tall", "GameImages/items/item_10003_tall.png"},
                      PictureCase{"exchange", "xgrande", "GameImages/items/item_10003_xgrande.png"},
                      PictureCase{"exchange", "xxxgrande", "GameImages/items/item_10003_xxxgrande.png"}),
    [](const auto& info) { return std::string(info.param.type) + "_" + info.param.tag; });

TEST_F(ShopLayerTest, ATileNeedsItsEntry) {
    // Loaded by hand because no shop is opened here, and create() gives null for an id that the
    // catalogue lacks.
    loadCatalogue();
    EXPECT_EQ(ShopItem::create(99), nullptr);
    EXPECT_NE(ShopItem::create(4), nullptr);
}

TEST_F(ShopLayerTest, BuyingWithEnoughGemsFliesTheItemToTheBag) {
    giveItems(kGem, 100);
    ShopLayer* shop = open();
    shop->checkShopTab(ShopTabConsumable);
    tap(tileOf(shop, 4)->getBuyButton());
    runFrames(1);
    // Entry 4 costs 10 gems and gives 3 units, so 100 gems become 90.
    EXPECT_EQ(count(kGem), 90);
    EXPECT_EQ(count(10003), 3);
    EXPECT_EQ(shop->getStoneLabel()->getString(), "90");
    // Slot 1 of the bag belongs to item 10003; slot 0 holds 10001 and slot 2 holds 10005.
    EXPECT_EQ(shop->getBagPanel()->getCountLabel(1)->getString(), "3");
    EXPECT_EQ(events("purchase"), (std::vector<nlohmann::json>{{{"entry", 4}, {"outcome", "succeeded"}}}));
    // The progress layer must be gone once the purchase has been answered.
    EXPECT_EQ(shop->getProgressLayer(), nullptr);

    runFrames(40);  // the flight
    // The sparkle is a child of the bag panel, since the item flies there; a gem pack's sparkle
    // appears on the shop itself.
    EXPECT_NE(childOf<stage::ParticleSystem>(shop->getBagPanel()), nullptr) << "the sparkle at the item's slot";
}

// A failure code and the message the player should see for it.
struct FailureCase {
    const char* name;
    int code;
    const char* message;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

// Takes over the shop fixture with its open() and adds the failure as a parameter.
class ShopFailures : public ShopLayerTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ShopFailures, AFailedPurchaseShowsItsMessageAndChangesNothing) {
    installHost(std::make_unique<DesktopHost>());
    giveItems(kGem, 5);
    ShopLayer* shop = open();
    shop->checkShopTab(ShopTabConsumable);
    // Code 10000 comes about by a real purchase, 5 gems against a price of 10. The other codes are
    // handed straight to the callback. The text "ignored" passed with them must not appear in the
    // box, as the message is chosen by the code.
    if (GetParam().code == 10000) {
        tap(tileOf(shop, 4)->getBuyButton());
    } else {
        shop->onBuyItemFailed(GetParam().code, "ignored");
    }
    runFrames(1);
    EXPECT_EQ(count(kGem), 5);
    EXPECT_EQ(count(10003), 0);
    MessageBoxLayer* box = childOf<MessageBoxLayer>(shop);
    ASSERT_NE(box, nullptr);
    // The box's texts are read after its opening is over.
    runFrames(test::kOpeningFrames);
    EXPECT_EQ(box->getTitleLabel()->getString(), "Purchase failed");
    EXPECT_EQ(box->getMessageLabel()->getString(), GetParam().message);
}

// A positive code other than 10000 reads "Other", while zero and negative codes read "Network".
INSTANTIATE_TEST_SUITE_P(Codes, ShopFailures,
                         ::testing::Values(FailureCase{"TooFewGems", 10000, "Too few gems"},
                                           FailureCase{"HostCode", 3, "Other"}, FailureCase{"NoCode", 0, "Network"},
                                           FailureCase{"NegativeCode", -1, "Network"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShopLayerTest, AGemPackIsBoughtFromTheHostAndFliesToTheGems) {
    installHost(std::make_unique<DesktopHost>());
    ShopLayer* shop = open();
    // Both presses within one frame; the host answers on the next.
    backend.tap(stage::touchCentre(*tileOf(shop, 17)->getBuyButton()));
    // The fixture's tap() would run a frame between the presses, so the backend is used directly.
    // The second press meets a shop that is already busy and is dropped: the 20 gems of entry 17
    // arrive, not the 44 of entry 18 as well.
    backend.tap(stage::touchCentre(*tileOf(shop, 18)->getBuyButton()));
    runFrames(1);
    // After one frame the request is under way: the progress layer is up, the state is busy and no
    // gems have been added yet.
    ASSERT_NE(shop->getProgressLayer(), nullptr);
    EXPECT_EQ(shop->getBuyState(), BaseShopLayer::kStateBusy);
    EXPECT_EQ(count(kGem), 0);
    runFrames(1);
    EXPECT_EQ(count(kGem), 20) << "one purchase";
    EXPECT_EQ(shop->getStoneLabel()->getString(), "20");
    EXPECT_EQ(shop->getProgressLayer(), nullptr);
    EXPECT_EQ(events("purchase"), (std::vector<nlohmann::json>{{{"entry", 17}, {"outcome", "succeeded"}}}));
    runFrames(40);
    // The sparkle belongs to the shop, where the gem count is, and not to the bag panel, which has
    // no slot for gems.
    EXPECT_NE(childOf<stage::ParticleSystem>(shop), nullptr) << "the sparkle at the gem count";
}

TEST_F(ShopLayerTest, TheArrowsScrollAThirdAtATime) {
    ShopLayer* shop = open();
    shop->checkShopTab(ShopTabConsumable);
    // Three rows must be taller than the view, or there would be nothing to scroll.
    ASSERT_GT(shop->getListView()->getInnerContainerSize().height, shop->getListView()->getContentSize().height);
    // Each tap adds 33.3 percent, and the last step is cut short at the end: 99.9 + 33.3 stops at
    // 100.
    for (float expected : {33.3f, 66.6f, 99.9f, 100.0f}) {
        tap("scroll_down");
        // Scrolling is animated, so the position is read once the movement has ended.
        runFrames(40);
        EXPECT_NEAR(shop->getScrollPercent(), expected, 0.01f);
    }
    tap("scroll_up");
    runFrames(40);
    // One step back from the end is 100 - 33.3 = 66.7, not the 66.6 met on the way down.
    EXPECT_NEAR(shop->getScrollPercent(), 66.7f, 0.01f);
}

TEST_F(ShopLayerTest, TheDetailButtonDescribesTheEntry) {
    ShopLayer* shop = open();
    // Entry 18 is on the gem tab, which is the one shown at opening, so no tab is chosen first.
    tap(tileOf(shop, 18)->getDetailButton());
    MessageBoxLayer* box = childOf<MessageBoxLayer>(shop);
    ASSERT_NE(box, nullptr);
    runFrames(test::kOpeningFrames);
    EXPECT_EQ(box->getTitleLabel()->getString(), "中堆宝石");
    EXPECT_EQ(box->getMessageLabel()->getString(), "这里有44个宝石");
    EXPECT_EQ(box->getPicture1View()->getTexture(), "GameImages/items/item_10007.png");
    EXPECT_EQ(box->getPicture2View()->getTexture(), "panelkit/LevelInfoUI/1sdsd11s.png");
    EXPECT_FALSE(box->getCancelButton()->isVisible()) << "a description leaves nothing to cancel";
}

// The catalogue's texts stay as the host sent them; the string table names
// entries by their lucky id in the game's language, and the catalogue's
// text shows only where the table has none.
TEST_F(ShopLayerTest, TilesAndDetailsTakeTheirTextsFromTheStringTableByEntry) {
    // Entry 18 gets texts in the table and entry 19 gets none, so one opening shows both the
    // table's name and the fallback to the catalogue's.
    GameGlobal::stringConstants["shop_entry_name_18"] = "Gem Bag";
    GameGlobal::stringConstants["shop_entry_description_18"] = "44 gems.";
    ShopLayer* shop = open();
    EXPECT_EQ(textsOf(tileOf(shop, 18)).front(), "Gem Bag");
    EXPECT_EQ(textsOf(tileOf(shop, 19)).front(), "大堆宝石") << "no name in the table";
    EXPECT_EQ(AccountManager::sharedInstance()->getShopData()->getLuckyById(18)->name, "中堆宝石")
        << "the catalogue keeps its own text";
    tap(tileOf(shop, 18)->getDetailButton());
    MessageBoxLayer* box = childOf<MessageBoxLayer>(shop);
    ASSERT_NE(box, nullptr);
    runFrames(test::kOpeningFrames);
    EXPECT_EQ(box->getTitleLabel()->getString(), "Gem Bag");
    EXPECT_EQ(box->getMessageLabel()->getString(), "44 gems.");
}

TEST_F(ShopLayerTest, TheCloseButtonRemovesTheScreen) {
    // The reference keeps the shop alive after the close button has taken it off the scene, so
    // that its parent can still be read.
    stage::RefPtr<ShopLayer> shop(open());
    tap("Button_23");
    EXPECT_EQ(shop->getParent(), nullptr);
}

TEST_F(ShopLayerTest, TheBagPanelCountsTheBattleItems) {
    giveItems(10001, 4);
    // A new account may already hold some of this item, so the difference is given, which brings
    // the total to exactly 12.
    giveItems(10005, 12 - count(10005));
    stage::RefPtr<BagPanel> bag(BagPanel::create());
    EXPECT_EQ(bag->getCountLabel(0)->getString(), "4");
    EXPECT_EQ(bag->getCountLabel(1)->getString(), "0");
    EXPECT_EQ(bag->getCountLabel(2)->getString(), "12");
    EXPECT_EQ(bag->getItemIcon(2)->getTextureFile(), "GameImages/items/item_10005.png");
    // Gems have no slot in the bag, and the answer for such an item is the zero position.
    EXPECT_EQ(bag->getItemIconPosition(10007), (stage::Vec2{0, 0}));
    bag->setPosition(320, 900);
    // The answer includes the panel's own position: from (320, 900), the icon of slot 1 lies 27 to
    // the left at the same height.
    EXPECT_EQ(bag->getItemIconPosition(10003), (stage::Vec2{293, 900}));

    giveItems(10003, 7);
    bag->refreshItemCount();
    EXPECT_EQ(bag->getCountLabel(1)->getString(), "7");
    // The digits stay 25 to the right of the icon and 25 below it, also after a refresh.
    EXPECT_EQ(bag->getCountLabel(1)->getPosition(), (bag->getItemIcon(1)->getPosition() + stage::Vec2{25, -25}));

    // An item without a slot shows no effect. This is checked before the slot item, because from
    // then on a particle system is present.
    bag->showAddEffect(10007);
    EXPECT_EQ(childOf<stage::ParticleSystem>(bag.get()), nullptr);
    bag->showAddEffect(10001);
    EXPECT_NE(childOf<stage::ParticleSystem>(bag.get()), nullptr);
}

TEST_F(ShopLayerTest, TheShopClaimsEveryTouchWhileShown) {
    ShopLayer* shop = open();
    // The point is a corner of the screen, to show that the shop takes touches beside its buttons
    // as well, so that nothing beneath it reacts. Once hidden it lets them go.
    stage::Touch touch(0, {5, 5});
    EXPECT_TRUE(shop->onTouchBegan(touch));
    shop->setVisible(false);
    EXPECT_FALSE(shop->onTouchBegan(touch));
}

}  // namespace
}  // namespace zavro
