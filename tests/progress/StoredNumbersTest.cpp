/*
 * Pins down how integers and colon-separated lists are read from stored text and written back.
 * Reading is lenient, turning garbage into 0 and clamping large numbers, while writing has one
 * fixed form that must read back unchanged.
 */
#include "progress/StoredNumbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace zavro {
namespace {

TEST(StoredNumbers, IntegerTextReadsLikeAtoiClampedToInt) {
    struct Case {
        std::string text;
        int value;
    };
    // The literal with the NUL is split so that "\0" and "7" do not merge into one octal escape,
    // and the length 3 keeps the bytes after the NUL; reading stops there and gives 5.
    const Case cases[] = {
        {"42", 42},
        {"  -17", -17},
        {"+8", 8},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"3.9", 3},
        {std::string("5\0"
                     "7",
                     3),
         5},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
        {"-99999999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(intOfText(c.text), c.value);
    }
}

TEST(StoredNumbers, ListTextSkipsEmptyFieldsAndTakesAnUnterminatedLastOne) {
    struct Case {
        std::string text;
        std::vector<int> values;
    };
    // An empty field gives no value, but a garbage field gives 0: ":::" is an empty list and
    // "x:y:" is {0, 0}. A semicolon does not separate, so "1;2:" is one field that reads as 1.
    const Case cases[] = {
        {"1:2:", {1, 2}},
        {"5:7", {5, 7}},
        {"::3", {3}},
        {"1025:", {1025}},
        {"", {}},
        {":", {}},
        {":::", {}},
        {"x:y:", {0, 0}},
        {"4z:-2: 9:", {4, -2, 9}},
        {"99999999999:", {INT_MAX}},
        {"1;2:", {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(intListOfText(c.text), c.values);
    }
}

TEST(StoredNumbers, WritingPutsAColonAfterEveryValue) {
    EXPECT_EQ(textOfIntList({}), "");
    EXPECT_EQ(textOfIntList({1, 2}), "1:2:");
    EXPECT_EQ(textOfIntList({-3, 1025}), "-3:1025:");
    EXPECT_EQ(textOfInt(INT_MIN), "-2147483648");
    const std::vector<int> values{INT_MIN, 0, 7, INT_MAX};
    EXPECT_EQ(intListOfText(textOfIntList(values)), values);
}

}  // namespace
}  // namespace zavro
