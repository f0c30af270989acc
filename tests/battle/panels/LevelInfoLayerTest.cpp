/*
 * Checks the card shown before a level starts: its stars, target score, sticker and item slots,
 * and what happens when the player taps play or exit. Tests set stars, stock or strength first,
 * open the panel, let its entrance run out, tap widgets by name and compare the recorded listener
 * calls. Chosen items are spent between the tap on play and the play callback, so those tests run
 * a few more frames. The last group covers the guided first use on level 1-6, where one shared
 * arrow moves between the first slot and the play button. Game progress and stock live in shared
 * managers, so what a test stores must be in place before the panel that shows it.
 */
#include "battle/panels/LevelInfoLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameManager.h"
#include "battle/panels/PanelFixture.h"
#include "battle/tutorial/HintArrow.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/scene/Scene.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/StatisticsManager.h"
#include "services/StatisticsSink.h"
#include "shop/PopupShopLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

// At 60 frames a second 0.7 s is 42 frames, and one more lets the end of the animation be handled.
constexpr int kEntranceFrames = 43;  // the shipped "Animation0" lasts 0.7 s

// Writes world and level into the recorded text, so a callback for the wrong level fails the
// comparison just as a missing one does.
struct Heard : LevelInfoLayerListener {
    void onLevelInfoLayerAnimationFinished(int world, int level) override {
        said.push_back("came in " + std::to_string(world) + "-" + std::to_string(level));
    }
    void onLevelInfoLayerClosed() override { said.push_back("closed"); }
    void onLevelInfoLayerDealloced() override { said.push_back("gone"); }
    void onLevelInfoLayerSelectedPlayButton(int world, int level) override {
        said.push_back("play " + std::to_string(world) + "-" + std::to_string(level));
    }
    std::vector<std::string> said;
};

class LevelInfoLayerTest : public test::PanelFixture {
protected:
    // Runs no frames, so a test can look at the panel while it is still coming in. A level that
    // create refuses gives null, and nothing is added to the scene.
    LevelInfoLayer* open(int world, int level, bool listen = true) {
        LevelInfoLayer* panel = LevelInfoLayer::create(world, level);
        if (!panel) return nullptr;
        if (listen) panel->registerListener(&heard);
        scene->addChild(panel, 5);
        return panel;
    }
    // For tests that tap play, which does not react until the entrance has ended. It is also the
    // point at which "came in" has been recorded.
    LevelInfoLayer* openAndWait(int world, int level, bool listen = true) {
        LevelInfoLayer* panel = open(world, level, listen);
        backend.runFrames(kEntranceFrames);
        return panel;
    }
    template <class T = stage::ui::Widget>
    static T* widget(LevelInfoLayer* panel, const std::string& name) {
        return stage::ui::UIHelper::seekWidget<T>(panel->getTouchGroup()->getRootWidget(), name);
    }
    static std::string picture(LevelInfoLayer* panel, const std::string& image) {
        auto* view = widget<stage::ui::ImageView>(panel, image);
        // A missing image becomes a readable text in the failure message instead of a null access.
        return view ? view->getTexture() : "(none)";
    }
    static GameManager* game() { return GameManager::sharedManager(); }
    void unlisten(LevelInfoLayer* panel) {
        panel->unregisterListener();
        heard.said.clear();
    }

    Heard heard;
};

constexpr const char* kGray = "GameImages/public/star_gray.png";
// Spelled from the layout's folder: the three steps up cancel panelkit, LevelInfoUI and
// jinruguanka_1, which leaves GameImages/public/star.png. The checks compare plain strings, so the
// unresolved form has to match exactly.
constexpr const char* kLit = "panelkit/LevelInfoUI/jinruguanka_1/../../../GameImages/public/star.png";

// The first four numbers are stored before the panel opens; the remaining fields are what it must
// then show.
struct ShownCase {
    int world, level, stars, bestScore;
    // While stars are missing this is a fixed goal that rises with the stars held: 1500, 2500 and
    // 3500 on level 1-2. With three stars it is the player's own best score, so 4321 gives 4321.
    int target;
    const char* star1;
    const char* star2;
    const char* star3;
    const char* crown;
    // The locked picture shows below three stars. With three, 1-2 shows its own sticker and 6-3
    // the default one.
    const char* paster;
    bool decorations;
};

