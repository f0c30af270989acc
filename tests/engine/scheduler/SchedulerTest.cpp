/*
 * Feeds the scheduler fixed time steps and checks on which frames its callbacks run. A Recorder
 * serves as the target and notes the current frame number at each call, so timing is compared as
 * lists of frames. Other tests use lambdas with the address of a local as the target and cover
 * ordering and changes made while an update is under way. No real clock is involved, so the
 * results repeat exactly.
 */
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stage {
namespace {

// A target that records the frame of every call of its two callbacks.
struct Recorder {
    // Needed only by unscheduleSelf; tests that use the other callbacks leave it null.
    Scheduler* scheduler = nullptr;
    int frame = 0;
    std::vector<int> tickFrames;
    std::vector<float> tickDts;
    std::vector<int> otherFrames;

    void tick(float dt) {
        tickFrames.push_back(frame);
        tickDts.push_back(dt);
    }
    void other(float) { otherFrames.push_back(frame); }
    // Removes its own timer while the scheduler is in the middle of calling it.
    void unscheduleSelf(float) {
        otherFrames.push_back(frame);
        scheduler->unschedule(&Recorder::unscheduleSelf, this);
    }
};

class SchedulerTest : public ::testing::Test {
protected:
    // Runs frames 1..n with a dt of 0.1 s; frame numbers are recorded.
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) {
            // Counted up before the update, so callbacks in the first frame record 1. The count
            // goes on across several run calls and while the target is paused.
            ++recorder.frame;
            scheduler.update(dt);
        }
    }
    Scheduler scheduler;
    Recorder recorder;
};

struct TimerCase {
    const char* name;
    // Zero means a call in each frame.
    float interval;
    // Calls after the first one: 2 gives three calls in total, 0 gives a single call.
    unsigned repeat;
    // When set, it replaces the interval as the wait before the first call. A delay of 0.3 with an
    // interval of 0.2 fires on frames 3, 5 and 7 rather than first on frame 5.
    float delay;
    int frames;
    std::vector<int> expectedFrames;
};

class TimerTable : public SchedulerTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTable, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    scheduler.schedule(&Recorder::tick, &recorder, c.interval, c.repeat, c.delay, false);
    run(c.frames);
    EXPECT_EQ(recorder.tickFrames, c.expectedFrames);
}

