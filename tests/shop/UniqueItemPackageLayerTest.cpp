/*
 * Checks what the package panel does with a purchase, from the press of Button_3 to the recorded
 * event. A test installs a host that stays silent or the desktop one, or leaves none; then it adds
 * the panel to the scene, presses and lets frames run. What the player got is read from the bag
 * counts, the panel's parent and the message box found among the scene's children. The host must
 * be in place before the press, since the press is what places the order.
 */
#include "shop/UniqueItemPackageLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/base/RefPtr.h"
#include "engine/driver/NodeLookup.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "host/desktop/DesktopHost.h"
#include "services/HostBridge.h"
#include "services/ZavroCallNative.h"
#include "shop/ShopFixture.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

// A store that takes the orders and answers when the test says.
struct WaitingHost : Host {
    // Refers to the fixture's vector instead of owning one, because the test hands the host over
    // in a unique_ptr and still has to read the orders. The vector must outlive the host.
    explicit WaitingHost(std::vector<int>& orders) : orders(orders) {}
    bool weiboLogout() override { return true; }
    int getUTF8Stringlength(const std::string&) override { return 0; }
    bool getUTF8Substring(const std::string&, int, int, std::string&) override { return false; }
    // True means the order was taken. The request id is kept so that a test can answer that very
    // order later.
    bool buyItems(const std::string&, int, const std::string&, int requestId) override {
        orders.push_back(requestId);
        return true;
    }
    std::vector<int>& orders;
};

class UniqueItemPackageLayerTest : public test::ShopFixture {
protected:
    // The catalogue has to be loaded before the panel is made, or there is no price label. Tests
    // that look at the panel after it has left the scene hold the result in a RefPtr.
    UniqueItemPackageLayer* open() {
        loadCatalogue();
        UniqueItemPackageLayer* panel = UniqueItemPackageLayer::create();
        scene->addChild(panel);
        runFrames(test::kOpeningFrames);
        return panel;
    }
    // Looks at direct children only and gives the first box, or null when there is none.
    MessageBoxLayer* boxOnScene() const {
        for (stage::Node* child : scene->getChildren()) {
            if (auto* box = dynamic_cast<MessageBoxLayer*>(child)) return box;
        }
        return nullptr;
    }
    std::vector<int> orders;
};

TEST_F(UniqueItemPackageLayerTest, TwoPressesOfBuySendOnePurchase) {
    installHost(std::make_unique<WaitingHost>(orders));
    UniqueItemPackageLayer* panel = open();
    press("Button_3");
    // The first order is still unanswered here, so this press must not reach the host.
    press("Button_3");
    EXPECT_EQ(orders.size(), 1u);
    EXPECT_EQ(panel->getLuckyId(), UniqueItemPackageLayer::kPackageLuckyId);
}

TEST_F(UniqueItemPackageLayerTest, ThePackageBoughtFromTheHostIsAnnouncedAndThePanelGoes) {
    installHost(std::make_unique<DesktopHost>());
    stage::RefPtr<UniqueItemPackageLayer> panel(open());
    // Guns are compared with the count from before, while the other two items are expected to
    // start from zero.
    const std::int64_t guns = count(10005);
    press("Button_3");
    runFrames(2);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(count(10001), 10);
    EXPECT_EQ(count(10003), 10);
    EXPECT_EQ(count(10005), guns + 10);
    MessageBoxLayer* box = boxOnScene();
    ASSERT_NE(box, nullptr);
    runFrames(test::kOpeningFrames);
    EXPECT_EQ(box->getTitleLabel()->getString(), "Bought");
    EXPECT_EQ(events("purchase"), (std::vector<nlohmann::json>{{{"entry", 30}, {"outcome", "succeeded"}}}));
}

