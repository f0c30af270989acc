/*
 * Checks the actions that combine or wrap others: Spawn, Repeat, RepeatForever and the eases,
 * along with the arguments they refuse. A typical test runs an action on a node of the live scene,
 * advances whole frames and then compares the node's state, a call counter or the log that Probe
 * fills. Time is frames times the backend's step, 1/60 s unless setFixedDt changes it before the
 * frames run, so 60 frames make one second.
 */
#include <algorithm>
#include <functional>
#include <limits>

#include "ActionsFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace stage {
namespace {

TEST_F(ActionsTest, SpawnLetsTheShorterPartsFinishAtTheirOwnEnd) {
    Node* node = addNode();
    int calls = 0;
    node->runAction(Spawn::create({Probe::create(0.5f, "short", &log_), Probe::create(1, "long", &log_),
                                   MoveTo::create(0.5f, {7, 3}), ScaleTo::create(1, 2),
                                   CallFunc::create([&] { ++calls; })}));
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(7, 3));
    // 30 frames are 0.5 s: the short probe is stopped at its own end, not held until the whole
    // spawn finishes.
    EXPECT_EQ(log_, (std::vector<std::string>{"short start", "long start", "short end", "short stop"}));
    // Left alone from here on.
    node->setPosition(-1, -1);
    // If the finished MoveTo were still updated, it would pull the node back to (7, 3) during
    // these frames.
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(-1, -1));
    EXPECT_EQ(node->getScale(), 2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log_.back(), "long stop");
    EXPECT_EQ(log_.size(), 6u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnLastsAsLongAsItsLongestPart) {
    // An instant action counts as zero length, so 1.5 wins. An empty list is still a valid spawn
    // that lasts 0 s, unlike a list that holds a null.
    Spawn* spawn = Spawn::create({DelayTime::create(0.25f), DelayTime::create(1.5f), Show::create()});
    EXPECT_EQ(spawn->getDuration(), 1.5f);
    EXPECT_EQ(Spawn::create({})->getDuration(), 0);
}

struct RepeatCase {
    const char* name;
    float dt;
    unsigned long frames;
    // Loops begun by RepeatForever, the one under way included: 30 frames of 0.1 s are 3 s, so 12
    // quarters are complete and the 13th has begun. Three frames of 1.1 s are 3.3 s, 13 complete
    // and a 14th begun.
    int calls;
};

class RepeatAtDt : public ActionsTest, public ::testing::WithParamInterface<RepeatCase> {
protected:
    // A call, then a quarter of a second: the calls count the loops begun.
    Sequence* callThenQuarter() {
        return Sequence::create({CallFunc::create([this] { ++calls_; }), DelayTime::create(0.25f)});
    }
    int calls_ = 0;
};

