/*
 * Checks the panel shown after a lost play by putting it in a scene, running simulated frames and
 * tapping its buttons by name. The results are read back from the panel's labels, the recorded
 * listener calls, the gem count, the retry count and the logged purchase events. Retry count and
 * account are reached through shared instances, so a purchase made on one panel changes the price
 * on the next one. Where a price is compared, the catalogue must be loaded before getRetryCost is
 * asked, and gems must be given before the tap that spends them.
 */
#include "battle/panels/GameFailLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "battle/panels/PanelFixture.h"
#include "engine/armature/Armature.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "shop/ShopLayer.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

// Keeps the callbacks as words in order of arrival. Comparing the whole vector therefore catches a
// doubled or unwanted call as well as a missing one.
struct Heard : GameFailLayerListener {
    void onFailLayerLeaveSelected() override { said.push_back("leave"); }
    void onFailLayerPurchaseSelected() override { said.push_back("continue"); }
    void onFailLayerRestartSelected() override { said.push_back("restart"); }
    std::vector<std::string> said;
};

class GameFailLayerTest : public test::PanelFixture {
protected:
    // The listener is registered before the panel joins the scene, and frames run before the
    // return so that callers can tap at once. Passing false leaves the panel without a listener,
    // which is how its own fallback behaviour is tested. The pointer is not an owning one: a test
    // that looks at the panel after it has removed itself needs a RefPtr.
    GameFailLayer* open(bool listen = true) {
        GameFailLayer* panel = GameFailLayer::create(1, 1, GameFailReason::kOutOfBullets);
        if (listen) panel->registerListener(&heard);
        scene->addChild(panel, 5);
        backend.runFrames(60);
        return panel;
    }
    static AccountManager* account() { return AccountManager::sharedInstance(); }
    static void loadCatalogue() { account()->initShop(builtInCatalogueText()); }
    template <class T>
    static T* childOf(stage::Node* node) {
        // Looks at direct children only and stops at the first match, so a widget nested deeper is
        // not found.
        for (stage::Node* child : node->getChildren()) {
            if (auto* match = dynamic_cast<T*>(child)) return match;
        }
        return nullptr;
    }
    // The message box the panel opened, once it has opened.
    MessageBoxLayer* openedBox(GameFailLayer* panel) {
        // Frames run only when a box exists. Callers go on to tap its Button_13, so the box gets
        // time to open first.
        MessageBoxLayer* box = childOf<MessageBoxLayer>(panel);
        if (box) backend.runFrames(30);
        return box;
    }

    Heard heard;
};

TEST_F(GameFailLayerTest, ShowsTheCryingFigureAndThePriceOfTheNextContinue) {
    loadCatalogue();
    // Prices count from 1: after 3 retries the label must show getRetryCost(4). The values 5 and 9
    // ask for the sixth and tenth continue, where the shop entry no longer changes.
    for (int retries : {0, 3, 5, 9}) {
        GameManager::sharedManager()->resetRetryCount();
        for (int i = 0; i < retries; ++i) GameManager::sharedManager()->increaseRetryCount();
        GameFailLayer* panel = open();
        ASSERT_NE(panel->getPriceLabel(), nullptr);
        EXPECT_EQ(panel->getPriceLabel()->getString(), std::to_string(account()->getRetryCost(retries + 1)))
            << retries;
        stage::Armature* figure = panel->getFigureArmature();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->getArmatureName(), "xiaorendong1");
        EXPECT_EQ(figure->getPosition(), (stage::Vec2{320, 320}));
        EXPECT_EQ(figure->getAnimation()->getCurrentMovementID(), "1");
        panel->removeFromParent();
    }
}

// The shipped texts, each on one line in the well above the crying figure,
// inside the card and clear of the figure.
TEST_F(GameFailLayerTest, SaysWhyThePlayWasLostAboveTheFigure) {
    copyShipped("xml_data/strings.xml.en");
    // The table is replaced before the first panel is made, so the texts compared below are the
    // ones from the copied file.
    GameGlobal::stringConstants = GameGlobal::readStringTable("xml_data/strings.xml.en");
    const std::pair<GameFailReason, const char*> table[] = {
        {GameFailReason::kOutOfBullets, "OUT OF BULLETS!"},
        {GameFailReason::kOutOfTime, "OUT OF TIME!"},
        {GameFailReason::kScoreBelowBronze, "TOO FEW POINTS FOR A STAR!"},
    };
    for (auto [reason, text] : table) {
        GameFailLayer* panel = GameFailLayer::create(1, 1, reason);
        scene->addChild(panel, 5);
        backend.runFrames(60);
        stage::ui::Label* line = panel->getReasonLabel();
        ASSERT_NE(line, nullptr) << text;
        EXPECT_EQ(line->getString(), text);
        EXPECT_EQ(line->getTextLabel()->getLineCount(), 1) << text;
        // The bounding box is in the parent's space. Both corners go through the parent's
        // conversion so that they can be compared with the world coordinates of the well.
        const stage::Rect box = line->getBoundingBox();
        const stage::Vec2 low = line->getParent()->convertToWorldSpace(box.origin);
        const stage::Vec2 high =
            line->getParent()->convertToWorldSpace(box.origin + stage::Vec2{box.size.width, box.size.height});
        // The well spans x 64..576 and y 210..450; the figure stands below y 405.
        EXPECT_GE(low.x, 64) << text;
        EXPECT_LE(high.x, 576) << text;
        EXPECT_GE(low.y, 405) << text;
        EXPECT_LE(high.y, 450) << text;
        panel->removeFromParent();
    }
}

