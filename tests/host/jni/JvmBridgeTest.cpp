// The bridge in a real JVM: the game's calls reach the Java stand-in host,
// and the host's answers come back through ZavroCallNative's native methods.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "TestJavaVm.h"
#include "app/GameManager.h"
#include "app/LocalizedString.h"
#include "host/jni/JniHost.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/BridgeFixture.h"
#include "services/BuiltInCatalogue.h"
#include "services/ZavroJavaDelegate.h"

namespace zavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kNative[] = "com/pelrin/zavro/jni/ZavroCallNative";
constexpr char kHost[] = "com/pelrin/zavro/jni/ZavroCallJava";

// "tök😀" as UTF-8: beyond U+FFFF, where JNI's modified UTF-8 differs.
const std::string kToken = "t\xC3\xB6k\xF0\x9F\x98\x80";

// Each test starts with a fresh JniHost and the built-in catalogue, but the JVM behind it is
// shared by the whole process, so state in Java's static members has to be reset by hand.
// callStatic() runs on the test's thread, and answers that arrive that way take effect before it
// returns; a callback from another thread waits for runFrame().
class JvmBridgeTest : public BridgeFixture {
protected:
    void SetUp() override {
        ASSERT_NE(testJavaVM(), nullptr) << "the JVM did not start";
        BridgeFixture::SetUp();
        installHost(std::make_unique<JniHost>(testJavaVM()));
        ASSERT_TRUE(AccountManager::sharedInstance()->initShop(builtInCatalogueText()));
        // Java's record of calls outlives a test, so it is emptied here and a test reads just its
        // own calls.
        takeJavaCalls();
    }
    void TearDown() override {
        // A test that made the host throw may have stopped early, so the switch is turned back
        // here for the next test.
        callStatic(kHost, "setFailing", "(Z)V", JNI_FALSE);
        BridgeFixture::TearDown();
        // Comes last so that an exception left pending by the teardown shows up as well.
        EXPECT_FALSE(testEnv()->ExceptionCheck());
    }

    static int buy(int luckyId) {
        int requestId = 0;
        // ASSERT_TRUE returns without a value and so cannot stand in a function that returns int;
        // a refused purchase is reported and the test goes on with whatever id was set, 0 at
        // first.
        EXPECT_TRUE(AccountManager::sharedInstance()->buyLucky(luckyId, requestId));
        return requestId;
    }
    static void answerLastPurchase(bool success) {
        ASSERT_TRUE(callStatic(kHost, "answerLastPurchase", "(Z)V", success ? JNI_TRUE : JNI_FALSE));
    }
    static bool isPackagePaid() {
        return GameManager::sharedManager()->getUserDefaultsDataManager()->isUniquePackagePaid();
    }
};

TEST_F(JvmBridgeTest, BuyItemsReachesJavaWithTokenLuckyIdItemsAndRequestId) {
    // The token enters as UTF-16 and leaves again in BuyItems. Standard UTF-8 writes the emoji as
    // four bytes, F0 9F 98 80, where the modified form would use six, so a conversion through
    // JNI's own UTF functions would fail the comparison.
    ASSERT_TRUE(callStatic(kNative, "onLoginSucceed", "(Ljava/lang/String;ILjava/lang/String;)V",
                           javaString(u"t\u00F6k\U0001F600"), 0, javaString(u"name")));
    std::string token;
    ASSERT_TRUE(AccountManager::sharedInstance()->getUserToken(token));
    EXPECT_EQ(token, kToken);

    int first = buy(17);
    int second = buy(30);
    // The fields are token, lucky id, items and request id. An item is written as id=amount& with
    // a negative amount, and package 30 sends the single entry 10001=-10 although its payment
    // credits three items.
    EXPECT_THAT(takeJavaCalls(), ElementsAre("BuyItems|" + kToken + "|17|10007=-20&|" + std::to_string(first),
                                             "BuyItems|" + kToken + "|30|10001=-10&|" + std::to_string(second)));
}

TEST_F(JvmBridgeTest, PaidUniquePackageIsCreditedAndAnnouncedInOrder) {
    int requestId = buy(30);
    EXPECT_EQ(storedBag(), "10005=1&");
    takeNotifications();

    answerLastPurchase(true);
    // The payment adds to the bag: 10005 goes from 1 to 11, while 10001 and 10003 start at nothing
    // and reach 10.
    EXPECT_EQ(storedBag(), "10001=10&10003=10&10005=11&");
    EXPECT_TRUE(isPackagePaid());
    EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE", "BUY_ITEM_SUCCEED " + std::to_string(requestId),
                                                 "UNIQUE_PACKAGE_PAYED"));
}

TEST_F(JvmBridgeTest, PaidPurchaseOutlivesABadCatalogueFromTheHost) {
    int requestId = buy(30);
    // An array is valid JSON but no shop object, and receiving it drops the catalogue loaded in
    // SetUp(). The payment that follows must be credited in full without getShopData().
    ASSERT_TRUE(callStatic(kNative, "onShopInfoGet", "(Ljava/lang/String;)V", javaString(u"[]")));
    ASSERT_EQ(AccountManager::sharedInstance()->getShopData(), nullptr);
    takeNotifications();

    answerLastPurchase(true);
    EXPECT_EQ(storedBag(), "10001=10&10003=10&10005=11&");
    EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE", "BUY_ITEM_SUCCEED " + std::to_string(requestId),
                                                 "UNIQUE_PACKAGE_PAYED"));
}

