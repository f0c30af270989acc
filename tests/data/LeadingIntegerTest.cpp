/*
 * Checks how leadingInt32 turns the front of a text into a 32-bit number. One parameterised test
 * runs over a table of texts and expected values, with blanks, signs, trailing characters and
 * numbers beyond the range.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string_view>

#include "data/LeadingInteger.h"

namespace zavro {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct Case {
    std::string_view text;
    std::int32_t value;
};

// GoogleTest calls this to show the text in a failure message.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.text << '"'; }

class LeadingInt32 : public ::testing::TestWithParam<Case> {};

TEST_P(LeadingInt32, ReadsAsAtoiWithoutOverflow) { EXPECT_EQ(leadingInt32(GetParam().text), GetParam().value); }

// The last case has more digits than an int32 can hold, but leading zeros add no value, so it is
// -1 and not clamped.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingInt32,
    ::testing::Values(Case{"", 0}, Case{"abc", 0}, Case{"42", 42}, Case{"010", 10}, Case{"0x1F", 0},
                      Case{"+7", 7}, Case{"-7", -7}, Case{"-", 0}, Case{"+-3", 0}, Case{"- 3", 0},
                      Case{" \t\n12", 12}, Case{"12 34", 12}, Case{"3.9", 3}, Case{"7=", 7},
                      Case{"2147483647", kMax}, Case{"2147483648", kMax}, Case{"-2147483648", kMin},
                      Case{"-2147483649", kMin}, Case{"99999999999999999999999", kMax},
                      Case{"-000000000000000000000000001", -1}));

}  // namespace
}  // namespace zavro