// Joins the helpers of the plain fixture with googletest's parameter access, so one test body runs
// once for each row.
class LevelInfoShows : public LevelInfoLayerTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(LevelInfoShows, TheStoredResultTargetAndSticker) {
    const ShownCase& c = GetParam();
    // Stars and score are stored before the panel is made. No frame runs in this test, so the
    // pictures must be right as soon as the panel is in the scene.
    game()->setStar(c.world, c.level, c.stars);
    game()->setScore(c.world, c.level, c.bestScore);
    LevelInfoLayer* panel = open(c.world, c.level);
    ASSERT_NE(panel, nullptr);

    EXPECT_EQ(LevelInfoLayer::getTargetScore(c.world, c.level), c.target);
    ASSERT_NE(panel->getTargetScoreLabel(), nullptr);
    EXPECT_EQ(panel->getTargetScoreLabel()->getString(), std::to_string(c.target));
    EXPECT_EQ(panel->getTargetScoreLabel()->getPosition(), (stage::Vec2{340, 485}));
    EXPECT_EQ(panel->getTargetScoreLabel()->getCharMapFile(), "GameImages/font/16x23.png");

    EXPECT_EQ(picture(panel, "Image_14"), c.star1);
    // The widget names are not in star order: the second star is Image_14_1 and the third
    // Image_14_0.
    EXPECT_EQ(picture(panel, "Image_14_1"), c.star2);
    EXPECT_EQ(picture(panel, "Image_14_0"), c.star3);
    EXPECT_EQ(picture(panel, "xing2.0"), std::string("panelkit/LevelInfoUI/jinruguanka_1/") + c.crown);
    ASSERT_NE(panel->getPasterImage(), nullptr);
    EXPECT_EQ(panel->getPasterImage()->getTexture(), c.paster);
    EXPECT_EQ(widget(panel, "Image_19")->isVisible(), c.decorations);
    EXPECT_EQ(widget(panel, "Image_20")->isVisible(), c.decorations);
}

// Four rows walk level 1-2 through 0 to 3 stars, so each step lights one more star and changes the
// crown. The fifth row covers a level that falls back to the default sticker.
INSTANTIATE_TEST_SUITE_P(
    StoredStars, LevelInfoShows,
    ::testing::Values(
        ShownCase{1, 2, 0, 0, 1500, kGray, kGray, kGray, "jinru2.2/ssd (2).png",
                  "GameImages/pasters/unlock_paster.png", false},
        ShownCase{1, 2, 1, 1700, 2500, kLit, kGray, kGray, "jinru2.2/ssd (3).png",
                  "GameImages/pasters/unlock_paster.png", false},
        ShownCase{1, 2, 2, 2900, 3500, kLit, kLit, kGray, "jinru2.2/ssd (4).png",
                  "GameImages/pasters/unlock_paster.png", false},
        ShownCase{1, 2, 3, 4321, 4321, kLit, kLit, kLit, "huangguan.png", "GameImages/pasters/paster_1_2.png", true},
        ShownCase{6, 3, 3, 99, 99, kLit, kLit, kLit, "huangguan.png", "GameImages/pasters/paster_default.png", true}));

TEST_F(LevelInfoLayerTest, TheCardNamesItsLevel) {
    // Having both 1-2 and 2-1 would reveal world and level being swapped, which 1-1 alone cannot.
    for (auto [world, level, text] : {std::tuple{1, 2, "1-2"}, std::tuple{2, 1, "2-1"}, std::tuple{1, 1, "1-1"}}) {
        LevelInfoLayer* panel = open(world, level);
        ASSERT_NE(panel, nullptr) << text;
        stage::LabelAtlas* number = panel->getLevelNumberLabel();
        ASSERT_NE(number, nullptr) << text;
        EXPECT_EQ(number->getString(), text);
        EXPECT_EQ(number->getCharMapFile(), "GameImages/font/32x46.png");
        EXPECT_EQ(number->getParent(), widget(panel, "Panel_card")) << "it comes in with the card";
        panel->removeFromParent();
    }
}

