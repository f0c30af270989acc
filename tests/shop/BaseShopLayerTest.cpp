/*
 * Runs the shop layer through loading a catalogue and buying from it, with a recording subclass
 * that notes each callback as text. Purchases take one of two paths: entry 13 is paid in gems and
 * settled inside buyLucky, while entries 17 and 19 go to the host and stay busy until an answer
 * with the matching request id arrives. On both paths the callback waits for the next frame, so
 * the tests check the bag before running frames and the callbacks after. The fake host only
 * collects request ids, and the test sends the answers itself.
 */
#include "shop/BaseShopLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "engine/scene/Scene.h"
#include "services/AccountManager.h"
#include "services/HostBridge.h"
#include "services/NotificationNames.h"
#include "services/ZavroCallNative.h"
#include "shop/ShopFixture.h"

namespace zavro {
namespace {

// The item that pays for entry 13, which costs ten of them.
constexpr std::int64_t kGem = 10007;

// A screen that buys and writes down what it hears, frame by frame.
class BuyingLayer : public BaseShopLayer {
public:
    static BuyingLayer* create() { return stage::createAutoreleased<BuyingLayer>(); }
    void onLoadingShop() override { heard.push_back("loading"); }
    void onLoadingShopSucceed(const ShopData* shop) override {
        // A null catalogue gets its own text, so a report without data shows up as a failed
        // comparison instead of a crash.
        heard.push_back(shop ? "loaded " + std::to_string(shop->size()) : "loaded none");
    }
    void onLoadingShopFailed(int code, const std::string& message) override {
        heard.push_back("load failed " + std::to_string(code) + " " + message);
    }
    void onBuyItemSucceed(int luckyId) override { heard.push_back("bought " + std::to_string(luckyId)); }
    void onBuyItemFailed(int code, const std::string& message) override {
        // The quotes make an empty message visible in the comparison, as in "buy failed 0 ''".
        heard.push_back("buy failed " + std::to_string(code) + " '" + message + "'");
    }
    std::vector<std::string> heard;
};

// Accepts every order and never answers, which leaves the purchase pending for as long as a test
// needs. The book itself is handed over to installHost, so the ids go by reference into a vector
// that the fixture can still read.
struct OrderBook : Host {
    explicit OrderBook(std::vector<int>& orders) : orders(orders) {}
    bool weiboLogout() override { return true; }
    int getUTF8Stringlength(const std::string&) override { return 0; }
    bool getUTF8Substring(const std::string&, int, int, std::string&) override { return false; }
    bool buyItems(const std::string&, int, const std::string&, int requestId) override {
        orders.push_back(requestId);
        // True means only that the order was taken; the outcome comes later through callnative.
        return true;
    }
    std::vector<int>& orders;
};

class BaseShopLayerTest : public test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        layer = BuyingLayer::create();
        scene->addChild(layer);
    }
    BuyingLayer* layer = nullptr;
    std::vector<int> orders;
};

TEST_F(BaseShopLayerTest, LoadingWithoutACatalogueTakesTheBuiltInOneAndReportsItNextFrame) {
    layer->loadShop();
    EXPECT_EQ(layer->heard, std::vector<std::string>{"loading"});
    // The account holds the catalogue as soon as loadShop returns; only the report to the layer is
    // put off.
    ASSERT_NE(AccountManager::sharedInstance()->getShopData(), nullptr);
    runFrames(1);
    EXPECT_EQ(layer->heard, (std::vector<std::string>{"loading", "loaded 24"}));
    layer->loadShop();
    runFrames(1);
    EXPECT_EQ(layer->heard.back(), "loaded 24") << "a held catalogue is reported without loading";
    // Three entries are "loading", "loaded 24" and "loaded 24": the second call adds no "loading"
    // of its own.
    EXPECT_EQ(layer->heard.size(), 3u);
}

TEST_F(BaseShopLayerTest, GemsAreSettledAtOnceAndReportedOnTheNextFrame) {
    loadCatalogue();
    giveItems(kGem, 12);
    layer->buyLucky(13);
    // Twelve gems less the price of ten leave two, and the three of item 10001 are in the bag
    // before any frame has run.
    EXPECT_EQ(count(kGem), 2);
    EXPECT_EQ(count(10001), 3);
    EXPECT_TRUE(layer->heard.empty());
    runFrames(1);
    EXPECT_EQ(layer->heard, std::vector<std::string>{"bought 13"});
    EXPECT_EQ(events("purchase"), (std::vector<nlohmann::json>{{{"entry", 13}, {"outcome", "succeeded"}}}));
}

