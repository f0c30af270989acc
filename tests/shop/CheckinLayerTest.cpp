/*
 * Drives the daily check-in from the account's side to the panel's: a test sets the clock, checks
 * in through the account manager, opens the panel with the outcome and then reads its widgets, the
 * item counts and the recorded events. The account keeps the combo and last day between panels, so
 * the order of check-ins within a test decides what the next panel shows. Other tests cover the
 * countdown, closing, touches and a full drawing with the built assets.
 */
#include "shop/CheckinLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "services/AccountManager.h"
#include "shop/ShopFixture.h"
#include "support/TimeZone.h"

namespace zavro {
namespace {

// Taking off the remainder by this length goes back to midnight UTC: 1700000000 leaves 80000, so
// midnight is 1699920000 and 10:00 is 1699956000.
constexpr long kDay = 86'400;
// 10:00:00 UTC of a day in November 2023; the tests' local time is UTC
// unless a test says otherwise.
constexpr long kMorning = 1'700'000'000 - 1'700'000'000 % kDay + 10 * 3600;
constexpr std::int64_t kAim = 10001;
constexpr std::int64_t kShell = 10003;
constexpr std::int64_t kGun = 10005;

// Keeps the calls in one list, so a test can check their order as well as their number.
struct Heard : CheckinLayerListener {
    void onCheckinLayerClosed() override { heard.push_back("closed"); }
    void onCheckinLayerDealloced() override { heard.push_back("dealloced"); }
    void onCheckinLayerSelectedGetButton() override { heard.push_back("get"); }
    std::vector<std::string> heard;
};

class CheckinLayerTest : public test::ShopFixture {
protected:
    // As a member it is in force before SetUp runs; a test that needs another zone builds its own
    // on top of it.
    test::TimeZone utc{"UTC0"};
    void SetUp() override {
        ShopFixture::SetUp();
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        // The purge follows the change of asset root, so no picture cached under the earlier root
        // is used for the panel.
        stage::PictureCache::getInstance().purge();
        now = kMorning;
    }
    // The check-in of the day `day` days after the first, and its panel,
    // opened as the top bar opens it.
    CheckinLayer* checkInOn(int day) {
        // The date is counted from kMorning and not from the present clock, so calls with 1 and
        // then 3 leave out a day.
        now = kMorning + day * kDay;
        AccountManager* account = AccountManager::sharedInstance();
        account->checkIn();
        // The account must check in first: the panel is given that outcome, and without any
        // check-in create returns null.
        CheckinLayer* panel = CheckinLayer::create(account->getCheckinData()->getSuccess());
        scene->addChild(panel);
        runFrames(test::kOpeningFrames);
        return panel;
    }
    // The layout numbers its pictures: Image_6 to Image_9 are the slots of days 1 to 4, Image_18
    // to Image_21 their rewards, Image_13 the reward of day 5 and Image_23 the reward of today.
    static stage::ui::ImageView* image(CheckinLayer* panel, int n) {
        return stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(panel->getLayout(), "Image_" + std::to_string(n));
    }
    // The pictures added over the layout at the slot of that day (1..4).
    static int marksOn(CheckinLayer* panel, int day, const std::string& picture) {
        // A mark is a sibling of the slot and not its child, so it is found by an equal position
        // and its picture. The slot itself is left out. Counting, rather than stopping at the
        // first, lets a test notice a mark that was added twice.
        stage::ui::ImageView* slot = image(panel, day + 5);
        int marks = 0;
        for (stage::Node* child : slot->getParent()->getChildren()) {
            auto* view = dynamic_cast<stage::ui::ImageView*>(child);
            if (view && view != slot && view->getPosition() == slot->getPosition() && view->getTexture() == picture) {
                ++marks;
            }
        }
        return marks;
    }
    static int doneMarksOn(CheckinLayer* panel, int day) { return marksOn(panel, day, CheckinLayer::kDoneMark); }
    // Looks at direct children of the touch group only; null means the armature of a reward taken
    // has not been added.
    static stage::Armature* gotArmature(CheckinLayer* panel) {
        for (stage::Node* child : panel->getTouchGroup()->getChildren()) {
            if (auto* armature = dynamic_cast<stage::Armature*>(child)) return armature;
        }
        return nullptr;
    }
    void closePanels() {
        // The loop walks a copy, because each removal changes the scene's own list of children.
        // Everything in the scene goes, not just panels.
        for (stage::Node* child : std::vector<stage::Node*>(scene->getChildren())) child->removeFromParent();
        runFrames(1);
    }
};

TEST_F(CheckinLayerTest, FiveDaysInARowWalkTheCycleAndFillTheBag) {
    const char* const firstRewards[] = {"item_10001", "item_10003", "item_10001", "item_10003", "item_10005"};
    // The counts before the first day are kept, so the test checks what was gained and doesn't
    // depend on what the bag holds at the start.
    const std::int64_t aim = count(kAim);
    const std::int64_t shell = count(kShell);
    const std::int64_t gun = count(kGun);
    for (int day = 1; day <= 5; ++day) {
        SCOPED_TRACE("day " + std::to_string(day));
        CheckinLayer* panel = checkInOn(day - 1);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(AccountManager::sharedInstance()->getCheckinData()->getHit(), day);
        // On day 3 this expects one mark each on days 1 and 2, and the next loop none on days 3
        // and 4. On day 5 all four slots are marked and the next loop has nothing to do.
        for (int done = 1; done < day && done <= 4; ++done) EXPECT_EQ(doneMarksOn(panel, done), 1) << done;
        for (int later = day; later <= 4; ++later) EXPECT_EQ(doneMarksOn(panel, later), 0) << later;
        EXPECT_EQ(image(panel, 23)->getTexture(), std::string("GameImages/items/") + firstRewards[day - 1] + ".png");
        if (day <= 4) {
            EXPECT_EQ(panel->getHitWidget(), image(panel, day + 5));
            EXPECT_EQ(image(panel, day + 5)->getTexture(), CheckinLayer::kTodaySlot);
        } else {
            EXPECT_EQ(panel->getHitWidget(), nullptr) << "day 5 has no slot of the row";
        }
        ASSERT_NE(panel->getGetButton(), nullptr);
        EXPECT_FALSE(panel->isGot());
        tap("Button_5");
        EXPECT_TRUE(panel->isGot());
        ASSERT_NE(gotArmature(panel), nullptr);
        EXPECT_EQ(gotArmature(panel)->getAnimation()->getCurrentMovementID(), "Animation1");
        EXPECT_FALSE(panel->getGetButton()->isEnabled());
        // Today's mark appears only with the tap: the loop above found none on this slot before
        // it.
        if (day <= 4) {
            EXPECT_EQ(doneMarksOn(panel, day), 1) << "today counts as done";
        }
        closePanels();
    }
    // Days 1 and 3 give the first item, days 2 and 4 the second and day 5 the third, hence gains
    // of 2, 2 and 1.
    EXPECT_EQ(count(kAim), aim + 2);
    EXPECT_EQ(count(kShell), shell + 2);
    EXPECT_EQ(count(kGun), gun + 1);

    const std::vector<nlohmann::json> checkins = events("checkin");
    ASSERT_EQ(checkins.size(), 5u);
    for (int day = 1; day <= 5; ++day) {
        EXPECT_EQ(checkins[day - 1]["combo"], day);
        EXPECT_EQ(checkins[day - 1]["day"], checkins[0]["day"].get<int>() + day - 1);
    }
    // The explicit array makes a list holding one object with two keys. The outer parentheses keep
    // the macro from splitting the expression at its commas.
    EXPECT_EQ(checkins[4]["items"], (nlohmann::json::array({{{"item", kGun}, {"count", 1}}})));
}

TEST_F(CheckinLayerTest, AGapStartsTheCycleAgain) {
    const std::int64_t aim = count(kAim);
    const std::int64_t shell = count(kShell);
    checkInOn(0);
    closePanels();
    checkInOn(1);
    closePanels();
    CheckinLayer* panel = checkInOn(3);  // a day missed
    EXPECT_EQ(AccountManager::sharedInstance()->getCheckinData()->getHit(), 1);
    EXPECT_EQ(panel->getHitWidget(), image(panel, 6));
    for (int day = 1; day <= 4; ++day) EXPECT_EQ(doneMarksOn(panel, day), 0) << day;
    // The get button is not tapped in this test, yet the counts rise: the reward comes with the
    // check-in itself. Days 0 and 3 both stand at combo 1 and give the first item, day 1 gives the
    // second.
    EXPECT_EQ(count(kAim), aim + 2);
    EXPECT_EQ(count(kShell), shell + 1);
    EXPECT_EQ(events("checkin").back()["combo"], 1);
}

TEST_F(CheckinLayerTest, ASecondCheckInOfTheDayOffersNothingAndShowsTheDayGot) {
    const std::int64_t aim = count(kAim);
    checkInOn(0);
    closePanels();
    // An hour later it is 11:00 of the same local day, so the account refuses the second check-in.
    now += 3600;
    AccountManager::sharedInstance()->checkIn();
    ASSERT_FALSE(AccountManager::sharedInstance()->getCheckinData()->getSuccess());
    CheckinLayer* panel = CheckinLayer::create(false);
    scene->addChild(panel);
    EXPECT_EQ(panel->getGetButton(), nullptr);
    EXPECT_FALSE(canTap("Button_5"));
    // With nothing to take, the panel passes to the got state by itself, but not before it has
    // opened; hence one check before the opening frames and one after.
    EXPECT_FALSE(panel->isGot());
    runFrames(test::kOpeningFrames);
    EXPECT_TRUE(panel->isGot()) << "once the panel has opened";
    EXPECT_NE(gotArmature(panel), nullptr);
    EXPECT_EQ(doneMarksOn(panel, 1), 1);
    EXPECT_EQ(count(kAim), aim + 1) << "one reward a day";
    EXPECT_EQ(events("checkin").size(), 1u);
}

TEST_F(CheckinLayerTest, EveryDayShowsItsRewardAndItsName) {
    CheckinLayer* panel = checkInOn(0);
    const std::int64_t rewards[] = {kAim, kShell, kAim, kShell};
    for (int day = 1; day <= 4; ++day) {
        EXPECT_EQ(image(panel, day + 17)->getTexture(), "GameImages/items/item_" + std::to_string(rewards[day - 1]) + ".png");
        stage::ui::ImageView* slot = image(panel, day + 5);
        bool named = false;
        for (stage::Node* child : slot->getParent()->getChildren()) {
            auto* view = dynamic_cast<stage::ui::ImageView*>(child);
            // The name is a separate picture 58 units below the slot's position, again a sibling.
            // The flag gathers over all siblings, since their order isn't fixed here.
            named |= view && view->getPosition() == slot->getPosition() + stage::Vec2{0, -58} &&
                     view->getTexture() == "panelkit/CheckinUI/meiriqiandao/item_name_" +
                                               std::to_string(rewards[day - 1]) + ".png";
        }
        EXPECT_TRUE(named) << day;
    }
    EXPECT_EQ(image(panel, 13)->getTexture(), "GameImages/items/item_10005.png");
}

struct ClockCase {
    const char* zone;  // the local time zone, as TZ gives it
    long secondsAfterTen;  // after 10:00:00 UTC
    const char* shown;
};

// googletest finds this overload by the argument's type and uses it to describe the parameter when
// a case fails.
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.zone << ", 10:00 UTC + " << c.secondsAfterTen << " s"; }

class CheckinCountdown : public CheckinLayerTest, public ::testing::WithParamInterface<ClockCase> {};

// The check-in day turns at local midnight, and so does the countdown.
TEST_P(CheckinCountdown, CountsDownToTheNextLocalMidnight) {
    // The zone has to be set before the check-in and the panel, as both depend on where local
    // midnight falls.
    test::TimeZone zone(GetParam().zone);
    CheckinLayer* panel = checkInOn(0);
    // Whole seconds are shown: half a second clear of the opening frames.
    panel->updateTime(static_cast<float>(GetParam().secondsAfterTen) - test::kOpeningFrames * test::kFrame + 0.5f);
    // At 10:00 UTC there are 14 hours left, so 30 minutes and 15 seconds later 13:29:45 is shown.
    // At exactly 14 hours the new day has begun and the count starts over at 24:00:00, not at
    // zero.
    EXPECT_EQ(panel->getCountdownLabel()->getString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Times, CheckinCountdown,
                         ::testing::Values(ClockCase{"UTC0", 0, "14:00:00"}, ClockCase{"UTC0", 30 * 60 + 15, "13:29:45"},
                                           ClockCase{"UTC0", 14 * 3600 - 1, "00:00:01"},
                                           ClockCase{"UTC0", 14 * 3600, "24:00:00"},
                                           // 18:00 eight hours east of UTC
                                           ClockCase{"CST-8", 0, "06:00:00"},
                                           // 05:00 five hours west, and 19:00 at midnight UTC
                                           ClockCase{"EST5", 0, "19:00:00"},
                                           ClockCase{"EST5", 14 * 3600, "05:00:00"}));

TEST_F(CheckinLayerTest, TheCountdownFollowsTheClockWhileShown) {
    CheckinLayer* panel = checkInOn(0);
    // The extra part of a second from the opening frames isn't shown, so the label stands five
    // whole seconds below 14:00:00.
    runFrames(60 * 5);
    EXPECT_EQ(panel->getCountdownLabel()->getString(), "13:59:55");
}

TEST_F(CheckinLayerTest, CloseTellsTheListenerAndDestructionToo) {
    // Declared outside the block so that it outlives the panel, which still calls its listener
    // while being destroyed.
    Heard heard;
    {
        // This reference keeps the panel alive after it leaves the scene, so "dealloced" can be
        // heard only once the block ends.
        stage::RefPtr<CheckinLayer> panel(checkInOn(0));
        panel->registerListener(&heard);
        tap("Button_22");
        EXPECT_EQ(heard.heard, std::vector<std::string>{"closed"});
        EXPECT_EQ(panel->getParent(), scene) << "the listener removes the panel";
        panel->removeFromParent();
        runFrames(1);
    }
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"closed", "dealloced"}));
    EXPECT_FALSE(stage::ArmatureDataManager::getInstance().isRegistered(CheckinLayer::kArmatureFile));
}