// The refusal comes from create itself, which is why open() checks for null before it registers
// the listener.
TEST_F(LevelInfoLayerTest, AnUnknownLevelMakesNoPanel) { EXPECT_EQ(LevelInfoLayer::create(9, 9), nullptr); }

TEST_F(LevelInfoLayerTest, TheKindButtonTellsATimedLevel) {
    auto* normal = widget<stage::ui::Button>(open(1, 1), "Button_10");
    auto* timed = widget<stage::ui::Button>(open(2, 1), "Button_10");
    for (const auto& [button, picture] : {std::pair{normal, "GameImages/level_ui/level_normal_icon.png"},
                                          std::pair{timed, "GameImages/level_ui/level_time_icon.png"}}) {
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTextureNormal(), picture);
        // The three button states share one picture, so the button looks the same whether or not
        // it is pressed.
        EXPECT_EQ(button->getTexturePressed(), picture);
        EXPECT_EQ(button->getTextureDisabled(), picture);
    }
}

TEST_F(LevelInfoLayerTest, SlotsOfferTheLevelsItemsAndTheRestAreEmpty) {
    // Level 1-1 offers one item. Its stock is given before the panel opens, so the label shows 4
    // from the start.
    giveItems(10001, 4);
    LevelInfoLayer* panel = open(1, 1);
    ItemButtonWrapper* first = panel->getItemButton(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEnable());
    EXPECT_EQ(first->getItemId(), 10001);
    EXPECT_EQ(first->getCount(), 4);
    EXPECT_EQ(first->getButtonState(), kItemButtonStateAdd);
    EXPECT_EQ(first->getButton()->getTextureNormal(), "GameImages/items/item_10001.png");
    ASSERT_NE(first->getCountLabel(), nullptr);
    EXPECT_EQ(first->getCountLabel()->getString(), "4");
    // Either form is accepted: the button was never made, or it exists but is not attached to
    // anything.
    EXPECT_TRUE(first->getAddButton() == nullptr || first->getAddButton()->getParent() == nullptr)
        << "no + to buy an item the player holds";

    // Unused slots still have a wrapper and a button, but they show the disabled picture and take
    // no touches.
    for (int i : {1, 2}) {
        ItemButtonWrapper* empty = panel->getItemButton(i);
        ASSERT_NE(empty, nullptr);
        EXPECT_FALSE(empty->isEnable()) << i;
        EXPECT_EQ(empty->getButton()->getTextureNormal(), "GameImages/items/item_disable.png");
        EXPECT_FALSE(empty->getButton()->isTouchEnabled());
        EXPECT_EQ(empty->getAddButton(), nullptr);
        EXPECT_EQ(empty->getCountLabel(), nullptr);
    }
    // The slots are numbered 0 to 2, and an index past them gives null.
    EXPECT_EQ(panel->getItemButton(3), nullptr);
}

TEST_F(LevelInfoLayerTest, TheStockSitsTopLeftAndTheBadgeBottomRightOfTheSlot) {
    // A picture of known size makes the positions checkable: 12 is a tenth of 120 and 90 is nine
    // tenths of 100 for the stock label, while the badge at (108, 10) mirrors it. It has to exist
    // before the panel is made.
    assets.writePng("panelkit/LevelInfoUI/jinruguanka_1/slot.png", 120, 100);
    LevelInfoLayer* panel = open(1, 1);
    ItemButtonWrapper* slot = panel->getItemButton(0);
    ASSERT_NE(slot->getCountLabel(), nullptr);
    ASSERT_NE(slot->getCountLabel()->getParent(), nullptr);
    EXPECT_EQ(slot->getCountLabel()->getParent()->getContentSize(), (stage::Size{120, 100})) << "on the slot's image";
    EXPECT_EQ(slot->getCountLabel()->getPosition(), (stage::Vec2{12, 90}));
    EXPECT_EQ(slot->getCountLabel()->getCharMapFile(), "GameImages/font/13x21.png");
    EXPECT_EQ(slot->getAddButton()->getPosition(), (stage::Vec2{108, 10}));
    EXPECT_EQ(slot->getAddButton()->getTextureNormal(), "GameImages/items/item_add.png");
    EXPECT_EQ(slot->getAddButton()->getTexturePressed(), "GameImages/items/item_add_selected.png");
    // The plus shows because no stock was held. With one item in hand the tap chooses the slot
    // instead of opening the pop-up shop, and the tick takes the corner where the plus was.
    giveItems(10001, 1);
    panel->onItemAmountChanged();
    tap("1");
    EXPECT_EQ(slot->getSelectedIcon()->getPosition(), (stage::Vec2{108, 10}));
    EXPECT_EQ(slot->getSelectedIcon()->getTexture(), "GameImages/items/item_purchased.png");
}

