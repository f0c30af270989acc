/*
 * Checks the traffic between the game and its host in both directions. Outgoing calls go through
 * ZavroJavaDelegate and report failure when there is no host; incoming ones arrive through the
 * callnative functions, change the stored bag and post notifications. An incoming call takes
 * effect at once on the main thread, while one from another thread waits for the next runFrame().
 * The threaded tests therefore join first, check that nothing has changed yet, and then run a
 * frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "BridgeFixture.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "services/HostBridge.h"
#include "services/NotificationNames.h"
#include "services/ZavroCallNative.h"
#include "services/ZavroJavaDelegate.h"

namespace zavro::test {
namespace {

using HostBridgeTest = BridgeFixture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST_F(HostBridgeTest, WithoutAHostEveryOutgoingCallFails) {
    std::string cut = "untouched";
    EXPECT_FALSE(ZavroJavaDelegate::weiboLogout());
    EXPECT_EQ(ZavroJavaDelegate::getUTF8Stringlength("abc"), 0);
    EXPECT_FALSE(ZavroJavaDelegate::getUTF8Substring("abc", 0, 2, cut));
    // A failed call must leave the output argument as it was, so a caller may preset a fallback
    // value.
    EXPECT_EQ(cut, "untouched");
    EXPECT_FALSE(ZavroJavaDelegate::buyItems("token", 17, "10007=-20&", 1));

    // A host-paid entry then cannot be bought, and nothing is announced.
    AccountManager* account = AccountManager::sharedInstance();
    ASSERT_TRUE(account->initShop(builtInCatalogueText()));
    int requestId = 0;
    EXPECT_FALSE(account->buyLucky(17, requestId));
    EXPECT_THAT(takeNotifications(), IsEmpty());
}

TEST_F(HostBridgeTest, FailureDictionaryHoldsMessageCodeAndRequestId) {
    ZavroJavaDelegate::notifyFailedNotification(kUseItemFailedNotification, "lost", 10001, 4);
    // Nothing records this name, so the list below holds the first post alone.
    ZavroJavaDelegate::notifyFailedNotification("NOBODY_LISTENS", "", -1, 0);
    EXPECT_THAT(takeNotifications(), ElementsAre("USE_ITEM_FAILED 'lost' 10001 4"));
}

TEST_F(HostBridgeTest, ItemMapStringsAreTheAccountsFormat) {
    // The pairs go in unsorted and come out by ascending id, each closed by "&".
    EXPECT_EQ(ZavroJavaDelegate::map2JniString({{10005, 1}, {10001, 3}}), "10001=3&10005=1&");
    EXPECT_EQ(ZavroJavaDelegate::jniString2Map("10001=3&10005=1&"), (ItemMap{{10001, 3}, {10005, 1}}));
    EXPECT_EQ(ZavroJavaDelegate::map2JniString({}), "");
}

TEST_F(HostBridgeTest, CallbackOnTheMainThreadRunsAtOnce) {
    installHost(nullptr);
    callnative::setUserBag("10001=2&");
    EXPECT_EQ(storedBag(), "10001=2&");
    EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE"));
}

TEST_F(HostBridgeTest, CallbacksFromAnotherThreadRunOnTheMainThreadAtTheNextFrame) {
    installHost(nullptr);  // this thread runs the frames
    std::string before = storedBag();
    std::thread network([] {
        EXPECT_FALSE(isMainThread());
        callnative::setUserBag("10003=9&");
        callnative::onUseItemSucceed(false, "10003=8&", 5);
    });
    network.join();
    EXPECT_EQ(storedBag(), before);
    EXPECT_THAT(takeNotifications(), IsEmpty());

    runFrame();
    // Queued calls run in the order they were made: the bag is first 10003=9, then 10003=8. The
    // failed use also refreshes the bag, which explains the second ITEM_AMOUNT_CHANGE before its
    // own failure message with request id 5.
    EXPECT_EQ(storedBag(), "10003=8&");
    EXPECT_THAT(takeNotifications(),
                ElementsAre("ITEM_AMOUNT_CHANGE", "ITEM_AMOUNT_CHANGE", "USE_ITEM_FAILED '' 10001 5"));
}

TEST_F(HostBridgeTest, TheFrameLoopsThreadIsTheMainThreadWhoeverInstalledTheHost) {
    // A JVM installs its host on the thread that loads the library.
    std::thread loader([] {
        installHost(nullptr);
        // Installing the host does not make the loader the main thread, so its call below is
        // queued like that of a network thread.
        EXPECT_FALSE(isMainThread());
        callnative::setUserBag("10002=4&");
    });
    loader.join();
    EXPECT_TRUE(isMainThread());
    EXPECT_NE(storedBag(), "10002=4&");
    EXPECT_THAT(takeNotifications(), IsEmpty());

    runFrame();
    EXPECT_EQ(storedBag(), "10002=4&");
    EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE"));
}

}  // namespace
}  // namespace zavro::test
