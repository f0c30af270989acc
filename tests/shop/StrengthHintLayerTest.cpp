/*
 * Checks the panel that tells the player about strength and sells a refill. Its look follows the
 * game's strength: a full layout at 5, a lacking one below, and extra nodes with a buying button
 * at 0. The panel takes the gems but leaves adding strength and closing to its observer, whose
 * part StrengthScreen plays here. Strength changes then come back to the panel, which switches its
 * layout in turn. The longer tests follow a failed refill through the message box to the shop and
 * back.
 */
#include "shop/StrengthHintLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "engine/base/RefPtr.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/UIHelper.h"
#include "host/desktop/DesktopHost.h"
#include "services/AccountManager.h"
#include "services/HostBridge.h"
#include "shop/ShopFixture.h"
#include "shop/ShopItem.h"
#include "shop/ShopLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

constexpr std::int64_t kGem = 10007;
constexpr std::int64_t kRefillPrice = 20;  // entry 24 of the built-in catalogue

// What the battle layer and the scenes do with the panel's answers.
struct StrengthScreen : StrengthHintLayerObserver {
    void onStrengthHintLayerClosed() override { heard.push_back("closed"); }
    // The panel just reports a paid refill, and the strength is added here. From 0 the 5 points
    // fill it up, which in turn switches the panel to its full layout.
    void onStrengthHintLayerPurchaseSelected() override {
        heard.push_back("purchase");
        GameManager::sharedManager()->addStrength(5);
    }
    std::vector<std::string> heard;
};

class StrengthHintLayerTest : public test::ShopFixture {
protected:
    // Opens the panel at the strength given, with its opening over.
    StrengthHintLayer* open(int strength) {
        GameManager* game = GameManager::sharedManager();
        // Strength is lowered by the difference, so 5 to 3 takes 2 away. It is set before the
        // panel is created, because the opening layout is chosen by it.
        game->minusStrength(game->getStrength() - strength);
        StrengthHintLayer* panel = StrengthHintLayer::create(false);
        // Registered before the first tap; a panel without an observer removes itself on closing
        // instead of reporting.
        panel->registerObserver(&screen);
        scene->addChild(panel);
        runFrames(test::kOpeningFrames);
        return panel;
    }
    // A node that is absent and one that is hidden both give false, so this answers whether the
    // player sees it.
    bool emptyNodeShown(StrengthHintLayer* panel, const char* name) {
        stage::ui::Widget* node = stage::ui::UIHelper::seekWidgetByName(panel->getLayout(), name);
        return node && node->isVisible();
    }
    StrengthScreen screen;
};

// What the panel should show at a strength: the full layout or the lacking one, the extra nodes
// for an empty store, and whether the purchase button buys or just closes.
struct OpeningCase {
    int strength;
    bool full;
    bool emptyNodes;
    bool buys;
    friend void PrintTo(const OpeningCase& c, std::ostream* os) { *os << "strength " << c.strength; }
};

class StrengthHintOpening : public StrengthHintLayerTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(StrengthHintOpening, TheLayoutFollowsTheStrength) {
    const OpeningCase& c = GetParam();
    StrengthHintLayer* panel = open(c.strength);
    EXPECT_EQ(panel->isShowingFullLayout(), c.full);
    EXPECT_EQ(panel->areEmptyNodesShown(), c.emptyNodes);
    // The checks that follow concern the lacking layout.
    if (c.full) return;
    for (const char* node : {"Image_4", "Image_6", "Image_10"}) EXPECT_EQ(emptyNodeShown(panel, node), c.emptyNodes);
    EXPECT_EQ(panel->doesPurchaseButtonBuy(), c.buys);
    ASSERT_NE(panel->getPurchaseButton(), nullptr);
    // The button's picture has to match what it does, since a press at 0 spends gems and a press
    // above 0 merely closes.
    EXPECT_EQ(panel->getPurchaseButton()->getTextureNormal(),
              c.buys ? "panelkit/StrengthHintUI/Lacked/NewUitili_1/tilixitong/0 (11).png"
                     : "panelkit/Dialog/MessageBox/dianying/0 (14).png");
    EXPECT_EQ(panel->getPurchaseButton()->getTitleText(), "") << "both pictures carry their word";
}

TEST_P(StrengthHintOpening, WhatLiesBelowIsDimmed) {
    stage::ColorLayer* below = stage::ColorLayer::create({255, 255, 255, 255});
    // The order of -1 puts the white layer under the panel, although the panel is added later.
    // White makes the dimming easy to measure: 255 has to fall to between 61 and 159.
    scene->addChild(below, -1);
    open(GetParam().strength);
    stage::OffscreenTarget target;
    target.drawScene(*scene);
    // A corner beside the card, where only what lies below shows.
    const stage::Color4B corner = target.pixelAtDesign({8, 8});
    EXPECT_LT(corner.r, 160);
    EXPECT_GT(corner.r, 60) << "dimmed, not hidden";
}