TEST_P(RepeatAtDt, RepeatRunsItsActionTheGivenNumberOfTimes) {
    const RepeatCase& c = GetParam();
    backend_.setFixedDt(c.dt);
    Node* node = addNode();
    node->runAction(Repeat::create(callThenQuarter(), 3));
    node->runAction(Repeat::create(MoveBy::create(0.25f, {1, 0}), 4));
    runFrames(c.frames);
    // The table counts endless loops, so the finite repeat is capped at its own 3.
    EXPECT_EQ(calls_, std::min(c.calls, 3));
    // Five loops begun means four quarters are complete, just what the four moves need. With
    // fewer, the second repeat is still running and its position is not checked.
    if (c.calls >= 5) {
        EXPECT_EQ(node->getPosition(), Vec2(4, 0));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_P(RepeatAtDt, RepeatForeverRunsItsActionOncePerLoopAndNeverEnds) {
    const RepeatCase& c = GetParam();
    backend_.setFixedDt(c.dt);
    Node* node = addNode();
    node->runAction(RepeatForever::create(callThenQuarter()));
    runFrames(c.frames);
    EXPECT_EQ(calls_, c.calls);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// The last argument names each case in the test's full name, so the names must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Dts, RepeatAtDt,
                         ::testing::Values(RepeatCase{"Sixtieth", 1.0f / 60, 60, 5},
                                           RepeatCase{"JustShort", 1.0f / 60, 59, 4},
                                           RepeatCase{"Tenth", 0.1f, 30, 13},
                                           // 25 of these fall just short of 0.25 s.
                                           RepeatCase{"Hundredth", 0.01f, 25, 2},
                                           RepeatCase{"OneLoopAFrame", 0.25f, 7, 8},
                                           RepeatCase{"SeveralLoopsAFrame", 1.1f, 3, 14}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, RepeatStartsEachLoopAfresh) {
    Node* node = addNode();
    node->runAction(Repeat::create(Probe::create(0.5f, "p", &log_), 2));
    // Two loops of 0.5 s end on frame 60; the extra frame would expose a third start.
    runFrames(61);
    EXPECT_EQ(log_, (std::vector<std::string>{"p start", "p end", "p stop", "p start", "p end",
                                              "p stop"}));
}

TEST_F(ActionsTest, RepeatOfNoTimesDoesNothing) {
    Node* node = addNode();
    // The inner action must not even be started, or the log would hold "p start".
    node->runAction(Repeat::create(Probe::create(1, "p", &log_), 0));
    runFrames(1);
    EXPECT_TRUE(log_.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RepeatForeverCarriesTheOvershootIntoTheNextLoop) {
    backend_.setFixedDt(0.3f);
    Node* node = addNode();
    node->runAction(RepeatForever::create(MoveBy::create(1, {10, 0})));
    // Four frames are 1.2 s: one full loop to 10 and 0.2 s of the next, hence 12. Dropping the
    // overshoot would leave the node at 10.
    runFrames(4);
    EXPECT_NEAR(node->getPositionX(), 12, 1e-4f);
    runFrames(6);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4f);
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantRunsItOnceAFrame) {
    Node* node = addNode();
    int calls = 0;
    // An instant uses up no time, so carrying the overshoot on would never finish the frame; one
    // run a frame is the rule instead.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    runFrames(5);
    EXPECT_EQ(calls, 5);
}

// A circling block at an absurd speed made one frame run its circle over
// and over without end.
TEST_F(ActionsTest, RepeatForeverOfANearlyInstantActionRunsABoundedNumberOfTimesAFrame) {
    Node* node = addNode();
    int calls = 0;
    // About 6e-37 s, positive but so short that a single 1/60 s frame would hold some 3e34 loops.
    const float nextToNothing = 180 / 3e38f;
    node->runAction(RepeatForever::create(
        Sequence::create({CallFunc::create([&] { ++calls; }), DelayTime::create(nextToNothing)})));
    Node* mover = addNode();
    mover->runAction(RepeatForever::create(MoveBy::create(nextToNothing, {1, 0})));
    runFrames(3);
    // Each frame may run 64 or 65 loops, so three frames give 192 to 195. The mover steps 1 per
    // loop, which makes its x a loop counter too.
    EXPECT_GE(calls, 3 * 64);
    EXPECT_LE(calls, 3 * 65);
    EXPECT_GE(mover->getPositionX(), 3 * 64);
    EXPECT_LE(mover->getPositionX(), 3 * 65);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

struct EaseCase {
    const char* name;
    std::function<ActionEase*(ActionInterval*)> make;
    float quarter;
    float half;
    float threeQuarters;
};

class Easing : public ActionsTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(Easing, BendsTheProgressAndKeepsItsEnds) {
    const EaseCase& c = GetParam();
    Node* node = addNode();
    Probe* probe = Probe::create(1, "p", &log_);
    // The ease and its probe may be freed once the action ends, yet progress is read after that,
    // so this reference keeps the probe alive.
    RefPtr<Probe> keep(probe);
    ActionEase* ease = c.make(probe);
    ASSERT_NE(ease, nullptr);
    EXPECT_EQ(ease->getDuration(), 1);
    node->runAction(ease);
    runFrames(61);
    const std::vector<float>& p = probe->progress;
    // The action is over after 60 updates, so frame 61 must add none. Index 14 is the 15th update,
    // at 15 / 60 = 0.25 of the time.
    ASSERT_EQ(p.size(), 60u);
    EXPECT_GT(p.front(), 0);
    EXPECT_NEAR(p[14], c.quarter, 1e-4f);
    EXPECT_NEAR(p[29], c.half, 1e-4f);
    EXPECT_NEAR(p[44], c.threeQuarters, 1e-4f);
    EXPECT_EQ(p.back(), 1.0f);
    for (std::size_t i = 1; i < p.size(); ++i) EXPECT_GE(p[i], p[i - 1]);
    EXPECT_EQ(log_, (std::vector<std::string>{"p start", "p end", "p stop"}));
}

// EaseIn raises the time t to the rate: 0.25 squared is 0.0625. EaseOut uses 1 / rate: the root of
// 0.25 is 0.5. EaseInOut bends each half by itself: 0.5 * (2 * 0.25) squared is 0.125, and the
// second half mirrors the first.
INSTANTIATE_TEST_SUITE_P(
    Curves, Easing,
    ::testing::Values(
        EaseCase{"EaseIn2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f, 0.25f, 0.5625f},
        EaseCase{"EaseInHalf", [](ActionInterval* a) { return EaseIn::create(a, 0.5f); }, 0.5f, 0.70711f, 0.86603f},
        EaseCase{"EaseOut2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f, 0.70711f, 0.86603f},
        EaseCase{"EaseOut3", [](ActionInterval* a) { return EaseOut::create(a, 3); }, 0.62996f, 0.79370f, 0.90856f},
        EaseCase{"EaseInOut2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.125f, 0.5f, 0.875f},
        EaseCase{"EaseInOut3", [](ActionInterval* a) { return EaseInOut::create(a, 3); }, 0.0625f, 0.5f, 0.9375f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, EasedMoveEndsExactly) {
    Node* node = addNode(NodeState().at(0.1f, 0.2f));
    node->runAction(EaseInOut::create(MoveTo::create(1, {0.3f, 0.7f}), 2.5f));
    runFrames(60);
    // Exact on purpose: in floats, start plus difference may miss a target such as 0.3 by a
    // rounding step.
    EXPECT_EQ(node->getPosition(), Vec2(0.3f, 0.7f));
}

TEST_F(ActionsTest, CompositesOfNothingOrOfBadRatesAreNotMade) {
    float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Sequence::create({DelayTime::create(1), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    // Comparisons with NaN are false, so a plain test for rate <= 0 would let it through; it needs
    // its own row.
    for (float rate : {0.0f, -1.0f, nan}) {
        EXPECT_EQ(EaseIn::create(DelayTime::create(1), rate), nullptr) << rate;
        EXPECT_EQ(EaseOut::create(DelayTime::create(1), rate), nullptr) << rate;
        EXPECT_EQ(EaseInOut::create(DelayTime::create(1), rate), nullptr) << rate;
    }
}

TEST_F(ActionsTest, BadDurationsEndAtOnce) {
    Node* node = addNode();
    node->runAction(MoveBy::create(std::numeric_limits<float>::quiet_NaN(), {1, 0}));
    node->runAction(RotateBy::create(-3, 90));
    runFrames(1);
    // A NaN or negative duration still applies the whole change, in the first frame, and then the
    // action is gone.
    EXPECT_EQ(NodeState::of(node), NodeState().at(1, 0).turned(90));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace stage
