#include "services/ItemMapString.h"

#include <gtest/gtest.h>

#include <limits>

namespace zavro {
namespace {

constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();

TEST(ItemMapString, WritesPairsInAscendingIdOrder) {
    struct Case {
        ItemMap items;
        const char* text;
    };
    const Case cases[] = {
        {{}, ""},
        {{{10005, 1}, {10001, 3}}, "10001=3&10005=1&"},
        {{{10007, -20}}, "10007=-20&"},
        {{{100014, 0}}, "100014=0&"},
        {{{std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}},
         "-9223372036854775808=9223372036854775807&"},
    };
    for (const Case& c : cases) EXPECT_EQ(itemMapToString(c.items), c.text);
}

TEST(ItemMapString, ReadsClosedPairsAndToleratesGarbage) {
    struct Case {
        const char* text;
        ItemMap items;
    };
    const Case cases[] = {
        {"10001=3&10005=1&", {{10001, 3}, {10005, 1}}},
        {"10001=3&10005=1", {{10001, 3}}},  // a final pair not closed by "&" is dropped
        {"10001=3&10001=7&", {{10001, 3}}},             // a repeated id keeps its first count
        {"", {}},
        {"&&&", {{0, 0}}},  // each "&" closes a pair with the id read last, at first 0
        {"garbage", {}},
        {"5&6=7&", {{0, 5}, {6, 7}}},
        {"-3=-4&+5=+6&", {{-3, -4}, {5, 6}}},
        {"12abc=7xyz&", {{12, 7}}},
        {"=5&x=y&", {{0, 5}}},  // no digits read as 0, and 0 repeats
        {"1=2=3&", {{2, 3}}},  // the id read last counts
        {"99999999999=5&1=-99999999999&", {{kInt32Max, 5}, {1, kInt32Min}}},
        {"10001=3&&10003=2&", {{10001, 3}, {10003, 2}}},
    };
    for (const Case& c : cases) EXPECT_EQ(itemMapFromString(c.text), c.items) << c.text;
}

TEST(ItemMapString, ThirtyTwoBitMapsSurviveTheRoundTrip) {
    const ItemMap items = {{kInt32Min, kInt32Max}, {-1, 0}, {10001, 99'999'999}, {kInt32Max, kInt32Min}};
    EXPECT_EQ(itemMapFromString(itemMapToString(items)), items);
}

}  // namespace
}  // namespace zavro
