/*
 * Checks a strength counter that holds zero to five points and regains one every 1800 seconds
 * while below five. UserStrengthTest replaces the clock with a settable number, so a case moves
 * time through `now`, calls the counter and reads its state or the notifications a Recorder has
 * collected. StrengthTimerTest ties the clock to the frames of a headless backend instead, so the
 * scheduled tick drives the counter.
 */
#include "progress/UserStrength.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "StoreTest.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "progress/Clock.h"
#include "progress/UserDefaultsDataManager.h"
#include "progress/UserStrengthObserver.h"

namespace zavro {
namespace {

constexpr long kNow = 1700000000;

// Every notification as a short line; the ticks also by value.
class Recorder : public UserStrengthObserver {
public:
    std::vector<std::string> events;
    std::vector<std::pair<long, long>> ticks;

    void onStartTimer() override { events.push_back("start"); }
    void onStopTimer() override { events.push_back("stop"); }
    void onUpdatingTime(long lastUpdateTime, long secondsToNextPoint) override {
        ticks.emplace_back(lastUpdateTime, secondsToNextPoint);
    }
    void onAddStrength(int strength) override {
        events.push_back("add " + std::to_string(strength));
    }
    void onMinusStrength(int strength) override {
        events.push_back("minus " + std::to_string(strength));
    }
};

struct DestroyCounter {
    void operator()(UserStrength* counter) const { UserStrength::destroy(counter); }
};
using Counter = std::unique_ptr<UserStrength, DestroyCounter>;

class UserStrengthTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The function reads `now` through `this` at every call, so a change takes effect at once.
        // TearDown must take it out before the fixture dies.
        Clock::setForTesting([this] { return now; });
    }
    void TearDown() override {
        // Destroyed while the clock, the scheduler and the recorder are still in place. Left to
        // the member destructors it would outlive the recorder, which is declared after it.
        counter.reset();
        Clock::setForTesting(nullptr);
        stage::Director::getInstance().purge();
        StoreTest::TearDown();
    }

    // The new counter is created before the old one is destroyed, so two exist for a moment.
    // References and pointers from an earlier call dangle afterwards.
    UserStrength& make(int strength, long lastUpdateTime) {
        counter.reset(UserStrength::create(strength, lastUpdateTime));
        return *counter;
    }
    // Asks the scheduler by address and callback key without reading the counter, so the question
    // can still be put after the counter is destroyed.
    static bool timerRunning(const void* counter) {
        return stage::Director::getInstance().getScheduler().isScheduled(
            counter, stage::Scheduler::keyOf(&UserStrength::updateTime));
    }

    long now = kNow;
    Counter counter;
    Recorder recorder;
};