TEST_F(LevelInfoLayerTest, PlayWaitsForTheEntranceToEnd) {
    // Three stars earn the sticker, whose scale must have settled at 1 by the end of the entrance.
    game()->setStar(1, 1, 3);
    LevelInfoLayer* panel = open(1, 1);
    // Play is blocked during the entrance, so a level cannot start before the listener has heard
    // that the panel came in.
    EXPECT_FALSE(canTap("Button_11"));
    EXPECT_TRUE(heard.said.empty());
    backend.runFrames(kEntranceFrames);
    EXPECT_EQ(heard.said, std::vector<std::string>{"came in 1-1"});
    EXPECT_EQ(panel->getPasterImage()->getScale(), 1.0f);
    tap("Button_11");
    EXPECT_EQ(heard.said.back(), "play 1-1");
}

TEST_F(LevelInfoLayerTest, ChoosingAndDroppingAnItemToggleItsSlot) {
    giveItems(10003, 2);
    LevelInfoLayer* panel = openAndWait(1, 2);
    // Slots count from 0 but the buttons are named from 1, so slot 1 is the button "2". On level
    // 1-2 it holds item 10003.
    ItemButtonWrapper* slot = panel->getItemButton(1);
    tap("2");
    EXPECT_EQ(slot->getButtonState(), kItemButtonStateSelected);
    ASSERT_NE(slot->getSelectedIcon(), nullptr);
    EXPECT_NE(slot->getSelectedIcon()->getParent(), nullptr) << "the tick shows";
    tap("2");
    EXPECT_EQ(slot->getButtonState(), kItemButtonStateAdd);
    // Dropping the item detaches the tick but keeps the object, so its parent can be read here and
    // the next tap can show it again.
    EXPECT_EQ(slot->getSelectedIcon()->getParent(), nullptr);
    tap("2");
    EXPECT_EQ(slot->getButtonState(), kItemButtonStateSelected);
}

// The "+" offers to buy: it shows on a slot whose item the player lacks, and
// comes and goes with the stock.
TEST_F(LevelInfoLayerTest, ThePlusShowsOnlyWhileThePlayerHasNoneOfTheItem) {
    // The button counts as shown only when it is attached, since it may exist without a parent.
    auto plusShows = [](ItemButtonWrapper* slot) {
        return slot->getAddButton() != nullptr && slot->getAddButton()->getParent() != nullptr;
    };
    LevelInfoLayer* panel = openAndWait(1, 2);
    ItemButtonWrapper* slot = panel->getItemButton(1);
    EXPECT_TRUE(plusShows(slot)) << "none held";
    giveItems(10003, 2);
    // Called directly, so the check below does not depend on when a notification would arrive.
    panel->onItemAmountChanged();
    EXPECT_FALSE(plusShows(slot)) << "two held";
    // Choosing and dropping passes through the state in which a plus could come back. It must
    // depend on the stock, not on the slot's state alone.
    tap("2");
    tap("2");
    EXPECT_EQ(slot->getButtonState(), kItemButtonStateAdd);
    EXPECT_FALSE(plusShows(slot)) << "dropped, still held";
    // A negative amount takes the two items away again, which brings the stock back to none.
    giveItems(10003, -2);
    panel->onItemAmountChanged();
    EXPECT_TRUE(plusShows(slot)) << "none left";
}