TEST_F(GameFailLayerTest, TheContinueIsEntry23PlusTheRetriesUpTo28) {
    // The entry is 23 plus the retries, with the retries capped at 5: 4 gives 27, 5 gives 28, and
    // 6 or 11 still give 28.
    const std::pair<int, int> table[] = {{0, 23}, {1, 24}, {4, 27}, {5, 28}, {6, 28}, {11, 28}};
    for (auto [retries, entry] : table) {
        GameManager::sharedManager()->resetRetryCount();
        for (int i = 0; i < retries; ++i) GameManager::sharedManager()->increaseRetryCount();
        EXPECT_EQ(GameFailLayer::rebirthLuckyId(), entry) << retries;
    }
}

TEST_F(GameFailLayerTest, ContinuesAreBoughtWithGemsAtARisingPrice) {
    loadCatalogue();
    giveItems(kStoneItemId, 1000);
    std::vector<long long> paid;
    // The retry count is not reset between rounds. The purchase in round n raises it to n, and the
    // next panel takes its price from that.
    for (int n = 1; n <= 7; ++n) {
        GameFailLayer* panel = open();
        const std::string shown = panel->getPriceLabel()->getString();
        // Read before the tap, so that the difference afterwards is what this one purchase cost.
        const long long before = account()->getStoneCount();
        tap("Button_11");
        backend.runFrames(2);
        ASSERT_EQ(heard.said, std::vector<std::string>{"continue"}) << n;
        EXPECT_EQ(panel->getProgressLayer(), nullptr);
        paid.push_back(before - account()->getStoneCount());
        EXPECT_EQ(std::to_string(paid.back()), shown) << "the bag is charged the price shown";
        EXPECT_EQ(GameManager::sharedManager()->getRetryCount(), n);
        // Without this the next round would find two entries and its exact comparison would fail.
        heard.said.clear();
        panel->removeFromParent();
    }
    // The indexes start at 0: paid[5] is the sixth continue and paid[6] the seventh, both bought
    // as entry 28.
    EXPECT_LT(paid.front(), paid[5]) << "later continues cost more";
    EXPECT_EQ(paid[5], paid[6]) << "from the sixth on, the price stays";

    std::vector<int> entries;
    // The event log gathers the purchases of the seven rounds, so one list shows both their order
    // and that none was reported twice.
    for (const nlohmann::json& purchase : events("purchase")) {
        EXPECT_EQ(purchase.value("outcome", ""), "succeeded");
        entries.push_back(purchase.value("entry", 0));
    }
    EXPECT_EQ(entries, (std::vector<int>{23, 24, 25, 26, 27, 28, 28})) << "each purchase reported once";
}

TEST_F(GameFailLayerTest, WithoutACatalogueTheShopIsLoadedFirst) {
    giveItems(kStoneItemId, 100);
    GameFailLayer* panel = open();
    // Opening the panel does not load the shop. The tap starts the load, and the purchase follows
    // without a second tap.
    ASSERT_EQ(account()->getShopData(), nullptr);
    tap("Button_11");
    backend.runFrames(3);
    EXPECT_NE(account()->getShopData(), nullptr);
    EXPECT_EQ(heard.said, std::vector<std::string>{"continue"});
    EXPECT_EQ(account()->getStoneCount(), 100 - account()->getRetryCost(1));
    EXPECT_EQ(panel->getPriceLabel()->getString(), std::to_string(account()->getRetryCost(1)))
        << "the price shown is the catalogue's once it is known";
    EXPECT_EQ(panel->getProgressLayer(), nullptr);
}

