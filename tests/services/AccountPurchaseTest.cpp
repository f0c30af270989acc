// Buying catalogue entries of every type, locally and through the host.
#include <gtest/gtest.h>

#include "AccountFixture.h"
#include "progress/StoredKeys.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"

namespace zavro::test {
namespace {

using Notes = std::vector<std::string>;

// Starts each test with the guest logged in and the built-in catalogue loaded. Tests that need
// other entries replace the catalogue through initShop.
class AccountPurchaseTest : public AccountFixture {
protected:
    // The base SetUp must run first: account() creates the manager, which reads the store whose
    // path is set there.
    void SetUp() override {
        AccountFixture::SetUp();
        account().initShop(builtInCatalogueText());
    }
    static AccountManager& account() { return *AccountManager::sharedInstance(); }
    // The bag holds exactly these items, and nothing has been announced.
    void startWith(const ItemMap& items) {
        // The refresh posts a bag change of its own, so the record is emptied after it and not
        // before.
        account().refreshUserItem(items);
        takeNotifications();
    }
};

// The return value says whether the request was handled, not whether the item was bought: too few
// gems still returns true, and the refusal arrives as a notification carrying the same request id.
TEST_F(AccountPurchaseTest, EntriesPaidWithGemsAreSettledAtOnce) {
    struct Case {
        int luckyId;
        ItemMap before;
        bool returned;
        ItemMap after;
        Notes notes;
    };
    // A consumable changes the bag twice, content first and then price, hence two announcements
    // before the success. Entry 12 adds 10 to the 2 held and takes 85 of 100 gems, leaving 15. An
    // immediate entry changes it once: 61 gems less 60 leaves 1. With 9 gems against a price of
    // 10, nothing is touched.
    const Case cases[] = {
        // consumable: content in, price out; exactly the price is enough
        {13, {{10007, 10}}, true, {{10001, 3}, {10007, 0}},
         {"ITEM_AMOUNT_CHANGE", "ITEM_AMOUNT_CHANGE", "BUY_ITEM_SUCCEED 1"}},
        {12, {{10005, 2}, {10007, 100}}, true, {{10005, 12}, {10007, 15}},
         {"ITEM_AMOUNT_CHANGE", "ITEM_AMOUNT_CHANGE", "BUY_ITEM_SUCCEED 1"}},
        // immediate: the buyer applies the effect; only the price is taken
        {16, {{10007, 61}}, true, {{10007, 1}}, {"ITEM_AMOUNT_CHANGE", "BUY_ITEM_SUCCEED 1"}},
        {29, {{10007, 40}}, true, {{10007, 0}}, {"ITEM_AMOUNT_CHANGE", "BUY_ITEM_SUCCEED 1"}},
        // not enough gems: the failure dictionary, nothing taken
        {13, {{10007, 9}}, true, {{10007, 9}}, {"BUY_ITEM_FAILED 'no gems' 10000 1"}},
        {28, {}, true, {}, {"BUY_ITEM_FAILED 'no gems' 10000 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.luckyId);
        AccountManager::purgeSharedInstance();  // request ids from 1 again
        // The purge also dropped the catalogue that SetUp loaded, so it has to be loaded into the
        // new manager.
        account().initShop(builtInCatalogueText());
        startWith(c.before);
        int requestId = 0;
        EXPECT_EQ(account().buyLucky(c.luckyId, requestId), c.returned);
        EXPECT_EQ(requestId, 1);
        EXPECT_EQ(takeNotifications(), c.notes);
        EXPECT_EQ(storedText(kUserBagKey), AccountManager::itemMap2String(c.after));
    }
}

// The host receives the item text with a negative count, "10007=-20&" for 20 gems. The bag stays
// at its 3 gems, because crediting is a separate step, addLucky2Bag.
TEST_F(AccountPurchaseTest, HostSoldEntriesGoToTheHostAsAWithdrawal) {
    installRecordingHost();
    startWith({{10007, 3}});
    int requestId = 0;
    EXPECT_TRUE(account().buyLucky(17, requestId));
    EXPECT_TRUE(account().buyLucky(30, requestId));  // no gem check for the package
    ASSERT_EQ(hostCalls.purchases.size(), 2u);
    EXPECT_EQ(hostCalls.purchases[0].token, "guest_acct");
    EXPECT_EQ(hostCalls.purchases[0].luckyId, 17);
    EXPECT_EQ(hostCalls.purchases[0].items, "10007=-20&");
    EXPECT_EQ(hostCalls.purchases[0].requestId, 1);
    EXPECT_EQ(hostCalls.purchases[1].luckyId, 30);
    // Entry 30 contains three items, as the crediting test below shows, but the text sent names
    // only the one with the lowest id.
    EXPECT_EQ(hostCalls.purchases[1].items, "10001=-10&");
    EXPECT_EQ(hostCalls.purchases[1].requestId, 2);
    EXPECT_EQ(requestId, 2);
    // Nothing is credited or announced until the host answers.
    EXPECT_EQ(takeNotifications(), Notes{});
    EXPECT_EQ(storedText(kUserBagKey), "10007=3&");

    hostCalls.answer = false;  // the host could not start the purchase
    EXPECT_FALSE(account().buyLucky(18, requestId));
    // The id is taken before the host is asked, so a refused purchase uses up number 3, and the
    // host has still seen the call.
    EXPECT_EQ(requestId, 3);
    EXPECT_EQ(hostCalls.purchases.size(), 3u);
}

// 500 gems make no difference here: the entry is sold by the host alone. The caller learns of the
// failure from the false return, as no failure notification is posted.
TEST_F(AccountPurchaseTest, WithoutAHostAHostSoldEntryFailsQuietly) {
    startWith({{10007, 500}});
    int requestId = 0;
    EXPECT_FALSE(account().buyLucky(22, requestId));
    EXPECT_EQ(requestId, 1);
    EXPECT_EQ(takeNotifications(), Notes{});
    EXPECT_EQ(storedText(kUserBagKey), "10007=500&");
}

TEST_F(AccountPurchaseTest, AnEntryOfAnotherTypeIsCheckedLocallyAndSoldByTheHost) {
    installRecordingHost();
    // Takes the place of the built-in catalogue, leaving 60 as the only entry. Its content lists
    // 10003 before 10001 so that list order and id order differ.
    account().initShop(R"({"shop":[{"id":60,"price":5,"type":"special",)"
                       R"("content":[{"objectId":"10003","count":2},{"objectId":"10001","count":1}]}]})");
    // One gem short of the price of 5. The local check refuses before the host is reached, which
    // is why its purchase list stays empty.
    startWith({{10007, 4}});
    int requestId = 0;
    EXPECT_TRUE(account().buyLucky(60, requestId));
    EXPECT_EQ(takeNotifications(), Notes{"BUY_ITEM_FAILED 'no gems' 10000 1"});
    EXPECT_TRUE(hostCalls.purchases.empty());
    startWith({{10007, 5}});
    EXPECT_TRUE(account().buyLucky(60, requestId));
    ASSERT_EQ(hostCalls.purchases.size(), 1u);
    // Item 10001 is sent although the content lists 10003 first: the lowest id decides, not the
    // position. The gem price is not part of the text.
    EXPECT_EQ(hostCalls.purchases[0].items, "10001=-1&");
    // Once the host reports it bought, the content comes in and the price goes out.
    account().addLucky2Bag(60);
    // Both content items arrive, and 5 gems less the price of 5 leaves a zero entry that stays in
    // the bag.
    EXPECT_EQ(storedText(kUserBagKey), "10001=1&10003=2&10007=0&");
}

TEST_F(AccountPurchaseTest, UnknownEntriesAreNeitherBoughtNorCredited) {
    installRecordingHost();
    startWith({{10007, 100}});
    int requestId = 0;
    EXPECT_FALSE(account().buyLucky(99, requestId));
    // Even an id found in no catalogue uses up a request number.
    EXPECT_EQ(requestId, 1);
    account().addLucky2Bag(99);
    account().initShop("");
    EXPECT_FALSE(account().buyLucky(13, requestId));
    account().addLucky2Bag(13);
    EXPECT_EQ(takeNotifications(), Notes{});
    EXPECT_TRUE(hostCalls.purchases.empty());
    EXPECT_EQ(storedText(kUserBagKey), "10007=100&");
}

TEST_F(AccountPurchaseTest, CreditingABoughtEntryFollowsItsType) {
    struct Case {
        int luckyId;
        ItemMap after;  // from 100 gems
        int announcements;
    };
    // Starting from 100 gems, entry 4 adds three of 10003 and takes 10, which makes two bag
    // changes. Entry 23 only takes its 20. Entry 21 raises the gems by 156 with no price deducted,
    // and entry 30 adds ten of each content item and leaves the gems alone, so each of those is a
    // single change.
    const Case cases[] = {
        {4, {{10003, 3}, {10007, 90}}, 2},                              // consumable
        {23, {{10007, 80}}, 1},                                         // immediate
        {21, {{10007, 256}}, 1},                                        // exchange
        {30, {{10001, 10}, {10003, 10}, {10005, 10}, {10007, 100}}, 1}, // heavy
    };
    for (const Case& c : cases) {
        // Each case begins again from 100 gems, since the manager and its bag are shared by the
        // loop.
        startWith({{10007, 100}});
        account().addLucky2Bag(c.luckyId);
        EXPECT_EQ(storedText(kUserBagKey), AccountManager::itemMap2String(c.after)) << c.luckyId;
        EXPECT_EQ(takeNotifications().size(), static_cast<std::size_t>(c.announcements)) << c.luckyId;
    }
}

}  // namespace
}  // namespace zavro::test