TEST_F(LevelInfoLayerTest, PlayWithoutItemsGoesStraightToTheListenerOrRemovesThePanel) {
    openAndWait(1, 2);
    tap("Button_11");
    EXPECT_EQ(heard.said.back(), "play 1-2");
    EXPECT_TRUE(game()->getPurchasedItems().empty());

    // Without a listener the panel removes itself when play is tapped. The reference keeps it
    // alive so that its parent can be checked.
    stage::RefPtr<LevelInfoLayer> alone(openAndWait(1, 2, false));
    tap("Button_11");
    backend.runFrames(1);
    EXPECT_EQ(alone->getParent(), nullptr);
}

TEST_F(LevelInfoLayerTest, ALevelWithoutALayoutIsNotStartedAndCostsNothing) {
    giveItems(10001, 1);
    // Read after the gift, so the comparison below shows that the chosen item was not spent.
    const long long lines = AccountManager::sharedInstance()->getItemCount(10001);
    // The panel opens for 1-7, unlike 9-9, but its play is refused. An item is chosen first to
    // show that the refusal comes before any spending.
    openAndWait(1, 7);
    tap("1");
    tap("Button_11");
    backend.runFrames(30);
    EXPECT_EQ(heard.said, (std::vector<std::string>{"came in 1-7"})) << "no play was reported";
    EXPECT_TRUE(game()->getPurchasedItems().empty());
    EXPECT_EQ(AccountManager::sharedInstance()->getItemCount(10001), lines);
    // The refused play must not be written to the analytics either.
    EXPECT_TRUE(events("analytics").empty());
    EXPECT_TRUE(canTap("Button_13")) << "a box says why, with its OK";
}

TEST_F(LevelInfoLayerTest, TwoChosenItemsAreSpentInOneRequestBeforeThePlay) {
    giveItems(10001, 1);
    giveItems(10005, 3);
    // Read after the gift and compared by difference, so the check holds whatever the stock was
    // before.
    const long long guns = AccountManager::sharedInstance()->getItemCount(10005);
    // Raised to 1 first, because a count of 0 afterwards proves a reset only if it was something
    // else before.
    game()->increaseRetryCount();
    LevelInfoLayer* panel = openAndWait(1, 2);
    tap("1");
    tap("3");
    tap("Button_11");
    // The spending is answered after the tap, and the play is reported once the items are gone.
    // The frames give that answer time to arrive.
    backend.runFrames(2);
    EXPECT_EQ(heard.said, (std::vector<std::string>{"came in 1-2", "play 1-2"}));
    EXPECT_EQ(panel->getProgressLayer(), nullptr) << "the spinner is gone once the items are spent";
    EXPECT_EQ(game()->getPurchasedItems(), (std::set<int>{10001, 10005}));
    EXPECT_EQ(game()->getRetryCount(), 0);
    EXPECT_EQ(AccountManager::sharedInstance()->getItemCount(10001), 0);
    // One piece is spent, not the whole stock: three or more were held, and one fewer remains.
    EXPECT_EQ(AccountManager::sharedInstance()->getItemCount(10005), guns - 1);
    EXPECT_EQ(panel->getItemButton(0)->getButtonState(), kItemButtonStateAdd) << "none left: offered again";
    EXPECT_EQ(panel->getItemButton(0)->getCountLabel()->getString(), "0");
}

TEST_F(LevelInfoLayerTest, OnlyAPlayWithoutItemsIsReportedAsBegun) {
    // Stores each report as event and mission in one text. It writes to a vector outside itself
    // because the manager takes ownership of the sink, while the test still needs to read the
    // result.
    struct Reports : StatisticsSink {
        explicit Reports(std::vector<std::string>& into) : into(into) {}
        void write(const StatisticsReport& report) override { into.push_back(report.event + " " + report.mission); }
        std::vector<std::string>& into;
    };
    std::vector<std::string> reports;
    StatisticsManager::sharedManager()->setSink(std::make_unique<Reports>(reports));
    giveItems(10001, 1);
    openAndWait(1, 2);
    tap("1");
    tap("Button_11");
    backend.runFrames(2);
    EXPECT_TRUE(reports.empty());
    // The second panel has nothing chosen, and this time the begin report is expected. The vector
    // was empty before, so exactly one report must come from this play.
    openAndWait(1, 2);
    tap("Button_11");
    EXPECT_EQ(reports, std::vector<std::string>{"begin " + StatisticsManager::missionId(1, 2)});
    // The manager outlives this test and the sink refers to a local vector, so the sink must be
    // dropped before the vector goes away.
    StatisticsManager::sharedManager()->setSink(nullptr);
}