// Whole cycles become points and the rest stays in the cycle. With strength 0 and 3 * 1800 + 10
// seconds elapsed, three points are added, the start time becomes kNow - 10 and the next point is
// 1790 seconds away. Time to full adds 1800 for the one further missing point. A full counter
// keeps 0 as its time.
TEST_F(UserStrengthTest, CreationCatchesUpWithTheStoredTime) {
    struct Case {
        const char* name;
        int strength;
        long lastUpdateTime;
        int expectedStrength;
        long expectedLastUpdateTime;
        long toNextPoint;  // check() right after creation
        // Seconds until full. At the very start of a cycle that cycle is not counted: strength 1
        // started now gives 3 * 1800, and strength 4 gives 0.
        long remaining;
    };
    const Case cases[] = {
        {"two points earned fill it", 3, kNow - 3700, 5, 0, 0, 0},
        {"within the first cycle", 2, kNow - 100, 2, kNow - 100, 1700, 1700 + 2 * 1800},
        {"three points earned", 0, kNow - 3 * 1800 - 10, 3, kNow - 10, 1790, 1790 + 1800},
        {"missing time starts a cycle now", 4, 0, 4, kNow, 0, 0},
        {"9999 counts as missing", 1, 9999, 1, kNow, 0, 3 * 1800},
        {"10000 is a real time", 1, 10000, 5, 0, 0, 0},
        {"time in the future restarts now", 2, kNow + 500, 2, kNow, 0, 2 * 1800},
        {"full ignores the time", 5, kNow - 100, 5, 0, 0, 0},
        {"above full is full", 9, kNow - 100, 5, 0, 0, 0},
        {"below zero is zero", -3, kNow - 100, 0, kNow - 100, 1700, 1700 + 4 * 1800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UserStrength& strength = make(c.strength, c.lastUpdateTime);
        EXPECT_EQ(strength.getStrength(), c.expectedStrength);
        EXPECT_EQ(strength.getLastUpdateTime(), c.expectedLastUpdateTime);
        EXPECT_EQ(timerRunning(&strength), c.expectedStrength < 5);
        EXPECT_EQ(strength.getRemainingTime(), c.remaining);
        EXPECT_EQ(strength.check(), c.toNextPoint);
        EXPECT_EQ(strength.getStrength(), c.expectedStrength);
    }
}

TEST_F(UserStrengthTest, CheckThatFillsTheCounterAddsThenStops) {
    UserStrength& strength = make(3, kNow - 100);
    strength.registerObserver(&recorder);
    // 3700 seconds since the cycle began hold two whole cycles. Both points arrive as one
    // notification with the final strength, before the stop.
    now += 3600;
    strength.check();
    EXPECT_EQ(strength.getStrength(), 5);
    EXPECT_EQ(strength.getLastUpdateTime(), 0);
    EXPECT_FALSE(timerRunning(&strength));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"add 5", "stop"}));
    // Full stays quiet however much time passes.
    now += 100000;
    EXPECT_EQ(strength.check(), 0);
    strength.startTimer();
    EXPECT_EQ(recorder.events.size(), 2u);
    EXPECT_EQ(strength.getLastUpdateTime(), 0);
    EXPECT_FALSE(timerRunning(&strength));
}

TEST_F(UserStrengthTest, CheckAddsDuePointsAndKeepsTheCycleRest) {
    UserStrength& strength = make(1, kNow);
    // 3625 seconds are two points and a rest of 25, hence 1775 to go. The start time moves by
    // whole cycles; moving it to `now` would lose the rest.
    now += 2 * 1800 + 25;
    EXPECT_EQ(strength.check(), 1775);
    EXPECT_EQ(strength.getStrength(), 3);
    EXPECT_EQ(strength.getLastUpdateTime(), kNow + 2 * 1800);
    EXPECT_TRUE(timerRunning(&strength));
    // The clock set back restarts the cycle: no point lost, none granted.
    now -= 1000;
    // `now` is kNow + 2625, before the start time kNow + 3600. The restarted cycle has no time
    // elapsed and so reports 0.
    EXPECT_EQ(strength.check(), 0);
    EXPECT_EQ(strength.getStrength(), 3);
    EXPECT_EQ(strength.getLastUpdateTime(), now);
}

TEST_F(UserStrengthTest, SpendingFromFullStartsOneCycle) {
    UserStrength& strength = make(5, 0);
    strength.registerObserver(&recorder);
    strength.minusStrength(1);
    EXPECT_EQ(strength.getStrength(), 4);
    EXPECT_EQ(strength.getLastUpdateTime(), kNow);
    EXPECT_TRUE(timerRunning(&strength));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"minus 4", "start"}));

    now += 600;
    // A cycle is already running, so its start time and timer stay as they are. Restarting it
    // would throw away the 600 seconds already waited.
    strength.minusStrength(1);
    EXPECT_EQ(strength.getStrength(), 3);
    EXPECT_EQ(strength.getLastUpdateTime(), kNow);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"minus 4", "start", "minus 3"}));
    EXPECT_EQ(strength.getRemainingTime(), 1200 + 1800);
}

