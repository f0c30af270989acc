/*
 * Spends items through the layer and checks what it reports, using a subclass that records its
 * callbacks as text. useItem takes the items from the bag at once, then the next frame delivers
 * the outcome and lets another use begin. Changes of the bag are reported separately as "amount",
 * whoever caused them, so a test that is only interested in a use first runs a frame and clears
 * what giving the items has produced.
 */
#include "shop/BaseUseItemLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "services/AccountManager.h"
#include "shop/ShopFixture.h"

namespace zavro {
namespace {

// A screen that spends items and writes down what it hears.
class SpendingLayer : public BaseUseItemLayer {
public:
    static SpendingLayer* create() { return stage::createAutoreleased<SpendingLayer>(); }
    void onUseItemSucceed(const ItemMap& items) override {
        heard.push_back("used " + AccountManager::itemMap2String(items));
    }
    void onUseItemFailed(int code, const std::string& message) override {
        heard.push_back("failed " + std::to_string(code) + " " + message);
    }
    void onItemAmountChanged() override { heard.push_back("amount"); }
    std::vector<std::string> heard;
};

class BaseUseItemLayerTest : public test::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        layer = SpendingLayer::create();
        scene->addChild(layer);
        runFrames(1);
    }
    SpendingLayer* layer = nullptr;
};

TEST_F(BaseUseItemLayerTest, AUseIsReportedOnTheNextFrame) {
    giveItems(10001, 2);
    // Giving items is itself a change of the bag, so its "amount" is let through and cleared
    // before the use.
    runFrames(1);
    layer->heard.clear();
    layer->useItem({{10001, 1}});
    EXPECT_EQ(count(10001), 1) << "the bag is local: the items go at once";
    EXPECT_TRUE(layer->heard.empty());
    runFrames(1);
    // The order is fixed: the outcome of the use comes before the change of amount.
    EXPECT_EQ(layer->heard, (std::vector<std::string>{"used 10001=1&", "amount"}));
    EXPECT_EQ(layer->getUseState(), BaseUseItemLayer::kStateIdle);
}

TEST_F(BaseUseItemLayerTest, AUseWhileOneIsUnderWayIsIgnored) {
    giveItems(10003, 5);
    layer->useItem({{10003, 1}});
    layer->useItem({{10003, 2}});
    runFrames(1);
    // Five less one is four; had the second call gone through as well, two would be left.
    EXPECT_EQ(count(10003), 4);
    layer->useItem({{10003, 2}});
    EXPECT_EQ(count(10003), 2) << "once reported, the next use goes through";
}

TEST_F(BaseUseItemLayerTest, AnotherLayersOutcomeIsIgnored) {
    stage::RefPtr<SpendingLayer> other(SpendingLayer::create());
    scene->addChild(other.get());
    giveItems(10005, 1);
    runFrames(1);
    layer->heard.clear();
    other->useItem({{10005, 1}});
    runFrames(1);
    // The bag is shared, so this layer hears that the amount changed, but "used" goes only to the
    // layer that asked.
    EXPECT_EQ(layer->heard, std::vector<std::string>{"amount"});
}

TEST_F(BaseUseItemLayerTest, AChangeOfTheBagAloneIsReported) {
    giveItems(10001, 1);
    EXPECT_TRUE(layer->heard.empty());
    runFrames(1);
    EXPECT_EQ(layer->heard, std::vector<std::string>{"amount"});
    // A change is reported once and not again on later frames.
    runFrames(1);
    EXPECT_EQ(layer->heard.size(), 1u);
}

TEST_F(BaseUseItemLayerTest, ALayerOutOfTheSceneHearsNothing) {
    // Removal gives up the scene's hold on the layer, and heard is still read afterwards.
    stage::RefPtr<SpendingLayer> kept(layer);
    layer->removeFromParent();
    giveItems(10001, 1);
    runFrames(1);
    EXPECT_TRUE(layer->heard.empty());
}

}  // namespace
}  // namespace zavro