TEST_F(LevelInfoLayerTest, WithoutStrengthChosenItemsAreKeptAndTheListenerDecides) {
    giveItems(10001, 1);
    // Takes away whatever strength there is, down to none. The play is still passed to the
    // listener, but the chosen item must not be spent on a level that may not start.
    game()->minusStrength(game()->getStrength());
    openAndWait(1, 2);
    tap("1");
    tap("Button_11");
    EXPECT_EQ(heard.said.back(), "play 1-2");
    EXPECT_EQ(AccountManager::sharedInstance()->getItemCount(10001), 1);
    EXPECT_TRUE(game()->getPurchasedItems().empty());
}

TEST_F(LevelInfoLayerTest, AFailedSpendSaysWhyAndThePanelStays) {
    struct Case {
        int code;
        const char* message;
    };
    // Code 10001 has a message of its own, while 500 is shown as a network failure.
    for (const Case& c : {Case{10001, "None left"}, Case{500, "Network"}}) {
        LevelInfoLayer* panel = openAndWait(1, 2);
        // Shown by hand because no spending runs here: the failure callback is called directly and
        // must take the spinner down.
        panel->showProgressLayer();
        panel->onUseItemFailed(c.code, "");
        EXPECT_EQ(panel->getProgressLayer(), nullptr);
        MessageBoxLayer* box = nullptr;
        for (stage::Node* child : panel->getChildren()) {
            if (auto* found = dynamic_cast<MessageBoxLayer*>(child)) box = found;
        }
        ASSERT_NE(box, nullptr) << c.code;
        backend.runFrames(30);
        EXPECT_EQ(box->getTitleLabel()->getString(), "Cannot use");
        EXPECT_EQ(box->getMessageLabel()->getString(), c.message);
        EXPECT_NE(panel->getParent(), nullptr);
        panel->removeFromParent();
    }
}

TEST_F(LevelInfoLayerTest, AnItemWithoutStockOpensThePopUpShopAndBuyingChoosesIt) {
    LevelInfoLayer* panel = openAndWait(1, 2);
    tap("1");
    PopupShopLayer* popup = nullptr;
    for (stage::Node* child : panel->getChildren()) {
        if (auto* found = dynamic_cast<PopupShopLayer*>(child)) popup = found;
    }
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getItemId(), 10001);
    // Tapping an item that is out of stock opens the shop but does not choose the slot yet.
    EXPECT_EQ(panel->getItemButton(0)->getButtonState(), kItemButtonStateAdd);

    giveItems(10001, 1);
    // The pop-up's answer is given through its listener interface, so no real purchase runs. The
    // stock is added first, since the callback is what chooses the slot.
    static_cast<PopupShopLayerListener*>(panel)->onBuyItemSucceed(10001);
    EXPECT_EQ(panel->getItemButton(0)->getButtonState(), kItemButtonStateSelected);
    // The bought item's id decides which slot is chosen, so the neighbour must stay as it was.
    EXPECT_EQ(panel->getItemButton(1)->getButtonState(), kItemButtonStateAdd);
}

TEST_F(LevelInfoLayerTest, AStockThatRunsOutReturnsTheSlotToAdd) {
    giveItems(10003, 1);
    LevelInfoLayer* panel = openAndWait(1, 2);
    tap("2");
    ASSERT_EQ(panel->getItemButton(1)->getButtonState(), kItemButtonStateSelected);
    // The stock is used up outside the panel, and nothing here tells the panel directly. It must
    // hear of the change from the account within a frame, or a slot would stay chosen for an item
    // no longer held.
    AccountManager::sharedInstance()->consumeItem({{10003, 1}});
    backend.runFrames(1);
    EXPECT_EQ(panel->getItemButton(1)->getButtonState(), kItemButtonStateAdd);
    EXPECT_EQ(panel->getItemButton(1)->getCountLabel()->getString(), "0");
}