TEST_F(JvmBridgeTest, FailedPurchaseCreditsNothing) {
    int requestId = buy(30);
    takeNotifications();

    answerLastPurchase(false);
    EXPECT_EQ(storedBag(), "10005=1&");
    EXPECT_FALSE(isPackagePaid());
    EXPECT_THAT(takeNotifications(), ElementsAre("BUY_ITEM_FAILED '' 10000 " + std::to_string(requestId)));
}

struct UseCase {
    bool success;
    const char* notification;
};

TEST_F(JvmBridgeTest, ItemUseAnswerReplacesTheBagEitherWay) {
    const UseCase cases[] = {{true, "USE_ITEM_SUCCEED 7"}, {false, "USE_ITEM_FAILED '' 10001 7"}};
    for (const UseCase& c : cases) {
        // The first case has replaced the bag, so 10005 is put back; its absence afterwards shows
        // that the answer's bag replaces the old one instead of being added to it, also when the
        // use failed.
        AccountManager::sharedInstance()->refreshUserItem({{10005, 1}});
        takeNotifications();
        ASSERT_TRUE(callStatic(kNative, "onUseItemSucceed", "(ZLjava/lang/String;I)V",
                               c.success ? JNI_TRUE : JNI_FALSE, javaString(u"10001=4&10003=2&"), 7));
        EXPECT_EQ(storedBag(), "10001=4&10003=2&");
        EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE", c.notification));
    }
}

TEST_F(JvmBridgeTest, EmptyUserBagEmptiesTheBag) {
    ASSERT_TRUE(callStatic(kNative, "setUserBag", "(Ljava/lang/String;)V", javaString(u"")));
    EXPECT_EQ(AccountManager::sharedInstance()->getItemCount(10005), 0);
    EXPECT_EQ(storedBag(), "");
    EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE"));
}

TEST_F(JvmBridgeTest, NullStringsFromJavaReadAsEmpty) {
    ASSERT_TRUE(callStatic(kNative, "setUserBag", "(Ljava/lang/String;)V", static_cast<jstring>(nullptr)));
    EXPECT_EQ(storedBag(), "");
    ASSERT_TRUE(callStatic(kNative, "onHttpFailed", "(Ljava/lang/String;Ljava/lang/String;II)V",
                           javaString(u"LOGIN_FAILED_NOTIFICATION"), static_cast<jstring>(nullptr), 3, 0));
    EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE", "LOGIN_FAILED '' 3 0"));
}

TEST_F(JvmBridgeTest, ShopInfoWithBadJsonPostsTheFailureWithCodeZero) {
    // The cut-off document posts a failure and does not keep the next one from being accepted.
    // That one then stands alone in the catalogue, in place of what SetUp() loaded.
    ASSERT_TRUE(callStatic(kNative, "onShopInfoGet", "(Ljava/lang/String;)V", javaString(u"{\"shop\": [")));
    ASSERT_TRUE(callStatic(kNative, "onShopInfoGet", "(Ljava/lang/String;)V",
                           javaString(u"{\"shop\":[{\"id\":4,\"content\":[{\"objectId\":\"10003\",\"count\":3}]}]}")));
    EXPECT_THAT(takeNotifications(), ElementsAre("SHOP_INFO_HTTP_FAILED '' 0 0", "SHOP_INFO_GET"));
    ASSERT_NE(AccountManager::sharedInstance()->getShopData(), nullptr);
    EXPECT_EQ(AccountManager::sharedInstance()->getShopData()->size(), 1u);
}