// In the catch-up case, each 0.1 s frame holds two intervals of 0.05 s. A repeat of 3 allows four
// calls, which are used up in frames 1 and 2, so frame 3 has none.
INSTANTIATE_TEST_SUITE_P(
    Timers, TimerTable,
    ::testing::Values(
        TimerCase{"EveryFrame", 0, kRepeatForever, 0, 3, {1, 2, 3}},
        TimerCase{"EveryThreeFrames", 0.3f, kRepeatForever, 0, 7, {3, 6}},
        TimerCase{"IntervalEqualToFrameTime", 0.1f, kRepeatForever, 0, 3, {1, 2, 3}},
        TimerCase{"RepeatTwiceRunsThreeTimes", 0.2f, 2, 0, 10, {2, 4, 6}},
        TimerCase{"OnceAfterDelay", 0, 0, 0.5f, 10, {5}},
        TimerCase{"DelayThenInterval", 0.2f, kRepeatForever, 0.3f, 8, {3, 5, 7}},
        // A frame longer than the interval catches up within that frame.
        TimerCase{"CatchUp", 0.05f, 3, 0, 3, {1, 1, 2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTest, OneSecondTimerAtSixtyFramesPerSecondFiresEverySixtiethFrame) {
    scheduler.schedule(&Recorder::tick, &recorder, 1.0f, kRepeatForever, 0, false);
    run(180, 1.0f / 60);
    // A sixtieth is not exact in floating point; the small errors added up over 60 steps must not
    // push a call to frame 61.
    EXPECT_EQ(recorder.tickFrames, (std::vector<int>{60, 120, 180}));
    // The callback receives the time since its last call, not the length of the frame.
    EXPECT_FLOAT_EQ(recorder.tickDts[0], 1.0f);
}

TEST_F(SchedulerTest, SchedulingAgainOnlyResetsTheInterval) {
    scheduler.schedule(&Recorder::tick, &recorder, 0.5f, kRepeatForever, 0, false);
    run(3);  // 0.3 s elapsed toward the first call
    scheduler.schedule(&Recorder::tick, &recorder, 0.4f, 0, 5.0f, false);  // repeat, delay ignored
    run(5);
    // The 0.3 s already elapsed still count, so the new interval of 0.4 s is reached on frame 4
    // and again on frame 8. Had the repeat of 0 been taken over, the second call would be missing.
    EXPECT_EQ(recorder.tickFrames, (std::vector<int>{4, 8}));
}

TEST_F(SchedulerTest, PausedTargetDoesNotAdvance) {
    scheduler.schedule(&Recorder::tick, &recorder, 0.3f, kRepeatForever, 0, false);
    run(2);
    scheduler.pauseTarget(&recorder);
    run(5);
    EXPECT_TRUE(recorder.tickFrames.empty());
    scheduler.resumeTarget(&recorder);
    run(1);
    // Frames 1 and 2 gave 0.2 s, and the pause over frames 3 to 7 added nothing and lost nothing.
    // Frame 8 completes the 0.3 s.
    EXPECT_EQ(recorder.tickFrames, (std::vector<int>{8}));
}

TEST_F(SchedulerTest, ScheduledPausedWaitsForResume) {
    scheduler.schedule(&Recorder::tick, &recorder, 0, kRepeatForever, 0, true);
    run(2);
    EXPECT_TRUE(scheduler.isTargetPaused(&recorder));
    scheduler.resumeTarget(&recorder);
    run(1);
    EXPECT_EQ(recorder.tickFrames, (std::vector<int>{3}));
}

TEST_F(SchedulerTest, UnscheduleOneOrAllOfATarget) {
    scheduler.schedule(&Recorder::tick, &recorder, 0, kRepeatForever, 0, false);
    scheduler.schedule(&Recorder::other, &recorder, 0, kRepeatForever, 0, false);
    run(1);
    // A timer is identified by callback and target together, so the other callback of the same
    // target keeps running.
    scheduler.unschedule(&Recorder::tick, &recorder);
    EXPECT_FALSE(scheduler.isScheduled(&Recorder::tick, &recorder));
    EXPECT_TRUE(scheduler.isScheduled(&Recorder::other, &recorder));
    run(1);
    scheduler.unscheduleAllForTarget(&recorder);
    run(1);
    EXPECT_EQ(recorder.tickFrames, (std::vector<int>{1}));
    EXPECT_EQ(recorder.otherFrames, (std::vector<int>{1, 2}));
}

TEST_F(SchedulerTest, CallbackMayUnscheduleItselfAndItRunsOnce) {
    recorder.scheduler = &scheduler;
    // At 0.05 s the first frame owes two calls. Unscheduling during the first one must also cancel
    // the second, so frame 1 is recorded just once.
    scheduler.schedule(&Recorder::unscheduleSelf, &recorder, 0.05f, kRepeatForever, 0, false);
    run(3);
    EXPECT_EQ(recorder.otherFrames, (std::vector<int>{1}));
}

TEST_F(SchedulerTest, TimersAddedDuringAFrameStartOnTheNext) {
    int calls = 0;
    int target = 0;
    // The outer timer has a repeat of 0 and so adds the inner one only once. The inner one is due
    // on every frame, yet must wait for the next update.
    scheduler.schedule(
        [&](float) {
            scheduler.schedule([&](float) { ++calls; }, &target, "inner", 0, kRepeatForever, 0,
                               false);
        },
        &target, "outer", 0, 0, 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 0);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, 1);
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenOrderAndBeforeTimers) {
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0, t = 0;
    // Scheduled first but expected last, because timers run after the updates. Among the updates,
    // lower priorities go first, and a stays ahead of c because it was added earlier.
    scheduler.schedule([&](float) { calls.push_back("timer"); }, &t, "t", 0, kRepeatForever, 0, false);
    scheduler.scheduleUpdate([&](float) { calls.push_back("a0"); }, &a, 0, false);
    scheduler.scheduleUpdate([&](float) { calls.push_back("b-1"); }, &b, -1, false);
    scheduler.scheduleUpdate([&](float) { calls.push_back("c0"); }, &c, 0, false);
    scheduler.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b-1", "a0", "c0", "timer"}));
}

TEST_F(SchedulerTest, UpdateRemovingALaterUpdateStopsItThisFrame) {
    std::vector<int> calls;
    int a = 0, b = 0;
    scheduler.scheduleUpdate([&](float) { calls.push_back(1); scheduler.unscheduleUpdate(&b); }, &a, 0, false);
    scheduler.scheduleUpdate([&](float) { calls.push_back(2); }, &b, 1, false);
    scheduler.update(0.1f);
    scheduler.update(0.1f);
    // Neither frame records a 2: the second update is dropped although it was still due when the
    // first frame began.
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

TEST_F(SchedulerTest, SameDtSequenceGivesTheSameCalls) {
    auto trace = [](std::vector<float> dts) {
        // A fresh scheduler and recorder for each run, so the second run cannot inherit elapsed
        // time from the first.
        Scheduler s;
        Recorder r;
        s.schedule(&Recorder::tick, &r, 0.25f, kRepeatForever, 0.1f, false);
        for (float dt : dts) {
            ++r.frame;
            s.update(dt);
        }
        return r.tickFrames;
    };
    std::vector<float> dts{0.016f, 0.2f, 0.033f, 0.1f, 0.4f, 0.016f, 0.3f};
    EXPECT_EQ(trace(dts), trace(dts));
    // Frame 2 reaches 0.216 s, past the 0.1 s delay, and leaves 0.116. Frame 4 stands at 0.249,
    // just short of 0.25. Frame 5 brings 0.649, enough for two calls, and leaves 0.149. Frame 7
    // reaches 0.465 and fires once more.
    EXPECT_EQ(trace(dts), (std::vector<int>{2, 5, 5, 7}));
}

}  // namespace
}  // namespace stage