TEST_F(LevelInfoLayerTest, ExitTellsTheListenerOrRemovesThePanel) {
    openAndWait(1, 1);
    tap("Button_16");
    EXPECT_EQ(heard.said.back(), "closed");

    // The same button without a listener: the panel then has to take itself away, as nobody else
    // would.
    stage::RefPtr<LevelInfoLayer> alone(openAndWait(1, 1, false));
    tap("Button_16");
    EXPECT_EQ(alone->getParent(), nullptr);
}

TEST_F(LevelInfoLayerTest, TheListenerHearsThePanelGo) {
    LevelInfoLayer* panel = openAndWait(1, 1);
    // Clears the entrance message, so that "gone" is the only entry left to compare.
    heard.said.clear();
    // The scene held the panel, so the pointer must not be used after this line.
    panel->removeFromParent();
    backend.runFrames(1);
    EXPECT_EQ(heard.said, std::vector<std::string>{"gone"});
}

TEST_F(LevelInfoLayerTest, ThePanelTakesEveryTouch) {
    struct Below : stage::TouchHandler {
        // Counts a touch that gets past the panel and claims it, as a screen underneath would.
        bool onTouchBegan(stage::Touch&) override { return ++began, true; }
        int began = 0;
    } below;
    auto& dispatcher = stage::Director::getInstance().getTouchDispatcher();
    dispatcher.addTargetedHandler(&below, 0, true);
    openAndWait(1, 1);
    // One point near a lower corner and one high in the middle show that the panel blocks touches
    // outside its card too.
    backend.tap({20, 20});
    backend.tap({320, 900});
    backend.runFrames(1);
    EXPECT_EQ(below.began, 0);
    dispatcher.removeHandler(&below);
}

TEST_F(LevelInfoLayerTest, AnUnreadableLayoutStillComesInAndPlays) {
    // Written before the panel is made, which must still succeed. What comes from the layout is
    // then null, such as the play button and the sticker.
    assets.write(LevelInfoLayer::kLayoutFile, "{not json");
    giveItems(10001, 2);
    LevelInfoLayer* panel = open(1, 2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPlayButton(), nullptr);
    EXPECT_EQ(panel->getPasterImage(), nullptr);
    // The slot knows its item and stock without the layout, so it is enabled even though it has no
    // label to show the count.
    EXPECT_TRUE(panel->getItemButton(0)->isEnable());
    EXPECT_EQ(panel->getItemButton(0)->getCountLabel(), nullptr);
    backend.runFrames(61);  // an action no file defines lasts a second
    // The listener still hears of the entrance, so one that waits for it is not left hanging.
    EXPECT_EQ(heard.said, std::vector<std::string>{"came in 1-2"});
}

// Covers the guided first use, in which play stays locked until the item in the first slot is
// chosen.
class FirstUseTutorial : public LevelInfoLayerTest {
protected:
    // Turns the target's position into world coordinates and adds the arrow's offset: a button at
    // (100, 200) puts the arrow at (140, 240). The arrow's own position is relative to the panel,
    // so the two agree while the panel sits at the origin.
    stage::Vec2 arrowOn(stage::ui::Widget* target) const {
        return target->getParent()->convertToWorldSpace(target->getPosition()) + stage::Vec2{40, 40};
    }
};