TEST_F(JvmBridgeTest, LoginSignInFailuresAndAdvertsArriveFromJava) {
    ASSERT_TRUE(callStatic(kNative, "onLoginSucceed", "(Ljava/lang/String;ILjava/lang/String;)V",
                           javaString(u"weibo-token"), 42, javaString(u"\u73A9\u5BB6")));
    // itemsRemaining replaces the whole bag, which drops the 10005 it held, then days 2 picks the
    // second bonus list: 10007=5 from the server plus one 10003.
    ASSERT_TRUE(callStatic(kNative, "onSignInSucceed", "(Ljava/lang/String;)V",
                           javaString(u"{\"success\":true,\"days\":2,\"curTime\":1700000000000,"
                                      u"\"bonus\":[[{\"objectId\":\"10001\",\"count\":1}],"
                                      u"[{\"objectId\":\"10003\",\"count\":1}],[],[],[]],"
                                      u"\"itemsRemaining\":[{\"objectId\":\"10007\",\"count\":5}]}")));
    ASSERT_TRUE(callStatic(kNative, "onHttpFailed", "(Ljava/lang/String;Ljava/lang/String;II)V",
                           javaString(u"SIGN_IN_HTTP_FAILED_NOTIFICATION"), javaString(u"\u7F51\u7EDC \U0001F600"),
                           -3, 9));
    ASSERT_TRUE(callStatic(kNative, "onUnityVideoCompelet", "(Ljava/lang/String;Z)V", javaString(u"zone"),
                           JNI_TRUE));

    AccountManager* account = AccountManager::sharedInstance();
    std::string token;
    ASSERT_TRUE(account->getUserToken(token));
    EXPECT_EQ(token, "weibo-token");
    // The server's bag, then day 2's reward on top of it.
    EXPECT_EQ(storedBag(), "10003=1&10007=5&");
    ASSERT_NE(account->getCheckinData(), nullptr);
    EXPECT_EQ(account->getCheckinData()->getHit(), 2);
    std::vector<std::string> heard = takeNotifications();
    // This test leaves open how often the bag is announced. std::remove keeps the order of the
    // rest, so the sequence is still checked.
    heard.erase(std::remove(heard.begin(), heard.end(), "ITEM_AMOUNT_CHANGE"), heard.end());
    EXPECT_THAT(heard, ElementsAre("LOGIN_SUCCEED", "SIGN_IN_SUCCEED",
                                   "SIGN_IN_HTTP_FAILED '\xE7\xBD\x91\xE7\xBB\x9C \xF0\x9F\x98\x80' -3 9",
                                   "UNITY_ADS_COMPELET 'zone' true"));
}

TEST_F(JvmBridgeTest, TextIsMeasuredAndCutInJava) {
    const std::string story = "a\xE2\x82\xAC\xF0\x9F\x98\x80" "b";  // a € 😀 b
    LocalizedString* text = LocalizedString::sharedInstance();
    // The text has four characters but five UTF-16 units, as the emoji takes a surrogate pair, so
    // Java's String.length() alone would not give this answer.
    EXPECT_EQ(text->length(story), 4);
    std::string cut;
    text->subString(story, 0, 3, cut);
    EXPECT_EQ(cut, "a\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_THAT(takeJavaCalls(), ElementsAre("getUTF8Stringlength|" + story, "getUTF8Substring|" + story + "|0|3"));
    EXPECT_TRUE(ZavroJavaDelegate::weiboLogout());
    EXPECT_THAT(takeJavaCalls(), ElementsAre("WeiboLogout"));
}

TEST_F(JvmBridgeTest, MissingJavaMethodOrClassFailsTheCall) {
    // Object exists but lacks the methods, so the method lookup fails; the other class cannot be
    // found at all. Both failures raise a Java exception, which the bridge must clear, since JNI
    // forbids most calls while one is pending.
    for (const char* hostClass : {"java/lang/Object", "com/pelrin/zavro/jni/NoSuchHost"}) {
        installHost(std::make_unique<JniHost>(testJavaVM(), hostClass));
        std::string cut = "untouched";
        int requestId = 0;
        EXPECT_FALSE(AccountManager::sharedInstance()->buyLucky(17, requestId)) << hostClass;
        EXPECT_FALSE(ZavroJavaDelegate::weiboLogout());
        EXPECT_EQ(ZavroJavaDelegate::getUTF8Stringlength("abc"), 0);
        EXPECT_FALSE(ZavroJavaDelegate::getUTF8Substring("abc", 0, 1, cut));
        EXPECT_EQ(cut, "untouched");
        EXPECT_FALSE(testEnv()->ExceptionCheck());
    }
    installHost(std::make_unique<JniHost>(nullptr));
    EXPECT_FALSE(ZavroJavaDelegate::weiboLogout());
}

TEST_F(JvmBridgeTest, JavaExceptionFailsTheCallAndIsCleared) {
    // Here the lookups succeed and the Java method itself throws, with the same outcome for the
    // caller. The output string must keep its old value.
    ASSERT_TRUE(callStatic(kHost, "setFailing", "(Z)V", JNI_TRUE));
    std::string cut = "untouched";
    int requestId = 0;
    EXPECT_FALSE(AccountManager::sharedInstance()->buyLucky(17, requestId));
    EXPECT_FALSE(ZavroJavaDelegate::weiboLogout());
    EXPECT_EQ(ZavroJavaDelegate::getUTF8Stringlength("abc"), 0);
    EXPECT_FALSE(ZavroJavaDelegate::getUTF8Substring("abc", 0, 1, cut));
    EXPECT_EQ(cut, "untouched");
    EXPECT_FALSE(testEnv()->ExceptionCheck());
}

TEST_F(JvmBridgeTest, CallbackFromAnotherJavaThreadRunsOnTheMainThread) {
    ASSERT_TRUE(callStatic(kHost, "setUserBagFromOtherThread", "(Ljava/lang/String;)V", javaString(u"10003=9&")));
    // The callback is held back for the main thread: the old bag stays, unannounced, until
    // runFrame() applies the new one.
    EXPECT_EQ(storedBag(), "10005=1&");
    EXPECT_THAT(takeNotifications(), IsEmpty());

    runFrame();
    EXPECT_EQ(storedBag(), "10003=9&");
    EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE"));
}

}  // namespace
}  // namespace zavro::test
