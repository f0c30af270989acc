// The shop's screens drawn with the built assets, as a player sees them:
// every picture they show exists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/ListView.h"
#include "shop/LoseStrengthHintLayer.h"
#include "shop/PopupShopLayer.h"
#include "shop/ShopFixture.h"
#include "shop/ShopItem.h"
#include "shop/ShopLayer.h"
#include "shop/StrengthHintLayer.h"
#include "shop/UniqueItemPackageLayer.h"
#include "support/NodeBoxes.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

using test::inside;
using test::overlap;
using test::worldBox;

// One screen to draw and the strength the game has when it is made. The case holds a function
// rather than a node because test parameters are built when tests are registered, before SetUp()
// has prepared the assets and the scene.
struct ScreenCase {
    const char* name;
    int strength;
    std::function<stage::Node*()> make;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in place of
    // its raw bytes.
    friend void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }
};

class ShippedAssets : public test::ShopFixture {
protected:
    // The order matters: the base set-up points the asset root at its temporary copy without
    // pictures, and the built assets then replace it. The purge keeps anything cached under the
    // earlier root from being used here.
    void SetUp() override {
        ShopFixture::SetUp();
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        stage::PictureCache::getInstance().purge();
        // The game's own string table, read on first use.
        GameGlobal::stringConstants.clear();
    }
};

