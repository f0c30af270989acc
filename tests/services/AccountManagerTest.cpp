/*
 * Checks how the account manager keeps its bag, login, catalogue, retry prices and request ids.
 * Each test acts on the shared manager and then compares three views of the result: what the
 * manager returns, the text saved in the store, and the notifications recorded by the fixture. The
 * first access to the manager logs the guest in and announces a bag change, so tests that count
 * notifications empty the record first. Values meant to be loaded at startup must be stored before
 * that first access.
 */
#include "services/AccountManager.h"

#include <gtest/gtest.h>

#include <climits>

#include "AccountFixture.h"
#include "app/GameManager.h"
#include "engine/store/KeyValueStore.h"
#include "progress/StoredKeys.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/BuiltInCatalogue.h"

namespace zavro::test {
namespace {

using Notes = std::vector<std::string>;

class AccountManagerTest : public AccountFixture {
protected:
    // Goes through sharedInstance at each call, which logs the guest in again when no account is
    // set. A test of the state without an account must keep its own reference instead.
    static AccountManager& account() { return *AccountManager::sharedInstance(); }
    static UserDefaultsDataManager& userDefaults() {
        return *GameManager::sharedManager()->getUserDefaultsDataManager();
    }
    static std::string storedToken() { return userDefaults().getStringForKey(kZavroTokenKey, "absent"); }
};

TEST_F(AccountManagerTest, AFreshInstallLogsTheGuestInWithOneMachineGun) {
    AccountManager& manager = account();
    EXPECT_TRUE(manager.isLogin());
    std::string token;
    ASSERT_TRUE(manager.getUserToken(token));
    EXPECT_EQ(token, "guest_acct");
    EXPECT_EQ(manager.getItemCount(10005), 1);
    EXPECT_EQ(manager.getStoneCount(), 0);
    EXPECT_EQ(storedText(kUserBagKey), "10005=1&");
    EXPECT_EQ(storedToken(), "guest_acct");
    EXPECT_EQ(takeNotifications(), Notes{"ITEM_AMOUNT_CHANGE"});
}

TEST_F(AccountManagerTest, TheStoredBagIsLoadedClampedAndStoredBack) {
    // Written before the first account() call, since the bag is loaded when the manager starts.
    // 123456789 is cut to the ceiling 99999999, -4 is raised to 0, "junk" is dropped, and the text
    // stored back is ordered by id.
    stage::KeyValueStore::getInstance().setString(kUserBagKey, "10007=250&10001=123456789&10003=-4&junk");
    EXPECT_EQ(account().getStoneCount(), 250);
    EXPECT_EQ(account().getItemCount(10001), 99'999'999);
    EXPECT_EQ(storedText(kUserBagKey), "10001=99999999&10003=0&10007=250&");
}

TEST_F(AccountManagerTest, BagChangesAreAnnouncedOnceAndStored) {
    AccountManager& manager = account();
    // Discards the announcement made by the guest's first login.
    takeNotifications();
    manager.addItem({{10001, 3}, {10007, 50}});
    EXPECT_EQ(takeNotifications(), Notes{"ITEM_AMOUNT_CHANGE"});
    EXPECT_EQ(storedText(kUserBagKey), "10001=3&10005=1&10007=50&");
    // Asking for 5 when 3 are held leaves 0, not -2, and the entry stays in the bag with that
    // zero. Two items change in one call, yet there is one announcement.
    manager.consumeItem({{10001, 5}, {10007, 20}});
    EXPECT_EQ(storedText(kUserBagKey), "10001=0&10005=1&10007=30&");
    EXPECT_EQ(takeNotifications(), Notes{"ITEM_AMOUNT_CHANGE"});
    manager.addItem({});
    EXPECT_EQ(takeNotifications(), Notes{});
    // A refresh replaces the whole bag instead of merging: 10001, 10005 and 10007 vanish from the
    // stored text, and a missing item counts as 0.
    EXPECT_TRUE(manager.refreshUserItem({{10003, 2}}));
    EXPECT_EQ(takeNotifications(), Notes{"ITEM_AMOUNT_CHANGE"});
    EXPECT_EQ(storedText(kUserBagKey), "10003=2&");
    EXPECT_EQ(manager.getItemCount(10005), 0);
}

TEST_F(AccountManagerTest, WithoutAnAccountNothingChanges) {
    // The reference is held through the test because another sharedInstance call would bring the
    // guest back and undo clearAccount.
    AccountManager& manager = account();
    manager.clearAccount();
    takeNotifications();
    // A recognisable value shows that a failed call leaves the out parameter untouched; requestId
    // starts at -1 below for the same reason.
    std::string token = "kept";
    EXPECT_FALSE(manager.isLogin());
    EXPECT_FALSE(manager.getUserToken(token));
    EXPECT_EQ(token, "kept");
    EXPECT_EQ(manager.getItemCount(10005), 0);
    manager.addItem({{10001, 1}});
    EXPECT_FALSE(manager.refreshUserItem({{10001, 1}}));
    int requestId = -1;
    EXPECT_TRUE(manager.initShop(builtInCatalogueText()));
    EXPECT_FALSE(manager.buyLucky(13, requestId));
    EXPECT_FALSE(manager.useItem({{10005, 1}}, requestId));
    EXPECT_EQ(requestId, -1);
    EXPECT_EQ(takeNotifications(), Notes{});
    // The saved bag survives clearing the account, and the refused add and refresh wrote nothing
    // to it.
    EXPECT_EQ(storedText(kUserBagKey), "10005=1&");
    EXPECT_TRUE(AccountManager::sharedInstance()->isLogin());  // the next access brings the guest back
}

TEST_F(AccountManagerTest, AHostLoginSharesTheLocalBagAndLogoutKeepsIt) {
    installRecordingHost();
    // The gems go in while the guest is logged in. The same 77 is then expected under the host's
    // token and again as guest after logout, so the bag belongs to the device and not to a token.
    account().addItem({{10007, 77}});
    account().initUserAccount("weibo-token", "someone");
    std::string token;
    account().getUserToken(token);
    EXPECT_EQ(token, "weibo-token");
    EXPECT_EQ(storedToken(), "weibo-token");
    EXPECT_EQ(account().getStoneCount(), 77);
    account().logout();
    EXPECT_EQ(hostCalls.logouts, 1);
    EXPECT_EQ(AccountManager::sharedInstance()->getStoneCount(), 77);
    account().getUserToken(token);
    EXPECT_EQ(token, "guest_acct");
}

TEST_F(AccountManagerTest, ServerCheckinReplacesTheBagOnlyWithAUsableList) {
    struct Case {
        const char* json;
        const char* bag;  // stored afterwards
    };
    // The first five texts yield no usable entry, so the bag stays as it was: the list must be an
    // array, and an id given as a number does not count. In the last, the first 10001 wins over
    // its duplicate, 1e12 is capped at 99999999, the 10003 without a count is skipped, and 10005
    // goes because the bag is replaced.
    const Case cases[] = {
        {"not json", "10005=1&"},
        {R"({"success":true})", "10005=1&"},
        {R"({"itemsRemaining":[]})", "10005=1&"},
        {R"({"itemsRemaining":{"objectId":"10001","count":2}})", "10005=1&"},
        {R"({"itemsRemaining":[5,{"objectId":10001,"count":2}]})", "10005=1&"},
        {R"({"itemsRemaining":[{"objectId":"10001","count":2},{"objectId":"10007","count":1e12},)"
         R"({"objectId":"10001","count":9},{"objectId":"10003"}]})",
         "10001=2&10007=99999999&"},
    };
    for (const Case& c : cases) {
        // Puts the bag back to a known state, as the cases share one manager.
        account().refreshUserItem({{10005, 1}});
        account().syncBagFromJson(c.json);
        EXPECT_EQ(storedText(kUserBagKey), c.bag) << c.json;
    }
}

TEST_F(AccountManagerTest, ACatalogueIsHeldOnlyWhileTheLastTextGaveOne) {
    EXPECT_EQ(account().getShopData(), nullptr);
    EXPECT_TRUE(account().initShop(builtInCatalogueText()));
    ASSERT_NE(account().getShopData(), nullptr);
    EXPECT_EQ(account().getShopData()->size(), 24u);
    // A text without entries does more than fail: it also drops the catalogue held before.
    EXPECT_FALSE(account().initShop(R"({"shop":[]})"));
    EXPECT_EQ(account().getShopData(), nullptr);
}

TEST_F(AccountManagerTest, RetryCostsComeFromTheCatalogueOrTheFixedTable) {
    struct Case {
        int n;
        std::int64_t withoutCatalogue;
        std::int64_t withCatalogue;
    };
    // For 1 and up the entry is 22 + min(n, 6), so 1 reads entry 23 and everything from 6 on reads
    // entry 28. For -100 that gives -78, which no catalogue entry has, so the fixed table's 80
    // applies. Taking the minimum before adding keeps INT_MAX from overflowing.
    const Case cases[] = {{1, 10, 20}, {2, 20, 20}, {3, 80, 20}, {4, 40, 40}, {5, 40, 40},
                          {6, 80, 80}, {7, 80, 80}, {100, 80, 80}, {INT_MAX, 80, 80},
                          // 22 + min(n, 6) below 23: entries 22 (30 gems) and 19 (6 gems).
                          {0, 80, 30}, {-3, 80, 6}, {-100, 80, 80}, {INT_MIN, 80, 80}};
    // Runs before initShop, because the same manager keeps the catalogue from then on.
    for (const Case& c : cases) EXPECT_EQ(account().getRetryCost(c.n), c.withoutCatalogue) << c.n;
    account().initShop(builtInCatalogueText());
    for (const Case& c : cases) EXPECT_EQ(account().getRetryCost(c.n), c.withCatalogue) << c.n;
    // A catalogue without the continue entries falls back to the table.
    account().initShop(R"({"shop":[{"id":23,"price":5,"content":[{"objectId":"10008","count":1}]}]})");
    // n = 1 finds entry 23 at its price of 5, while n = 3 looks for the absent entry 25 and gets
    // 80 from the table.
    EXPECT_EQ(account().getRetryCost(1), 5);
    EXPECT_EQ(account().getRetryCost(3), 80);
}

TEST_F(AccountManagerTest, UsingItemsTakesThemUnderTheirOwnRequestIds) {
    account().addItem({{10001, 2}});
    takeNotifications();
    int requestId = 0;
    // Using 3 of item 10005 with only 1 held still succeeds and leaves 0. The bag change is
    // announced before the success, which carries the request id.
    ASSERT_TRUE(account().useItem({{10001, 1}, {10005, 3}}, requestId));
    EXPECT_EQ(requestId, 1);
    EXPECT_EQ(takeNotifications(), (Notes{"ITEM_AMOUNT_CHANGE", "USE_ITEM_SUCCEED 1"}));
    EXPECT_EQ(storedText(kUserBagKey), "10001=1&10005=0&");
    account().initShop(builtInCatalogueText());
    int buyId = 0;
    // The bag holds no gems, so this buy fails, yet it still takes id 1 from the buy counter.
    account().buyLucky(16, buyId);  // a buy does not advance the use counter
    ASSERT_TRUE(account().useItem({{10001, 1}}, requestId));
    EXPECT_EQ(requestId, 2);
    EXPECT_EQ(buyId, 1);
}

}  // namespace
}  // namespace zavro::test