// The panel says what the package costs; the box after a purchase says what
// went into the bag, with OK alone, as nothing is left to decide.
TEST_F(UniqueItemPackageLayerTest, ThePriceIsShownAndTheBoxAfterThePurchaseSaysWhatWasBought) {
    // Set before the panel opens, so the expected texts are made of known words.
    GameGlobal::stringConstants["popup_shop_price_prefix"] = "Price: ";
    GameGlobal::stringConstants["shop_buy_item_success_message"] = "In your bag: ";
    GameGlobal::stringConstants["item_name_10001"] = "Aim Line";
    GameGlobal::stringConstants["item_name_10005"] = "Machine Gun";
    installHost(std::make_unique<DesktopHost>());
    UniqueItemPackageLayer* panel = open();
    ASSERT_NE(panel->getPriceLabel(), nullptr);
    EXPECT_EQ(panel->getPriceLabel()->getString(), "Price: 60.00");
    press("Button_3");
    runFrames(2);
    MessageBoxLayer* box = boxOnScene();
    ASSERT_NE(box, nullptr);
    runFrames(test::kOpeningFrames);
    // Item 10003 has no name in the table: its count stands alone.
    EXPECT_EQ(box->getMessageLabel()->getString(),
              "In your bag: Aim Line\u00a0x10, x10 and Machine Gun\u00a0x10");
    EXPECT_FALSE(box->getCancelButton()->isVisible());
    EXPECT_FALSE(canTap("Button_5"));
    EXPECT_FLOAT_EQ(box->getConfirmButton()->getPosition().x,
                    box->getConfirmButton()->getParent()->getContentSize().width / 2);
    tap("Button_13");
    EXPECT_EQ(boxOnScene(), nullptr);
}

// Does not use open(), which would load the catalogue. Callers must expect a null label, not an
// empty one.
TEST_F(UniqueItemPackageLayerTest, WithoutThePackageInTheCatalogueNoPriceIsShown) {
    UniqueItemPackageLayer* panel = UniqueItemPackageLayer::create();
    scene->addChild(panel);
    runFrames(test::kOpeningFrames);
    EXPECT_EQ(panel->getPriceLabel(), nullptr);
}

TEST_F(UniqueItemPackageLayerTest, AFailedPurchaseShowsNothingAndLeavesThePanelOpen) {
    installHost(std::make_unique<WaitingHost>(orders));
    UniqueItemPackageLayer* panel = open();
    press("Button_3");
    ASSERT_EQ(orders.size(), 1u);
    // The answer names its order by request id, and its code 3 comes back in the event.
    callnative::onHttpFailed("BUY_ITEM_FAILED_NOTIFICATION", "declined", 3, orders[0]);
    runFrames(2);
    EXPECT_EQ(panel->getParent(), scene);
    EXPECT_EQ(boxOnScene(), nullptr);
    EXPECT_EQ(events("purchase"),
              (std::vector<nlohmann::json>{{{"entry", 30}, {"outcome", "failed"}, {"code", 3}}}));
    // An answered failure must lift the block that swallows a second press while an order is
    // pending.
    press("Button_3");
    EXPECT_EQ(orders.size(), 2u) << "the panel can be asked again";
}

TEST_F(UniqueItemPackageLayerTest, TheCloseButtonActsOnTheFingerGoingDown) {
    stage::RefPtr<UniqueItemPackageLayer> panel(open());
    // Only the touch's beginning is sent, so a button that waited for the release would leave the
    // panel on the scene.
    backend.touchBegan(0, stage::touchCentre(*panel->getCloseButton()));
    runFrames(1);
    EXPECT_EQ(panel->getParent(), nullptr);
    // Ends touch 0, so that no finger stays down after the test.
    backend.touchEnded(0, {0, 0});
}

TEST_F(UniqueItemPackageLayerTest, WithoutAHostThePurchaseIsRefusedAtOnce) {
    UniqueItemPackageLayer* panel = open();
    press("Button_3");
    EXPECT_EQ(panel->getParent(), scene);
    // An order nobody takes is "refused" with code 0, unlike "failed", which follows an order that
    // was taken. No frames run in between.
    EXPECT_EQ(events("purchase"),
              (std::vector<nlohmann::json>{{{"entry", 30}, {"outcome", "refused"}, {"code", 0}}}));
}

}  // namespace
}  // namespace zavro