// Adds the screen parameter to the shared set-up; the tests further down use ShippedAssets
// directly.
class ShippedScreens : public ShippedAssets, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ShippedScreens, EveryPictureShownIsDrawn) {
    loadCatalogue();
    giveItems(10007, 150);
    GameManager* game = GameManager::sharedManager();
    // minusStrength() takes a difference, so the current strength less the wanted one is removed:
    // from 5 to 3 it takes 2. This comes before make(), because the strength panel picks its
    // layout by the strength.
    game->minusStrength(game->getStrength() - GetParam().strength);
    scene->addChild(GetParam().make());
    // Sixty frames are one second at the fixture's frame time, past the 40 frames that the
    // openings may take.
    runFrames(60);
    stage::OffscreenTarget target;
    target.drawScene(*scene);
    // Drawing comes first, so that pictures asked for while rendering count too. Comparing with an
    // empty list, rather than testing for emptiness, makes a failure print the missing paths.
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShippedScreens,
    ::testing::Values(ScreenCase{"ShopGems", 5, [] { return ShopLayer::create(); }},
                      ScreenCase{"ShopItems", 5,
                                 [] {
                                     // The shop opens on the gem tab, so the items tab is chosen
                                     // before the screen is handed over.
                                     ShopLayer* shop = ShopLayer::create();
                                     shop->checkShopTab(ShopTabConsumable);
                                     return shop;
                                 }},
                      ScreenCase{"PopupShop", 5, [] { return PopupShopLayer::create(10003); }},
                      ScreenCase{"UniquePackage", 5, [] { return UniqueItemPackageLayer::create(); }},
                      ScreenCase{"StrengthFull", 5, [] { return StrengthHintLayer::create(false); }},
                      ScreenCase{"StrengthLacked", 3, [] { return StrengthHintLayer::create(false); }},
                      ScreenCase{"StrengthEmpty", 0, [] { return StrengthHintLayer::create(false); }},
                      ScreenCase{"LoseStrength", 5,
                                 [] { return LoseStrengthHintLayer::create(true, LoseStrengthHintRestart); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Works on UTF-8 bytes, not on characters. A no-break space is the pair c2 a0, so those two values
// pass; 解 is e8 a7 a3 and fails at its first byte. An empty text passes as well, which is why
// callers that need a text test for emptiness separately.
bool plainLatin(const std::string& text) {
    for (unsigned char c : text) {
        if (c >= 0x80 && c != 0xc2 && c != 0xa0) return false;  // a no-break space is fine
    }
    return true;
}

// Collects tiles row by row, in the order of the list's children. Switching tabs changes what the
// list holds, so the tests call this again after checkShopTab().
std::vector<ShopItem*> tilesOf(ShopLayer* shop) {
    std::vector<ShopItem*> tiles;
    for (stage::ui::Widget* row : shop->getListView()->getItems()) {
        for (stage::Node* child : row->getChildren()) {
            if (auto* tile = dynamic_cast<ShopItem*>(child)) tiles.push_back(tile);
        }
    }
    return tiles;
}

// Looks at direct children and gives the first match or null; a widget nested deeper is not found.
stage::Node* named(stage::Node* parent, const std::string& name) {
    for (stage::Node* child : parent->getChildren()) {
        if (child->getName() == name) return child;
    }
    return nullptr;
}

// In the English game every tile, pop-up and detail box names its entry in
// English, from the string table, though the catalogue's own names are
// Chinese.
TEST_F(ShippedAssets, TheShopsTextsAreInTheGamesLanguage) {
    loadCatalogue();
    ShopLayer* shop = ShopLayer::create();
    scene->addChild(shop);
    runFrames(2);
    // The items tab comes last on purpose: the tile tapped after the loop is the first one on that
    // tab, and the title "Power Shell" expected below belongs to it.
    for (ShopTab tab : {ShopTabExchange, ShopTabConsumable}) {
        shop->checkShopTab(tab);
        for (ShopItem* tile : tilesOf(shop)) {
            auto* name = dynamic_cast<stage::ui::Label*>(named(tile, "name"));
            ASSERT_NE(name, nullptr);
            EXPECT_FALSE(name->getString().empty()) << tile->getLuckyId();
            EXPECT_TRUE(plainLatin(name->getString())) << tile->getLuckyId() << ": " << name->getString();
        }
    }
    tap(tilesOf(shop).front()->getDetailButton());
    // The box is looked for among the shop's children, since the shop puts the description on
    // itself and not on the scene.
    runFrames(test::kOpeningFrames);
    MessageBoxLayer* detail = nullptr;
    for (stage::Node* child : shop->getChildren()) {
        if (auto* box = dynamic_cast<MessageBoxLayer*>(child)) detail = box;
    }
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getTitleLabel()->getString(), "Power Shell");
    EXPECT_TRUE(plainLatin(detail->getMessageLabel()->getString())) << detail->getMessageLabel()->getString();

    PopupShopLayer* popup = PopupShopLayer::create(10005);
    scene->addChild(popup);
    runFrames(test::kOpeningFrames);
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Buy Machine Gun");
    EXPECT_TRUE(plainLatin(popup->getTextLabel()->getString())) << popup->getTextLabel()->getString();
}

// The elder in the corner leaves every visible tile's buy and detail buttons
// free; a tile's name stays on the tile, clear of its detail button; a price
// in gems shows the gem right after its digits.
TEST_F(ShippedAssets, TheShopsTilesShowTheirButtonsNamesAndPricesWhole) {
    loadCatalogue();
    ShopLayer* shop = ShopLayer::create();
    scene->addChild(shop);
    runFrames(2);
    stage::Node* npc = named(shop, "npc");
    ASSERT_NE(npc, nullptr);
    // The list's own box is taken once, because switching tabs changes its content and not its
    // place.
    const stage::Rect list = worldBox(*shop->getListView());
    for (ShopTab tab : {ShopTabExchange, ShopTabConsumable}) {
        shop->checkShopTab(tab);
        for (ShopItem* tile : tilesOf(shop)) {
            // Adds the lucky id to the message of whatever fails inside the loop body.
            SCOPED_TRACE(tile->getLuckyId());
            const stage::Rect box = worldBox(*tile);
            if (!inside(box, list)) continue;  // scrolled out of view
            // The casts give both buttons one common type, which the braced list needs to deduce
            // its element type.
            for (stage::Node* button : {static_cast<stage::Node*>(tile->getBuyButton()),
                                        static_cast<stage::Node*>(tile->getDetailButton())}) {
                EXPECT_FALSE(overlap(worldBox(*npc), worldBox(*button))) << "the elder covers " << button->getName();
            }
            const stage::Node* name = named(tile, "name");
            ASSERT_NE(name, nullptr);
            const stage::Rect nameBox = worldBox(*name);
            EXPECT_TRUE(inside(nameBox, box)) << "the name runs off the tile";
            EXPECT_FALSE(overlap(nameBox, worldBox(*tile->getDetailButton()))) << "the name runs under the button";
            const stage::Node* gem = named(tile, "price_gem");
            // Entries on the gem tab are sold for money, so a gem beside their price would be
            // wrong. The check does not end the test, hence the null test after it before the gem
            // is used.
            EXPECT_EQ(gem != nullptr, tab == ShopTabConsumable) << "a gem beside gem prices only";
            if (!gem) continue;
            // The gem and the price are both children of the tile, so their local boxes share one
            // coordinate system and can be compared without going through world space.
            EXPECT_GT(gem->getBoundingBox().minX(), named(tile, "price")->getBoundingBox().maxX());
            EXPECT_TRUE(inside(worldBox(*gem), box));
        }
    }
}

// The items tab's red shell stands left of the word ITEMS, whose letters
// (white when chosen, pale grey when not) begin after it, so the icon
// covers no letter.
TEST_F(ShippedAssets, TheItemsTabsIconStandsClearOfItsWord) {
    // A tab picture and the test that tells a pixel of its word by colour, since the letters
    // differ between the chosen and the unchosen picture.
    struct TabCase {
        const char* picture;
        std::function<bool(int r, int g, int b)> letter;
    };
    const TabCase cases[] = {
        {"GameImages/shop/ui/1_tab_enable.png", [](int r, int g, int b) { return std::min({r, g, b}) > 240; }},
        {"GameImages/shop/ui/1_tab_disable.png",
         [](int r, int g, int b) {
             // Each channel may stray by less than 12 from the grey (184, 188, 216), so red is
             // accepted from 173 to 195. That takes in slight shading but not the white of the
             // chosen tab.
             return std::abs(r - 184) < 12 && std::abs(g - 188) < 12 && std::abs(b - 216) < 12;
         }},
    };
    for (const TabCase& c : cases) {
        SCOPED_TRACE(c.picture);
        std::shared_ptr<const stage::PicturePixels> tab = stage::PictureCache::getInstance().pixels(c.picture);
        ASSERT_NE(tab, nullptr);
        // Both start outside the picture's columns, so the first match replaces them. An iconRight
        // still at -1 afterwards means that no red pixel was found.
        int iconRight = -1;
        int wordLeft = tab->width;
        for (int y = 0; y < tab->height; ++y) {
            for (int x = 0; x < tab->width; ++x) {
                // Pixels lie row by row, four bytes each: in a tab 100 wide, x = 3 and y = 2 give
                // (2 * 100 + 3) * 4 = 812.
                const std::uint8_t* p = &tab->rgba[static_cast<std::size_t>((y * tab->width + x) * 4)];
                // The fourth byte is alpha; soft, half-transparent edges would blur where the icon
                // ends and the word begins.
                if (p[3] < 200) continue;
                // Strong red with weak green and blue marks the shell. It is sought over the full
                // height, so its widest point counts.
                if (p[0] > 180 && p[1] < 120 && p[2] < 120) iconRight = std::max(iconRight, x);
                // The word's middle band, below the tab's gloss.
                if (y > tab->height * 2 / 5 && y < tab->height * 2 / 3 && c.letter(p[0], p[1], p[2])) {
                    wordLeft = std::min(wordLeft, x);
                }
            }
        }
        EXPECT_GE(iconRight, 0) << "the shell is drawn";
        EXPECT_LT(iconRight, wordLeft);
    }
}

}  // namespace
}  // namespace zavro
