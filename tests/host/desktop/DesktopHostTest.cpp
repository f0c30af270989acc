/*
 * Runs DesktopHost without a JVM, first by itself and then as the host installed in the bridge
 * fixture. Text calls are answered at once, while a purchase is accepted first and answered in the
 * next frame. The game's classes reach the host only after installHost(); until then
 * LocalizedString returns 0 and leaves its output alone.
 */
#include "host/desktop/DesktopHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/LocalizedString.h"
#include "services/AccountManager.h"
#include "services/BridgeFixture.h"
#include "services/BuiltInCatalogue.h"

namespace zavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(DesktopHostTest, MeasuresAndCutsTextItself) {
    DesktopHost host;
    std::string cut;
    EXPECT_EQ(host.getUTF8Stringlength("\xE4\xBD\xA0\xE5\xA5\xBD!"), 3);  // 你好!
    ASSERT_TRUE(host.getUTF8Substring("\xE4\xBD\xA0\xE5\xA5\xBD!", 0, 2, cut));
    EXPECT_EQ(cut, "\xE4\xBD\xA0\xE5\xA5\xBD");
    // A negative start is taken as 0 without shortening the count, so -4 and 2 give ab.
    ASSERT_TRUE(host.getUTF8Substring("abc", -4, 2, cut));
    EXPECT_EQ(cut, "ab");
    ASSERT_TRUE(host.getUTF8Substring("abc", 1, -1, cut));
    EXPECT_EQ(cut, "");
    EXPECT_TRUE(host.weiboLogout());
}

using DesktopHostAccountTest = BridgeFixture;

TEST_F(DesktopHostAccountTest, SandboxStoreAnswersAPurchaseOnTheNextFrame) {
    installHost(std::make_unique<DesktopHost>());
    AccountManager* account = AccountManager::sharedInstance();
    ASSERT_TRUE(account->initShop(builtInCatalogueText()));
    int requestId = 0;
    ASSERT_TRUE(account->buyLucky(17, requestId));  // 20 gems, paid by the host
    // Nothing may change inside buyLucky(): the caller learns the request id from it, and the
    // answer in the next frame names that id.
    EXPECT_EQ(account->getStoneCount(), 0);
    EXPECT_THAT(takeNotifications(), IsEmpty());

    runFrame();
    EXPECT_EQ(account->getStoneCount(), 20);
    EXPECT_THAT(takeNotifications(), ElementsAre("ITEM_AMOUNT_CHANGE", "BUY_ITEM_SUCCEED " + std::to_string(requestId)));
}

TEST_F(DesktopHostAccountTest, LocalizedStringGoesThroughTheHost) {
    LocalizedString* text = LocalizedString::sharedInstance();
    std::string cut = "untouched";
    EXPECT_EQ(text->length("abc"), 0);  // no host yet
    text->subString("abc", 0, 2, cut);
    EXPECT_EQ(cut, "untouched");

    installHost(std::make_unique<DesktopHost>());
    const std::string story = "\xE4\xBD\xA0\xE5\xA5\xBD\xF0\x9F\x98\x80";  // 你好😀
    EXPECT_EQ(text->length(story), 3);
    text->subString(story, 0, 2, cut);
    EXPECT_EQ(cut, "\xE4\xBD\xA0\xE5\xA5\xBD");
}

}  // namespace
}  // namespace zavro::test