// Amounts of zero or less change nothing in either direction, and large ones stop at 0 or 5. The
// INT_MAX rows cover 3 + INT_MAX, which overflows an int if summed before limiting.
TEST_F(UserStrengthTest, AmountsKeepStrengthWithinZeroAndFive) {
    struct Case {
        int from;
        bool add;
        int n;
        int expected;
    };
    const Case cases[] = {
        {2, false, 3, 0}, {4, false, INT_MAX, 0}, {2, false, -4, 2},     {5, false, 0, 5},
        {5, false, 5, 0}, {1, true, 10, 5},       {3, true, INT_MAX, 5}, {3, true, -4, 3},
        {3, true, 1, 4},  {0, true, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + (c.add ? " + " : " - ") + std::to_string(c.n));
        UserStrength& strength = make(c.from, c.from == 5 ? 0 : kNow - 1);
        c.add ? strength.addStrength(c.n) : strength.minusStrength(c.n);
        EXPECT_EQ(strength.getStrength(), c.expected);
        // Full means no timer and no cycle time, whatever led there.
        EXPECT_EQ(timerRunning(&strength), c.expected < 5);
        EXPECT_EQ(strength.getLastUpdateTime() == 0, c.expected == 5);
    }
}

TEST_F(UserStrengthTest, AddingToFullNotifiesTheNewStrengthThenStops) {
    UserStrength& strength = make(1, kNow - 1);
    strength.registerObserver(&recorder);
    strength.addStrength(10);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"add 5", "stop"}));
    EXPECT_EQ(strength.getRemainingTime(), 0);
}

TEST_F(UserStrengthTest, RemainingTimeOnACycleBoundaryCountsWholeCyclesOnly) {
    UserStrength& strength = make(3, kNow);
    EXPECT_EQ(strength.getRemainingTime(), 1800);
    // With two points missing, 1799 seconds of this cycle and one whole cycle remain. The value
    // thus rises from 1800 to 3599 as the cycle gets under way.
    now += 1;
    EXPECT_EQ(strength.getRemainingTime(), 1799 + 1800);
    now -= 50;  // before the cycle began: no part-cycle left
    EXPECT_EQ(strength.getRemainingTime(), 1800);
}

// The leaver removes itself while the counter is still notifying, so that pass must bear a change
// among the observers. The recorder, registered twice, hears each change once; null and an
// observer never registered have no effect.
TEST_F(UserStrengthTest, ObserversAreHeldOnceAndMayLeaveFromANotification) {
    // Unregisters itself at its first strength change.
    struct Leaver : Recorder {
        UserStrength* strength = nullptr;
        void onAddStrength(int s) override {
            Recorder::onAddStrength(s);
            strength->unregisterObserver(this);
        }
    };
    UserStrength& strength = make(2, kNow - 1);
    Leaver leaver;
    leaver.strength = &strength;
    strength.registerObserver(&recorder);
    strength.registerObserver(&recorder);
    strength.registerObserver(&leaver);
    strength.registerObserver(nullptr);
    Recorder stranger;
    strength.unregisterObserver(&stranger);

    strength.addStrength(1);
    strength.addStrength(1);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"add 3", "add 4"}));
    EXPECT_EQ(leaver.events, std::vector<std::string>{"add 3"});

    strength.unregisterObserver(&recorder);
    strength.minusStrength(1);
    EXPECT_EQ(recorder.events.size(), 2u);
}

TEST_F(UserStrengthTest, DestroyStopsTheTimer) {
    const void* address = &make(2, kNow - 1);
    ASSERT_TRUE(timerRunning(address));
    counter.reset();
    EXPECT_FALSE(timerRunning(address));
    UserStrength::destroy(nullptr);
}

