/*
 * Checks the geometry of progress displays in a unit square whose y axis points up. One function
 * gives the visible rectangle of a bar, the other the border points passed by a radial sweep. Both
 * are called directly with tables of inputs and compared within a small tolerance.
 */
#include "engine/ui/progress/ProgressGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace stage {
namespace {

void expectNear(const std::vector<Vec2>& actual, const std::vector<Vec2>& expected) {
    // A fatal failure returns from this helper before unequal lists are indexed, while the caller
    // goes on with its next case.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5) << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5) << i;
    }
}

TEST(ProgressGeometryTest, BarsGrowFromTheMidpointAlongTheChangingAxes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float percentage;
        Vec2 midpoint;
        Vec2 rate;
        Rect shown;
    };
    // Along each axis the shown length is 1 - rate x (1 - fraction), so a rate of 0.5 at 0 percent
    // still shows half. The piece is centred on the midpoint and then pushed inside: 80 percent
    // around 0.1 would start at -0.3 and is moved to 0. Inputs out of range are clamped, and nan
    // counts as 0.
    const Case cases[] = {
        {"from the left", 50, {0, 0}, {1, 0}, {0, 0, 0.5f, 1}},
        {"from the right", 50, {1, 0}, {1, 0}, {0.5f, 0, 0.5f, 1}},
        {"from the middle, sideways", 50, {0.5f, 0.5f}, {1, 0}, {0.25f, 0, 0.5f, 1}},
        {"from the bottom", 25, {0, 0}, {0, 1}, {0, 0, 1, 0.25f}},
        {"from the top", 25, {0, 1}, {0, 1}, {0, 0.75f, 1, 0.25f}},
        {"both axes", 25, {0.5f, 0.5f}, {1, 1}, {0.375f, 0.375f, 0.25f, 0.25f}},
        {"pushed back inside", 80, {0.1f, 0.5f}, {1, 0}, {0, 0, 0.8f, 1}},
        {"full", 100, {0.3f, 0.7f}, {1, 1}, {0, 0, 1, 1}},
        {"empty", 0, {0, 0}, {1, 0}, {0, 0, 0, 1}},
        {"no changing axis", 10, {0, 0}, {0, 0}, {0, 0, 1, 1}},
        {"half a rate", 0, {0, 0}, {0.5f, 0}, {0, 0, 0.5f, 1}},
        {"above 100", 150, {0, 0}, {1, 0}, {0, 0, 1, 1}},
        {"below 0", -5, {0, 0}, {1, 0}, {0, 0, 0, 1}},
        {"not a number", nan, {0, 0}, {1, 0}, {0, 0, 0, 1}},
        {"midpoint and rate out of range", 50, {-3, 9}, {4, -1}, {0, 0, 0.5f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rect r = progressBarRect(c.percentage, c.midpoint, c.rate);
        EXPECT_NEAR(r.minX(), c.shown.minX(), 1e-6);
        EXPECT_NEAR(r.minY(), c.shown.minY(), 1e-6);
        EXPECT_NEAR(r.size.width, c.shown.size.width, 1e-6);
        EXPECT_NEAR(r.size.height, c.shown.size.height, 1e-6);
    }
}

TEST(ProgressGeometryTest, RadialSweepsClockwiseFromTwelveOClock) {
    const Vec2 centre{0.5f, 0.5f};
    struct Case {
        const char* what;
        float percentage;
        Vec2 midpoint;
        bool reversed;
        std::vector<Vec2> outline;
    };
    // The outlines hold border points only, without the midpoint. The sweep goes by angle: 12.5
    // percent is 45 degrees and meets the corner exactly, which must not be listed twice. A full
    // turn repeats its first point to close the outline.
    const Case cases[] = {
        {"nothing", 0, centre, false, {}},
        {"an eighth ends on a corner", 12.5f, centre, false, {{0.5f, 1}, {1, 1}}},
        {"a quarter", 25, centre, false, {{0.5f, 1}, {1, 1}, {1, 0.5f}}},
        {"a half", 50, centre, false, {{0.5f, 1}, {1, 1}, {1, 0}, {0.5f, 0}}},
        {"three eighths", 37.5f, centre, false, {{0.5f, 1}, {1, 1}, {1, 0}}},
        {"all", 100, centre, false, {{0.5f, 1}, {1, 1}, {1, 0}, {0, 0}, {0, 1}, {0.5f, 1}}},
        {"a quarter, reversed", 25, centre, true, {{0.5f, 1}, {0, 1}, {0, 0.5f}}},
        {"around a corner", 25, {0, 0}, false, {{0, 1}, {1, 1}, {1, 0}}},
        {"off centre", 25, {0.25f, 0.5f}, false, {{0.25f, 1}, {1, 1}, {1, 0.5f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectNear(progressRadialOutline(c.percentage, c.midpoint, c.reversed), c.outline);
    }
    // A sixth of a turn from the centre meets the right edge at 30 degrees
    // below the top corner's line.
    std::vector<Vec2> sixth = progressRadialOutline(100.0f / 6, centre, false);
    // 60 degrees lie past the corner at 45, so the points are the top, the corner and the end on
    // the right edge at about y = 0.789.
    ASSERT_EQ(sixth.size(), 3u);
    EXPECT_NEAR(sixth[2].x, 1, 1e-5);
    EXPECT_NEAR(sixth[2].y, 0.5f + 0.5f / std::tan(60 * kDegreesToRadians), 1e-5);
}

}  // namespace
}  // namespace stage
