/*
 * Drives the one-item purchase pop-up with taps and frames, and checks what it offers, what it
 * says and what a purchase does to the account. Most tests go through open(), which attaches a
 * recording listener and runs the opening to its end, because the confirm button has no effect
 * before that. Gems (item 10007) are given beforehand, so the amount decides whether a purchase
 * succeeds. Outcomes are read back from the item counts, the listener's list and the recorded
 * purchase events.
 */
#include "shop/PopupShopLayer.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/GameGlobal.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "services/AccountManager.h"
#include "shop/ShopFixture.h"
#include "shop/ShopLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

constexpr std::int64_t kGem = 10007;

// What the level info panel does: it hears the item bought.
struct Buyer : PopupShopLayerListener {
    void onBuyItemSucceed(int itemId) override { bought.push_back(itemId); }
    std::vector<int> bought;
};

class PopupShopLayerTest : public test::ShopFixture {
protected:
    // The listener is attached before the frames run, so the pop-up comes back ready for a tap. A
    // test that looks at the pop-up after it has closed needs its own RefPtr around the result.
    PopupShopLayer* open(int itemId) {
        PopupShopLayer* popup = PopupShopLayer::create(itemId);
        popup->setListener(&buyer);
        scene->addChild(popup);
        runFrames(test::kOpeningFrames);
        return popup;
    }
    // Searches direct children and gives the first of the type, or null, so the parent passed in
    // decides where a layer is expected to be.
    template <class T>
    static T* childOf(stage::Node* parent) {
        for (stage::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    // Texts of the digit labels on the card.
    static std::vector<std::string> digitTexts(PopupShopLayer* popup) {
        std::vector<std::string> texts;
        // The digits are siblings of the title on the card, so the search starts from the title's
        // parent rather than from the pop-up.
        for (stage::Node* child : popup->getTitleLabel()->getParent()->getChildren()) {
            if (auto* digits = dynamic_cast<stage::ui::LabelAtlas*>(child)) texts.push_back(digits->getString());
        }
        return texts;
    }
    Buyer buyer;
};

TEST_F(PopupShopLayerTest, OffersTheEntryWithFewestUnitsOfTheItem) {
    loadCatalogue();
    PopupShopLayer* popup = open(10006);
    EXPECT_EQ(popup->getOfferedLuckyId(), 16);
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Buy 解锁关卡");
    EXPECT_EQ(popup->getTextLabel()->getString(), "解锁下一个主题") << "no item catalogue: the entry's text";
    ASSERT_NE(popup->getPriceLabel(), nullptr);
    EXPECT_EQ(popup->getPriceLabel()->getString(), "Price: X 60");
    EXPECT_EQ(digitTexts(popup), std::vector<std::string>{"1"});

    PopupShopLayer* power = open(10003);
    EXPECT_EQ(power->getOfferedLuckyId(), 4) << "3 units rather than 5 or 10";
}

TEST_F(PopupShopLayerTest, TitleAndTextComeFromTheStringTableByEntry) {
    loadCatalogue();
    // The keys end in the offered entry's lucky id, 16, and not in the item id 10006 that the
    // pop-up was opened with.
    GameGlobal::stringConstants["shop_entry_name_16"] = "World Key";
    GameGlobal::stringConstants["shop_entry_description_16"] = "Unlocks the next world.";
    PopupShopLayer* popup = open(10006);
    EXPECT_EQ(popup->getTitleLabel()->getString(), "Buy World Key");
    EXPECT_EQ(popup->getTextLabel()->getString(), "Unlocks the next world.");
}

TEST_F(PopupShopLayerTest, WithoutAnEntryItSaysSoAndOnlyCloses) {
    loadCatalogue();
    // With 100 gems in hand, a lack of gems can't be the reason that nothing is bought.
    giveItems(kGem, 100);
    stage::RefPtr<PopupShopLayer> popup(open(10002));
    EXPECT_EQ(popup->getTextLabel()->getString(), "Not on sale");
    EXPECT_EQ(popup->getPriceLabel(), nullptr);
    tap("Button_13");
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(buyer.bought.empty());
    EXPECT_TRUE(events("purchase").empty());
}

TEST_F(PopupShopLayerTest, TheCatalogueIsLoadedWhenTheAccountHasNone) {
    PopupShopLayer* popup = open(10001);
    EXPECT_NE(AccountManager::sharedInstance()->getShopData(), nullptr);
    EXPECT_EQ(popup->getOfferedLuckyId(), 13);
}

TEST_F(PopupShopLayerTest, BuyingTheMissingItemTellsTheListenerTheItemAndCloses) {
    loadCatalogue();
    giveItems(kGem, 100);
    stage::RefPtr<PopupShopLayer> popup(open(10003));
    tap("Button_13");
    runFrames(1);
    // The listener hears the item id 10003, while the event below names the entry id 4.
    EXPECT_EQ(buyer.bought, std::vector<int>{10003});
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_EQ(count(10003), 3);
    // Entry 4 gives 3 units for 10 gems: 100 - 10 = 90.
    EXPECT_EQ(count(kGem), 90);
    EXPECT_EQ(events("purchase"), (std::vector<nlohmann::json>{{{"entry", 4}, {"outcome", "succeeded"}}}));
}

TEST_F(PopupShopLayerTest, ConfirmDoesNothingWhileTheCardOpens) {
    loadCatalogue();
    giveItems(kGem, 100);
    PopupShopLayer* popup = PopupShopLayer::create(10003);
    scene->addChild(popup);
    // Three frames fall well short of the 40 that an opening may take, so the tap arrives while
    // the card is still moving.
    runFrames(3);
    ASSERT_TRUE(popup->isOpening());
    tap("Button_13");
    runFrames(1);
    EXPECT_EQ(count(kGem), 100);
    EXPECT_EQ(popup->getParent(), scene);
}

TEST_F(PopupShopLayerTest, TooFewGemsOffersTheShopScreen) {
    loadCatalogue();
    // Five gems against the price of 60 make the purchase fail.
    giveItems(kGem, 5);
    PopupShopLayer* popup = open(10006);
    tap("Button_13");
    runFrames(1);
    EXPECT_TRUE(buyer.bought.empty());
    EXPECT_EQ(count(10006), 0);
    MessageBoxLayer* box = childOf<MessageBoxLayer>(popup);
    ASSERT_NE(box, nullptr);
    // The message box has an opening of its own, which must be over before its confirm button is
    // tapped.
    runFrames(test::kOpeningFrames);
    EXPECT_EQ(box->getTitleLabel()->getString(), "Purchase failed");
    EXPECT_EQ(box->getMessageLabel()->getString(), "Too few gems");
    tap(box->getConfirmButton());
    EXPECT_NE(childOf<ShopLayer>(scene), nullptr);
    EXPECT_EQ(popup->getParent(), scene) << "the pop-up waits under the shop";
}

TEST_F(PopupShopLayerTest, CancelCloses) {
    loadCatalogue();
    stage::RefPtr<PopupShopLayer> popup(open(10003));
    tap("Button_5");
    EXPECT_EQ(popup->getParent(), nullptr);
}

}  // namespace
}  // namespace zavro
