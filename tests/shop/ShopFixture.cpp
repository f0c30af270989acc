/*
 * Builds a small game around a test and resets it afterwards. SetUp() gives the store and the
 * clock values the test owns, fills a temporary asset root with real layouts and plain pictures,
 * sets short texts, starts the event record and puts a scene on the director. After that the
 * helpers either work on the shared account or find a widget in the scene and send touches through
 * the headless backend. Tapping and pressing end with a frame, so the game has moved on when they
 * return.
 */
#include "shop/ShopFixture.h"

#include <fstream>
#include <sstream>

#include "app/GameGlobal.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "progress/Clock.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "support/GameReset.h"

namespace zavro::test {

namespace {

// These paths are relative to the source assets and are kept unchanged in the temporary root. A
// layout left off this list is not copied for the tests.
const char* const kLayouts[] = {
    "panelkit/ShopUI/NewUiRBMSHOP_1/NewUiRBMSHOP_1.json",
    "panelkit/Dialog/MessageBox/NewUiyingpian_1.json",
    "panelkit/UniquePackageUI/libaobanmian_1.json",
    "panelkit/StrengthHintUI/Full/NewUitili_1/NewUitili_1.json",
    "panelkit/StrengthHintUI/Lacked/NewUitili_1/NewUitili_1.json",
    "panelkit/LoseStrengthUI/tilimianban_1.json",
};

// Buttons take their size from their pictures: the layouts' own pictures
// are left out, so every button the tests press gets a plain one.
const char* const kButtonPictures[] = {
    "GameImages/public/close.png",
    "panelkit/Dialog/MessageBox/dianying/0 (14).png",
    "panelkit/Dialog/MessageBox/dianying/cancel.png",
    "panelkit/UniquePackageUI/buy.png",
    "panelkit/StrengthHintUI/Full/NewUitili_1/ok.png",
    "panelkit/StrengthHintUI/Lacked/NewUitili_1/tilixitong/0 (11).png",
    "panelkit/LoseStrengthUI/confirm.png",
    "panelkit/LoseStrengthUI/cancel.png",
    "GameImages/shop/ui/1_tab_enable.png",
    "GameImages/shop/ui/2_tab_enable.png",
    "GameImages/shop/ui/1_tab_disable.png",
    "GameImages/shop/ui/2_tab_disable.png",
    "GameImages/shop/ui/buy_item_button_normal.png",
    "GameImages/shop/ui/detail_button_normal.png",
    "GameImages/shop/ui/scroll_up_normal.png",
    "GameImages/shop/ui/scroll_down_normal.png",
};

// A file that cannot be opened gives an empty string, which SetUp() turns into a failure.
std::string sourceFile(const std::string& file) {
    std::ifstream in(std::string(ZAVRO_TEST_SOURCE_ASSETS) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void ShopFixture::SetUp() {
    stage::KeyValueStore::setPath(assets.file("store.db"));
    // The closure reads now at each call, so a test moves time by assigning to it. It holds the
    // fixture's address and must not be called once the fixture is gone.
    Clock::setForTesting([this] { return now; });
    for (const char* layout : kLayouts) {
        const std::string text = sourceFile(layout);
        // A fatal failure here leaves SetUp() at once; GoogleTest then skips the test body but
        // still runs TearDown().
        ASSERT_FALSE(text.empty()) << layout << " is not among the assets";
        assets.write(layout, text);
    }
    for (const char* picture : kButtonPictures) assets.writePng(picture, 60, 40);
    // Replaces the whole table, so a key not listed here has no text. The tests compare with these
    // exact words: "Price:" is the start of "Price: X 60".
    GameGlobal::stringConstants = {{"shop_failed_not_enoungh_stone", "Too few gems"},
                                   {"shop_buy_item_failed_title", "Purchase failed"},
                                   {"shop_failed_other_message", "Other"},
                                   {"shop_failed_http_message", "Network"},
                                   {"shop_load_failed_title", "No shop"},
                                   {"shop_load_failed_message", "Shop failed"},
                                   {"shop_buy_item_success_title", "Bought"},
                                   {"popup_shop_title_prefix", "Buy "},
                                   {"popup_shop_price_prefix", "Price:"},
                                   {"popup_shop_find_item_failed", "Not on sale"}};
    // Listening starts before the scene runs, so events from its first frame are recorded too.
    events_.listen();
    scene = stage::Scene::create();
    stage::Director::getInstance().runWithScene(scene);
    backend.runFrames(1);
}

void ShopFixture::TearDown() { resetGame(); }

void ShopFixture::loadCatalogue() { AccountManager::sharedInstance()->initShop(builtInCatalogueText()); }

void ShopFixture::giveItems(std::int64_t itemId, std::int64_t count) {
    // Adds to what the account holds instead of setting it: to reach a fixed total, give the
    // difference.
    AccountManager::sharedInstance()->addItem({{itemId, count}});
}

std::int64_t ShopFixture::count(std::int64_t itemId) { return AccountManager::sharedInstance()->getItemCount(itemId); }

void ShopFixture::tap(const std::string& name) {
    stage::Node* node = stage::findTouchable(*scene, stage::NodeRef{name, {}});
    // The assertion returns from this helper alone; the calling test carries on, already marked as
    // failed.
    ASSERT_NE(node, nullptr) << name;
    tap(node);
}

// Skips the search by name, which suits widgets that several tiles have alike, such as buy
// buttons.
void ShopFixture::tap(stage::Node* widget) {
    backend.tap(stage::touchCentre(*widget));
    backend.runFrames(1);
}

void ShopFixture::press(const std::string& name) {
    stage::Node* node = stage::findTouchable(*scene, stage::NodeRef{name, {}});
    ASSERT_NE(node, nullptr) << name;
    // The point is copied before the finger goes down, so the release lands on the same spot even
    // if the widget moves or goes away in the frame between.
    const stage::Vec2 at = stage::touchCentre(*node);
    backend.touchBegan(0, at);
    backend.runFrames(1);
    backend.touchEnded(0, at);
    backend.runFrames(1);
}

// Uses the same search as tap(), so true means that tap() would find a target; no touch is sent.
bool ShopFixture::canTap(const std::string& name) {
    return stage::findTouchable(*scene, stage::NodeRef{name, {}}) != nullptr;
}

std::vector<nlohmann::json> ShopFixture::events(const std::string& kind) const { return events_.of(kind); }

}  // namespace zavro::test