TEST_F(CheckinLayerTest, WithoutListenerCloseRemovesThePanel) {
    // Without this reference the panel could be destroyed when it removes itself, and reading its
    // parent afterwards would use a dead object.
    stage::RefPtr<CheckinLayer> panel(checkInOn(0));
    EXPECT_TRUE(stage::ArmatureDataManager::getInstance().isRegistered(CheckinLayer::kArmatureFile));
    tap("Button_22");
    EXPECT_EQ(panel->getParent(), nullptr);
}

TEST_F(CheckinLayerTest, ThereIsNoPanelWithoutACheckIn) {
    EXPECT_EQ(CheckinLayer::create(true), nullptr);
}

TEST_F(CheckinLayerTest, ThePanelClaimsEveryTouch) {
    struct Below : stage::TouchHandler {
        // The comma expression counts the touch and then claims it, so a single touch that got
        // past the panel would show in the count.
        bool onTouchBegan(stage::Touch&) override { return ++began, true; }
        int began = 0;
    } below;
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(&below, 0, true);
    checkInOn(0);
    backend.tap({20, 20});
    runFrames(1);
    EXPECT_EQ(below.began, 0);
    // The dispatcher was given the address of a local object, so it must be taken out before the
    // test returns.
    stage::Director::getInstance().getTouchDispatcher().removeHandler(&below);
}

TEST_F(CheckinLayerTest, TheShippedPanelDrawsWhole) {
    // This is the account's first check-in although the clock stands two days on, so the panel
    // shows day 1 of the cycle.
    CheckinLayer* panel = checkInOn(2);
    tap("Button_5");
    runFrames(60);
    ASSERT_TRUE(panel->isGot());
    stage::OffscreenTarget target;
    target.drawScene(*scene);
    // Comparing with an empty list, rather than checking a size, makes a failure print the names
    // that are missing. It comes after the tap and the drawing, so the pictures of the got state
    // are included.
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
    EXPECT_EQ(stage::ArmatureDataManager::getInstance().undefinedArmatures(), std::vector<std::string>{});
}

}  // namespace
}  // namespace zavro