TEST_F(FirstUseTutorial, TheArrowLeadsFromTheFirstSlotToPlayAndBack) {
    // With stock in hand the tap chooses the item at once; without it the pop-up shop would open
    // first.
    giveItems(10001, 2);
    LevelInfoLayer* panel = openAndWait(1, 6);
    ASSERT_TRUE(panel->isFirstPlayTutorial());
    HintArrow* arrow = HintArrow::sharedInstance();
    // There is a single shared arrow, and the panel takes it in as its child while it guides.
    ASSERT_EQ(arrow->getParent(), panel);
    EXPECT_EQ(arrow->getPosition(), arrowOn(panel->getItemButton(0)->getButton()));
    EXPECT_FALSE(panel->getPlayButton()->isTouchEnabled());
    // The locked button uses as its normal picture the one that becomes the pressed picture once
    // play is unlocked.
    EXPECT_EQ(panel->getPlayButton()->getTextureNormal(), "panelkit/LevelInfoUI/jinruguanka_1/1 (1).png");

    tap("1");
    EXPECT_EQ(arrow->getPosition(), arrowOn(panel->getPlayButton()));
    EXPECT_TRUE(panel->getPlayButton()->isTouchEnabled());
    EXPECT_EQ(panel->getPlayButton()->getTextureNormal(), "panelkit/LevelInfoUI/jinruguanka_1/1 (2).png");
    EXPECT_EQ(panel->getPlayButton()->getTexturePressed(), "panelkit/LevelInfoUI/jinruguanka_1/1 (1).png");

    // Dropping the item must lock play again, or the guided step could be passed without an item.
    tap("1");
    EXPECT_EQ(arrow->getPosition(), arrowOn(panel->getItemButton(0)->getButton()));
    EXPECT_FALSE(panel->getPlayButton()->isTouchEnabled());

    // Chosen once more because the drop above locked the play button.
    tap("1");
    tap("Button_11");
    backend.runFrames(2);
    EXPECT_EQ(heard.said.back(), "play 1-6");
    EXPECT_FALSE(game()->getUserDefaultsDataManager()->isFirstPlayTutorial()) << "the guided use is done";
}

TEST_F(FirstUseTutorial, AnItemBoughtInThePopUpShopIsChosenAndOpensThePlay) {
    // Gems are given but no item, so the whole way through the pop-up shop is taken, with a real
    // purchase at its end.
    giveItems(kStoneItemId, 1000);
    LevelInfoLayer* panel = openAndWait(1, 6);
    ASSERT_EQ(panel->getItemButton(0)->getCount(), 0);
    tap("1");
    backend.runFrames(60);  // the pop-up's card opens and finds the offer
    tap("Button_13");
    // Time for the purchase to be answered and for the panel to choose the slot that was bought.
    backend.runFrames(3);
    EXPECT_EQ(panel->getItemButton(0)->getButtonState(), kItemButtonStateSelected);
    // The offer decides how many pieces are added, so the test asks only for more than none.
    EXPECT_GT(panel->getItemButton(0)->getCount(), 0);
    EXPECT_EQ(HintArrow::sharedInstance()->getPosition(), arrowOn(panel->getPlayButton()));
    EXPECT_TRUE(panel->getPlayButton()->isTouchEnabled());
    ASSERT_EQ(events("purchase").size(), 1u);
    EXPECT_EQ(events("purchase")[0].value("outcome", ""), "succeeded");
    tap("Button_11");
    backend.runFrames(2);
    EXPECT_EQ(heard.said.back(), "play 1-6");
    EXPECT_EQ(game()->getPurchasedItems(), std::set<int>{10001});
}

TEST_F(FirstUseTutorial, OnlyTheFirstPlayOfTheLevelIsGuided) {
    // Marks the guided use as done before the panel is made, so even level 1-6 opens with play
    // unlocked and no guidance.
    game()->getUserDefaultsDataManager()->setFirstPlayTutorialTag();
    LevelInfoLayer* panel = openAndWait(1, 6);
    EXPECT_FALSE(panel->isFirstPlayTutorial());
    EXPECT_TRUE(panel->getPlayButton()->isTouchEnabled());
    EXPECT_FALSE(open(1, 2)->isFirstPlayTutorial());
}

TEST_F(FirstUseTutorial, LeavingTheSceneTakesTheArrowAlong) {
    LevelInfoLayer* panel = openAndWait(1, 6);
    ASSERT_EQ(HintArrow::sharedInstance()->getParent(), panel);
    panel->removeFromParent();
    // The arrow outlives the panel because it is shared. It has to be detached on leaving, so that
    // a later panel can take it in.
    EXPECT_EQ(HintArrow::sharedInstance()->getParent(), nullptr);
}

}  // namespace
}  // namespace zavro