// The three strengths stand for full, partly used and empty, and the button buys just in the last
// case.
INSTANTIATE_TEST_SUITE_P(Strengths, StrengthHintOpening,
                         ::testing::Values(OpeningCase{5, true, false, false}, OpeningCase{3, false, false, false},
                                           OpeningCase{0, false, true, true}),
                         [](const auto& info) { return "strength" + std::to_string(info.param.strength); });

TEST_F(StrengthHintLayerTest, RisingStrengthHidesTheEmptyNodesThenShowsTheFullLayout) {
    StrengthHintLayer* panel = open(0);
    // No frames run in this test, so the panel has to follow a strength change at once and not at
    // its next update.
    GameManager::sharedManager()->addStrength(1);
    EXPECT_FALSE(panel->areEmptyNodesShown());
    EXPECT_FALSE(emptyNodeShown(panel, "Image_4"));
    EXPECT_FALSE(panel->doesPurchaseButtonBuy());
    GameManager::sharedManager()->addStrength(4);
    EXPECT_TRUE(panel->isShowingFullLayout());
    // Falling from 5 to 4 brings the lacking layout back, but the extra nodes belong to strength 0
    // and must stay hidden.
    GameManager::sharedManager()->minusStrength(1);
    EXPECT_FALSE(panel->isShowingFullLayout());
    EXPECT_FALSE(panel->areEmptyNodesShown());
}

TEST_F(StrengthHintLayerTest, TheCountdownShowsTheTimeToTheNextPoint) {
    StrengthHintLayer* panel = open(4);
    // A point takes 30 minutes: 1800 - 75 = 1725 seconds, which is 28:45. Moving the clock changes
    // nothing on screen until a tick reads it, and 61 frames are just over one second, enough for
    // a tick.
    now += 75;
    runFrames(61);  // the strength counter ticks once a second
    EXPECT_EQ(panel->getCountdownLabel()->getString(), "28:45");
    EXPECT_TRUE(panel->getCountdownLabel()->isVisible());
    // The remaining 1725 seconds complete the half hour, so the fifth point is due at the next
    // tick.
    now += 28 * 60 + 45;
    runFrames(61);
    EXPECT_EQ(GameManager::sharedManager()->getStrength(), 5);
    EXPECT_TRUE(panel->isShowingFullLayout());
    EXPECT_FALSE(panel->getCountdownLabel()->isVisible()) << "full strength stops the countdown";
}

TEST_F(StrengthHintLayerTest, TheCountdownIsEmptyForANegativeTime) {
    stage::RefPtr<StrengthHintLayer> panel(StrengthHintLayer::create(false));
    panel->onUpdatingTime(0, 125);
    // 125 seconds are 2 * 60 + 5, and both parts are padded to two digits.
    EXPECT_EQ(panel->getCountdownLabel()->getString(), "02:05");
    panel->onUpdatingTime(0, -1);
    EXPECT_EQ(panel->getCountdownLabel()->getString(), "");
}

TEST_F(StrengthHintLayerTest, ARefillWithEnoughGemsIsPaidAndTheObserverAddsTheStrength) {
    loadCatalogue();
    giveItems(kGem, 30);
    StrengthHintLayer* panel = open(0);
    tap("Button_8");
    runFrames(1);
    EXPECT_EQ(screen.heard, std::vector<std::string>{"purchase"});
    // The price is taken once: 30 - 20 leaves 10 gems.
    EXPECT_EQ(count(kGem), 30 - kRefillPrice);
    EXPECT_EQ(GameManager::sharedManager()->getStrength(), 5);
    EXPECT_TRUE(panel->isShowingFullLayout());
    EXPECT_EQ(panel->getProgressLayer(), nullptr);
    EXPECT_EQ(events("purchase"), (std::vector<nlohmann::json>{{{"entry", 24}, {"outcome", "succeeded"}}}));
}

TEST_F(StrengthHintLayerTest, WithoutACatalogueTheRefillLoadsTheBuiltInOneFirst) {
    giveItems(kGem, 20);
    open(0);
    // Opening the panel does not load a catalogue; the tap on the refill does. Without this check
    // the test could pass with a catalogue that was already there.
    ASSERT_EQ(AccountManager::sharedInstance()->getShopData(), nullptr);
    tap("Button_8");
    // Two frames are given here, where the test with a loaded catalogue runs one after the tap.
    runFrames(2);
    EXPECT_EQ(screen.heard, std::vector<std::string>{"purchase"});
    EXPECT_EQ(count(kGem), 0);
}