TEST_F(GameFailLayerTest, TooFewGemsOffersTheShopAndChangesNothing) {
    loadCatalogue();
    // Three gems are below the price of the first continue, so the purchase is refused.
    giveItems(kStoneItemId, 3);
    GameFailLayer* panel = open();
    tap("Button_11");
    backend.runFrames(2);
    EXPECT_TRUE(heard.said.empty());
    // A refused purchase must leave the count alone, or the next attempt would ask for the dearer
    // entry.
    EXPECT_EQ(GameManager::sharedManager()->getRetryCount(), 0);
    EXPECT_EQ(account()->getStoneCount(), 3);
    EXPECT_EQ(panel->getProgressLayer(), nullptr);
    MessageBoxLayer* box = openedBox(panel);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTitleLabel()->getString(), "Purchase failed");
    EXPECT_EQ(box->getMessageLabel()->getString(), "Too few gems");
    ASSERT_EQ(events("purchase").size(), 1u);
    EXPECT_EQ(events("purchase")[0].value("outcome", ""), "failed");

    // Checked before the tap as well, so that the shop found afterwards must come from confirming
    // the box. The shop is a child of the scene, not of the panel.
    EXPECT_EQ(childOf<ShopLayer>(scene), nullptr);
    tap("Button_13");
    EXPECT_NE(childOf<ShopLayer>(scene), nullptr) << "confirming opens the shop screen";
    EXPECT_NE(panel->getParent(), nullptr) << "the panel waits for the player to try again";
}

TEST_F(GameFailLayerTest, OtherFailuresSayWhatWentWrong) {
    struct Case {
        int code;
        const char* title;
        const char* message;
        // Chooses the callback: true reports a failed shop load, false a failed purchase.
        bool load;
    };
    for (const Case& c : {Case{42, "Purchase failed", "Other", false}, Case{0, "Purchase failed", "Network", false},
                          Case{-1, "Purchase failed", "Network", false}, Case{7, "No shop", "Shop failed", true}}) {
        GameFailLayer* panel = open();
        // The spinner is put up first, so that finding none afterwards shows the callback took it
        // down.
        panel->showProgressLayer();
        if (c.load) {
            panel->onLoadingShopFailed(c.code, "");
        } else {
            panel->onBuyItemFailed(c.code, "");
        }
        EXPECT_EQ(panel->getProgressLayer(), nullptr);
        MessageBoxLayer* box = openedBox(panel);
        ASSERT_NE(box, nullptr) << c.code;
        EXPECT_EQ(box->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(box->getMessageLabel()->getString(), c.message);
        tap("Button_13");
        EXPECT_EQ(childOf<ShopLayer>(scene), nullptr) << "only too few gems leads to the shop";
        panel->removeFromParent();
    }
}

TEST_F(GameFailLayerTest, LeaveAndRestartTellTheListener) {
    // Both buttons are tapped on one panel. With a listener registered, leaving does not remove
    // the panel, so the restart button is still there for the second tap.
    open();
    tap("Button_12");
    tap("Button_10");
    EXPECT_EQ(heard.said, (std::vector<std::string>{"leave", "restart"}));
}

TEST_F(GameFailLayerTest, WithoutAListenerLeaveRemovesThePanelAndRestartDoesNothing) {
    // The reference keeps the panel alive after it leaves the scene, so its parent can still be
    // read. Restart is tapped first because leave takes the panel away.
    stage::RefPtr<GameFailLayer> panel(open(false));
    tap("Button_10");
    EXPECT_NE(panel->getParent(), nullptr);
    tap("Button_12");
    EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(GameFailLayerTest, ABoughtContinueWithoutAListenerRemovesThePanel) {
    loadCatalogue();
    giveItems(kStoneItemId, 100);
    stage::RefPtr<GameFailLayer> panel(open(false));
    tap("Button_11");
    backend.runFrames(2);
    EXPECT_EQ(panel->getParent(), nullptr);
    // The retry is counted by the purchase itself, with or without a listener.
    EXPECT_EQ(GameManager::sharedManager()->getRetryCount(), 1);
}

TEST_F(GameFailLayerTest, AnUnreadableLayoutStillMakesAPanelWithItsFigure) {
    // Must be written before the panel is made. The price label is lost with the layout, while the
    // figure does not depend on it.
    assets.write(GameFailLayer::kLayoutFile, "null");
    GameFailLayer* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPriceLabel(), nullptr);
    EXPECT_NE(panel->getFigureArmature(), nullptr);
}

TEST_F(GameFailLayerTest, NothingBelowThePanelHearsATouch) {
    struct Below : stage::TouchHandler {
        // Counts the touch and claims it. The count stays at 0 only if the panel takes the touch
        // before this handler is asked.
        bool onTouchBegan(stage::Touch&) override { return ++began, true; }
        int began = 0;
    } below;
    auto& dispatcher = stage::Director::getInstance().getTouchDispatcher();
    dispatcher.addTargetedHandler(&below, 0, true);
    open();
    // This point lies outside the well of x 64..576 and y 210..450, so the panel must block
    // touches beyond its middle too.
    backend.tap({10, 950});
    backend.runFrames(1);
    EXPECT_EQ(below.began, 0);
    // The handler is a local object, so it must leave the shared dispatcher before the test
    // returns.
    dispatcher.removeHandler(&below);
}

}  // namespace
}  // namespace zavro
