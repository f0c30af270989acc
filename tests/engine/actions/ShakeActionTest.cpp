/*
 * Checks that a shake moves a node at random around a given origin, stays within its strength on
 * each axis, and leaves the node exactly on that origin. The nodes begin somewhere else, so the
 * origin has to come from the action. The random numbers are seeded by the fixture, which makes
 * the range checks repeatable, and the copy tests seed again before each recording so that two
 * shakes can be compared position by position.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

#include "EffectsFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/ShakeAction.h"
#include "engine/base/RefPtr.h"

namespace stage {
namespace {

const stage::Vec2 kOrigin{100, 200};
// Somewhere else, so that a shake that ignored its origin would show.
const stage::Vec2 kElsewhere{-40, 15};

struct StrengthCase {
    const char* name;
    std::function<ShakeAction*()> make;  // one second around kOrigin
    float strengthX;
    float strengthY;
};

// Googletest finds this by argument lookup, so it must stay in the namespace of the struct. It
// makes failures show the case's name instead of raw bytes.
void PrintTo(const StrengthCase& c, std::ostream* out) { *out << c.name; }

class ShakeStrength : public EffectsTest, public ::testing::WithParamInterface<StrengthCase> {};

// Staying within the limits would also hold for a shake that barely moved. So each axis must go
// beyond 80% of its strength at least once, 8 of 10 or 3.2 of 4, and the 59 offsets must all
// differ, which means a new one each frame. The 60th frame puts the node on the origin.
TEST_P(ShakeStrength, ShakesAroundTheOriginWithinStrengthAndEndsThere) {
    const StrengthCase& c = GetParam();
    stage::Node* node = addNode(kElsewhere);
    node->runAction(c.make());
    float widestX = 0;
    float widestY = 0;
    std::vector<stage::Vec2> seen;
    for (int frame = 1; frame < 60; ++frame) {
        runFrames(1);
        stage::Vec2 offset = node->getPosition() - kOrigin;
        ASSERT_LE(std::abs(offset.x), c.strengthX) << "frame " << frame;
        ASSERT_LE(std::abs(offset.y), c.strengthY) << "frame " << frame;
        widestX = std::max(widestX, std::abs(offset.x));
        widestY = std::max(widestY, std::abs(offset.y));
        if (std::find(seen.begin(), seen.end(), offset) == seen.end()) seen.push_back(offset);
    }
    EXPECT_GT(widestX, c.strengthX * 0.8f);
    EXPECT_GT(widestY, c.strengthY * 0.8f);
    EXPECT_EQ(seen.size(), 59u);
    runFrames(1);
    EXPECT_EQ(node->getPosition(), kOrigin);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Shakes, ShakeStrength,
    ::testing::Values(
        StrengthCase{"PerAxis", [] { return ShakeAction::actionWithDuration(1, 10, 4, kOrigin); },
                     10, 4},
        StrengthCase{"BothAxes", [] { return ShakeAction::actionWithDuration(1, 6, kOrigin); },
                     6, 6}));

using ShakeActionTest = EffectsTest;

// The shake lasts 30 frames, so frame 20 is in the middle of it and frame 31 is the first within
// the delay. The one action still running is the sequence.
TEST_F(ShakeActionTest, WhatFollowsInASequenceStartsFromTheOrigin) {
    stage::Node* node = addNode(kElsewhere);
    node->runAction(stage::Sequence::create(
        {ShakeAction::actionWithDuration(0.5f, 10, kOrigin), stage::DelayTime::create(0.5f)}));
    runFrames(20);
    EXPECT_NE(node->getPosition(), kOrigin);
    runFrames(11);
    EXPECT_EQ(node->getPosition(), kOrigin);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

struct CopyCase {
    const char* name;
    std::function<ShakeAction*(const ShakeAction&)> copy;
};

void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

class ShakeCopy : public EffectsTest, public ::testing::WithParamInterface<CopyCase> {
protected:
    // Every position of the node, frame by frame, from the same seed.
    std::vector<stage::Vec2> record(ShakeAction* action) {
        // Both recordings must draw the same numbers; without this the second would carry on where
        // the first left the generator.
        stage::Random::seed(99);
        stage::Node* node = addNode(kElsewhere);
        node->runAction(action);
        std::vector<stage::Vec2> positions;
        for (int frame = 0; frame < 61; ++frame) {
            runFrames(1);
            positions.push_back(node->getPosition());
        }
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns one.
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        node->removeFromParent();
        return positions;
    }
};

// Both shakes are held from the start, since the copy has to last through the 61 frames in which
// the original is recorded. Equality is exact, so a copy with a different duration, strength or
// origin fails.
TEST_P(ShakeCopy, ShakesAsTheOriginalDoes) {
    stage::RefPtr<ShakeAction> original = ShakeAction::actionWithDuration(1, 7, 3, kOrigin);
    stage::RefPtr<ShakeAction> copy = GetParam().copy(*original);
    ASSERT_TRUE(copy);
    std::vector<stage::Vec2> expected = record(original.get());
    EXPECT_EQ(record(copy.get()), expected);
}

// A random shake has no path to retrace, so its reverse is expected to be another shake with the
// same settings, not null.
INSTANTIATE_TEST_SUITE_P(
    Copies, ShakeCopy,
    ::testing::Values(CopyCase{"Clone", [](const ShakeAction& a) { return a.clone(); }},
                      CopyCase{"Reverse", [](const ShakeAction& a) { return a.reverse(); }}));

}  // namespace
}  // namespace stage