TEST_F(StrengthHintLayerTest, TooFewGemsOffersTheShopAndLeavesTheStrength) {
    loadCatalogue();
    giveItems(kGem, 5);
    StrengthHintLayer* panel = open(0);
    tap("Button_8");
    runFrames(1);
    EXPECT_TRUE(screen.heard.empty());
    EXPECT_EQ(GameManager::sharedManager()->getStrength(), 0);
    EXPECT_EQ(count(kGem), 5);
    ASSERT_EQ(events("purchase").size(), 1u);
    // The same code 10000 makes the shop screen show "Too few gems".
    EXPECT_EQ(events("purchase")[0]["code"], 10000);

    MessageBoxLayer* box = nullptr;
    for (stage::Node* child : panel->getChildren()) {
        if (auto* found = dynamic_cast<MessageBoxLayer*>(child)) box = found;
    }
    ASSERT_NE(box, nullptr);
    runFrames(test::kOpeningFrames);
    EXPECT_EQ(box->getMessageLabel()->getString(), "Too few gems");
    tap(box->getConfirmButton());
    bool shopShown = false;
    // The shop opens on the scene, beside the panel, whereas the message box is a child of the
    // panel.
    for (stage::Node* child : scene->getChildren()) shopShown |= dynamic_cast<ShopLayer*>(child) != nullptr;
    EXPECT_TRUE(shopShown);
}

// The way a player out of lives and gems gets both: the refill fails, the
// message leads to the shop, a gem pack comes from the host, and the
// refill then goes through.
TEST_F(StrengthHintLayerTest, FromTooFewGemsThroughTheShopToARefill) {
    // The gem pack needs a host to sell it, while the refill is paid from the account.
    installHost(std::make_unique<DesktopHost>());
    loadCatalogue();
    giveItems(kGem, 5);
    StrengthHintLayer* panel = open(0);
    tap("Button_8");
    runFrames(test::kOpeningFrames);
    tap("Button_13");  // the message box's confirm: to the shop
    ShopLayer* shop = nullptr;
    for (stage::Node* child : scene->getChildren()) {
        if (auto* found = dynamic_cast<ShopLayer*>(child)) shop = found;
    }
    ASSERT_NE(shop, nullptr);
    const stage::RefPtr<ShopLayer> keepShop(shop);  // looked at after it closed
    runFrames(2);
    auto* smallPack = dynamic_cast<ShopItem*>(shop->getListView()->getItem(0)->getChildByTag(0));
    ASSERT_NE(smallPack, nullptr);
    // Fixes which pack is bought, as the sums below rest on the 20 gems of entry 17.
    ASSERT_EQ(smallPack->getLuckyId(), 17);
    tap(smallPack->getBuyButton());  // 20 gems
    // The host answers a frame after the request, so the gems are counted after two frames.
    runFrames(2);
    // The failed refill took nothing: 5 + 20 = 25.
    EXPECT_EQ(count(kGem), 25);
    tap("Button_23");
    EXPECT_EQ(shop->getParent(), nullptr);

    // The panel has waited under the shop, so its button can be tapped again once the shop is
    // closed. This time 25 gems cover the price of 20, and 5 remain.
    tap("Button_8");
    runFrames(1);
    EXPECT_EQ(screen.heard, std::vector<std::string>{"purchase"});
    EXPECT_EQ(count(kGem), 5);
    EXPECT_TRUE(panel->isShowingFullLayout());
    std::vector<std::string> outcomes;
    for (const nlohmann::json& purchase : events("purchase")) {
        // dump() turns the entry number into text, so each purchase becomes one short line such as
        // "24 failed", and the list shows the order too.
        outcomes.push_back(purchase["entry"].dump() + " " + purchase["outcome"].get<std::string>());
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"24 failed", "17 succeeded", "24 succeeded"}));
}

TEST_F(StrengthHintLayerTest, TheCloseButtonsTellTheObserver) {
    open(5);
    tap("Button_6");
    // With an observer the panel reports the closing but stays on the scene, which is why a second
    // close button can still be tapped.
    tap("Button_9");
    EXPECT_EQ(screen.heard, (std::vector<std::string>{"closed", "closed"}));
}

TEST_F(StrengthHintLayerTest, AboveZeroThePurchaseButtonOnlyCloses) {
    loadCatalogue();
    // Thirty gems would cover the price of 20, so the unchanged count shows that the button did
    // not try to buy.
    giveItems(kGem, 30);
    open(2);
    tap("Button_8");
    runFrames(1);
    EXPECT_EQ(screen.heard, std::vector<std::string>{"closed"});
    EXPECT_EQ(count(kGem), 30);
}

TEST_F(StrengthHintLayerTest, WithoutObserverClosingRemovesThePanel) {
    // No observer is registered, so the panel has to take itself off the scene. The reference
    // keeps it alive for the check afterwards.
    stage::RefPtr<StrengthHintLayer> panel(StrengthHintLayer::create(false));
    scene->addChild(panel.get());
    runFrames(test::kOpeningFrames);
    tap("Button_9");
    EXPECT_EQ(panel->getParent(), nullptr);
}

}  // namespace
}  // namespace zavro
