/*
 * Checks that random floats between two bounds can reach the first bound but never the second,
 * whichever of them is larger. A parameterised test samples several ranges for limits and
 * coverage. The remaining tests choose seeds whose first draw is an extreme, which forces the
 * rounding cases that sampling would hardly meet. Each draw moves the global generator on, so
 * these tests seed again before every value they examine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/random/Random.h"
#include "engine/random/RangeRand.h"

namespace stage {
namespace {

// Seeds whose first lrand48() draw is the largest and the smallest value.
constexpr long kSeedOfLargestDraw = 3799816143;
constexpr long kSeedOfSmallestDraw = 1044884276;
// The top of the 31-bit range, 2147483647.
constexpr long kLargestDraw = 0x7FFFFFFF;

struct RangeCase {
    const char* name;
    float a;
    float b;
};

// Found by the test framework through the argument's namespace, so failures show the case name
// instead of raw bytes.
void PrintTo(const RangeCase& c, std::ostream* out) { *out << c.name; }

class RangeRandBounds : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RangeRandBounds, StaysInTheHalfOpenRangeAndCoversIt) {
    const RangeCase& c = GetParam();
    float low = std::min(c.a, c.b);
    float high = std::max(c.a, c.b);
    // The extremes start at the opposite ends, so they reach the limits only if draws really land
    // there.
    float seenLow = high;
    float seenHigh = low;
    stage::Random::seed(7);
    for (int i = 0; i < 5000; ++i) {
        float value = fgRangeRand(c.a, c.b);
        ASSERT_GE(value, low) << "draw " << i;
        ASSERT_LE(value, high) << "draw " << i;
        // The open end is the second argument and not the larger one: for 3 and -3 the value may
        // be 3 but never -3.
        ASSERT_NE(value, c.b) << "draw " << i;
        seenLow = std::min(seenLow, value);
        seenHigh = std::max(seenHigh, value);
    }
    float width = high - low;
    // Within 5000 draws both ends must be approached to 1% of the width, which is 0.2 for -10 to
    // 10.
    EXPECT_LT(seenLow - low, width * 0.01f);
    EXPECT_LT(high - seenHigh, width * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Ranges, RangeRandBounds,
                         ::testing::Values(RangeCase{"Symmetric", -10, 10},
                                           RangeCase{"Unit", 0, 1},
                                           RangeCase{"Offset", 100, 350},
                                           RangeCase{"Reversed", 3, -3}));

TEST(RangeRand, EmptyRangeGivesItsOnlyValue) {
    stage::Random::seed(kSeedOfLargestDraw);
    // With equal bounds the open end is also the closed one, so 5 is returned although the second
    // bound is otherwise excluded.
    EXPECT_EQ(fgRangeRand(5, 5), 5.0f);
}

TEST(RangeRand, TheLargestDrawStaysShortOfTheOpenEnd) {
    stage::Random::seed(kSeedOfLargestDraw);
    // Confirms what the seed stands for before relying on it. The check uses up the draw, so the
    // loop seeds again.
    ASSERT_EQ(stage::Random::lrand48(), kLargestDraw);
    for (const RangeCase& c : {RangeCase{"Symmetric", -10, 10}, RangeCase{"Unit", 0, 1},
                               RangeCase{"Reversed", 10, -10}, RangeCase{"Wide", -1e6f, 3e6f}}) {
        SCOPED_TRACE(c.name);
        stage::Random::seed(kSeedOfLargestDraw);
        float value = fgRangeRand(c.a, c.b);
        // 2147483647 / 2147483648 rounds to exactly 1 as a float, so scaling in float alone would
        // land on the open end.
        EXPECT_NE(value, c.b);
        // Staying short of the end must not cost much: for a width of 20 the value may be at most
        // 0.00002 away.
        EXPECT_NEAR(value, c.b, std::abs(c.b - c.a) * 1e-6f);
    }
}

TEST(RangeRand, TheSmallestDrawGivesTheClosedEnd) {
    stage::Random::seed(kSeedOfSmallestDraw);
    ASSERT_EQ(stage::Random::lrand48(), 0);
    stage::Random::seed(kSeedOfSmallestDraw);
    EXPECT_EQ(fgRangeRand(-10, 10), -10.0f);
    stage::Random::seed(kSeedOfSmallestDraw);
    EXPECT_EQ(unitRand(), 0.0);
}

TEST(RangeRand, UnitDrawIsTheGeneratorScaledBelowOne) {
    stage::Random::seed(kSeedOfLargestDraw);
    // Dividing by a power of two is exact in double, so the comparison needs no tolerance and the
    // result stays below 1.
    EXPECT_EQ(unitRand(), double(kLargestDraw) / 2147483648.0);
}

}  // namespace
}  // namespace stage