TEST_F(UserStrengthTest, PointsEarnedWhileClosedAreAddedAtTheNextLaunch) {
    std::unique_ptr<UserDefaultsDataManager, void (*)(UserDefaultsDataManager*)> data(
        UserDefaultsDataManager::create(), &UserDefaultsDataManager::destroy);
    auto save = [&](const UserStrength& strength) {
        data->setUserStrength(strength.getStrength());
        data->setUserStrengthLastUpdateTime(static_cast<int>(strength.getLastUpdateTime()));
    };
    auto relaunch = [&] {
        return &make(data->getUserStrength(), data->getUserStrengthLastUpdateTime());
    };

    make(5, 0).minusStrength(3);
    now += 100;
    save(*counter);
    counter.reset();

    // The cycle began with the spending at kNow, not with the save 100 seconds later. After 3605
    // seconds strength 2 has gained two points, and 1795 seconds remain.
    now = kNow + 2 * 1800 + 5;  // the game was closed meanwhile
    UserStrength* strength = relaunch();
    EXPECT_EQ(strength->getStrength(), 4);
    EXPECT_EQ(strength->getLastUpdateTime(), kNow + 2 * 1800);
    EXPECT_EQ(strength->check(), 1795);
    EXPECT_TRUE(timerRunning(strength));

    // Must come before relaunch(), which destroys the counter `strength` points to. The saved
    // start time keeps the 5 spare seconds, so 1805 have passed at the next launch.
    save(*strength);
    now += 1800;
    strength = relaunch();
    EXPECT_EQ(strength->getStrength(), 5);
    EXPECT_EQ(strength->getLastUpdateTime(), 0);
    EXPECT_FALSE(timerRunning(strength));
}

class StrengthTimerTest : public UserStrengthTest {
protected:
    void SetUp() override {
        UserStrengthTest::SetUp();
        // Replaces the clock that the base SetUp has just installed, so the order matters; `now`
        // has no effect in these tests.
        Clock::setForTesting([this] { return kNow + jump + static_cast<long>(frameEnd()); });
    }
    // The backend counts a frame's time once the frame has run; the clock
    // read inside a frame is the time at its end.
    double frameEnd() const { return backend.getVirtualTime() + backend.getFixedDt(); }
    stage::HeadlessBackend backend{1.0f / 60};
    long jump = 0;  // time that passed without frames
};

TEST_F(StrengthTimerTest, TicksEverySecondUntilTheRegainedPoint) {
    UserStrength& strength = make(5, 0);
    strength.registerObserver(&recorder);
    strength.minusStrength(1);
    backend.runFrames(59);
    EXPECT_TRUE(recorder.ticks.empty());
    backend.runFrames(1);
    EXPECT_EQ(recorder.ticks, (std::vector<std::pair<long, long>>{{kNow, 1799}}));
    backend.runFrames(120);
    EXPECT_EQ(recorder.ticks.back(), std::make_pair(kNow, 1797L));

    // Three seconds are gone, so this ends at second 1800. That last second adds the point and
    // stops the timer without a time notification, hence 1799 ticks, the last with 1 second left.
    backend.runFor(1800 - 3);
    EXPECT_EQ(strength.getStrength(), 5);
    EXPECT_FALSE(timerRunning(&strength));
    EXPECT_EQ(recorder.ticks.size(), 1799u);
    EXPECT_EQ(recorder.ticks.back(), std::make_pair(kNow, 1L));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"minus 4", "start", "add 5", "stop"}));

    backend.runFor(10);
    EXPECT_EQ(recorder.ticks.size(), 1799u);
}

TEST_F(StrengthTimerTest, FirstTickAfterAPauseAddsTheMissedPoints) {
    UserStrength& strength = make(5, 0);
    strength.minusStrength(3);
    strength.registerObserver(&recorder);
    backend.runFor(10);
    EXPECT_EQ(recorder.ticks.back(), std::make_pair(kNow, 1790L));

    jump = 1800 + 30;  // in the background: the clock moved, no frames ran
    // 10 seconds, the jump of 1830 and 1 more make 1841: one point, and 41 seconds of the next
    // cycle gone. Points follow the clock, not the number of ticks.
    backend.runFor(1);
    EXPECT_EQ(strength.getStrength(), 3);
    EXPECT_EQ(strength.getLastUpdateTime(), kNow + 1800);
    EXPECT_EQ(recorder.ticks.back(), std::make_pair(kNow + 1800, 1800L - 41));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"add 3"}));
}

}  // namespace
}  // namespace zavro
