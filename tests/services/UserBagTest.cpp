/*
 * Checks that counts in a UserBag stay between 0 and kMaxItemCount, whether they are changed one
 * by one with addItem() or replaced together with refreshItems().
 */
#include "services/UserBag.h"

#include <gtest/gtest.h>

#include <limits>

namespace zavro {
namespace {

constexpr std::int64_t kMax = UserBag::kMaxItemCount;

TEST(UserBag, AdditionsSaturateAndSubtractionsStopAtZero) {
    struct Case {
        std::int64_t start;  // -1: the bag has never held the item
        std::int64_t delta;
        std::int64_t expected;
    };
    // The extreme deltas guard the arithmetic itself: 5 plus the largest 64-bit number would
    // overflow if it were added before clamping.
    const Case cases[] = {
        {99'999'998, 5, kMax},
        {1, -3, 0},
        {-1, 7, 7},
        {-1, -7, 0},
        {5, 0, 5},
        {kMax, 1, kMax},
        {5, std::numeric_limits<std::int64_t>::max(), kMax},
        {5, std::numeric_limits<std::int64_t>::min(), 0},
        {5, (std::int64_t{1} << 32) + 1, kMax},  // saturated, not wrapped to 1
        {5, -(std::int64_t{1} << 32), 0},
    };
    for (const Case& c : cases) {
        UserBag bag("t");
        // A start of -1 skips this step, so the delta below meets a bag without the item and
        // counts from 0: -1 and 7 give 7.
        if (c.start >= 0) bag.addItem(10001, c.start);
        bag.addItem(10001, c.delta);
        EXPECT_EQ(bag.getItemCount(10001), c.expected) << c.start << " + " << c.delta;
        EXPECT_EQ(bag.getItemMap().count(10001), 1u);  // even at 0 the entry stays
    }
}

TEST(UserBag, RefreshReplacesTheItemsAndClampsThem) {
    UserBag bag("token");
    bag.addItem(10001, 4);
    // The new map replaces the old one rather than merging with it, so 10001 disappears. The -2 is
    // raised to 0 and 123456789 lowered to the maximum; the token stays.
    bag.refreshItems({{10003, -2}, {10005, 123'456'789}, {10007, 9}});
    EXPECT_EQ(bag.getItemMap(), (ItemMap{{10003, 0}, {10005, kMax}, {10007, 9}}));
    EXPECT_EQ(bag.getItemCount(10001), 0);
    EXPECT_EQ(bag.getUserToken(), "token");
}

}  // namespace
}  // namespace zavro