TEST_F(BaseShopLayerTest, TooFewGemsChangeNothingAndReportTheCode) {
    loadCatalogue();
    // One gem short of the price, the nearest amount that must still be turned down.
    giveItems(kGem, 9);
    layer->buyLucky(13);
    runFrames(1);
    EXPECT_EQ(layer->heard, std::vector<std::string>{"buy failed 10000 'Too few gems'"});
    EXPECT_EQ(count(kGem), 9);
    EXPECT_EQ(count(10001), 0);
    // The event carries the same code as the callback, and one failed purchase leaves one event.
    EXPECT_EQ(events("purchase"),
              (std::vector<nlohmann::json>{{{"entry", 13}, {"outcome", "failed"}, {"code", 10000}}}));
}

TEST_F(BaseShopLayerTest, AHostPaidEntryWaitsForTheHostsAnswer) {
    installHost(std::make_unique<OrderBook>(orders));
    loadCatalogue();
    layer->buyLucky(17);
    ASSERT_EQ(orders.size(), 1u);
    // Without an answer, passing frames must neither report the purchase nor free the layer for
    // another.
    runFrames(3);
    EXPECT_TRUE(layer->heard.empty());
    EXPECT_EQ(layer->getBuyState(), BaseShopLayer::kStateBusy);
    layer->buyLucky(18);
    EXPECT_EQ(orders.size(), 1u) << "one purchase at a time";

    // The answer has to carry the id the host was given, since that is how the layer knows it as
    // its own. The gems arrive with this call, and the frame after it only reports them.
    callnative::onBuyItemsSucceed(true, 17, orders[0]);
    EXPECT_EQ(count(kGem), 20);
    runFrames(1);
    EXPECT_EQ(layer->heard, std::vector<std::string>{"bought 17"});
    // The ignored attempt at entry 18 leaves no event.
    EXPECT_EQ(events("purchase").size(), 1u);
}

TEST_F(BaseShopLayerTest, OutcomesOfAnotherRequestAreIgnored) {
    installHost(std::make_unique<OrderBook>(orders));
    loadCatalogue();
    layer->buyLucky(17);
    auto& center = stage::NotificationCenter::getInstance();
    // An id one above the pending one stands for another layer's purchase. A success and a failure
    // are both tried, as each has its own notification.
    center.postNotification(kBuyItemSucceedNotification, stage::Integer::create(layer->getRequestId() + 1));
    callnative::onHttpFailed(kBuyItemFailedNotification, "not yours", 5, layer->getRequestId() + 1);
    runFrames(1);
    EXPECT_TRUE(layer->heard.empty());
    // Staying busy matters as much as staying silent: the layer must go on waiting for the answer
    // to its own request.
    EXPECT_EQ(layer->getBuyState(), BaseShopLayer::kStateBusy);
    EXPECT_TRUE(events("purchase").empty());
}

TEST_F(BaseShopLayerTest, AnEntryTheCatalogueLacksIsRefusedWithAnEmptyMessage) {
    loadCatalogue();
    layer->buyLucky(99);
    runFrames(1);
    EXPECT_EQ(layer->heard, std::vector<std::string>{"buy failed 0 ''"});
    // The outcome is "refused" here, not "failed" as with too few gems, so the two can be told
    // apart in the events.
    EXPECT_EQ(events("purchase"),
              (std::vector<nlohmann::json>{{{"entry", 99}, {"outcome", "refused"}, {"code", 0}}}));
}

TEST_F(BaseShopLayerTest, AHostFailureIsReportedWithItsCodeAndMessage) {
    installHost(std::make_unique<OrderBook>(orders));
    loadCatalogue();
    layer->buyLucky(19);
    // Using at(0) makes the test fail with an exception if no order reached the host, where plain
    // indexing would read past an empty vector.
    callnative::onHttpFailed(kBuyItemFailedNotification, "card declined", 7, orders.at(0));
    runFrames(1);
    EXPECT_EQ(layer->heard, std::vector<std::string>{"buy failed 7 'card declined'"});
}

}  // namespace
}  // namespace zavro
