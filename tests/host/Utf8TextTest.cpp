/*
 * Checks the UTF-8 helpers through tables of cases: lengths and cut positions count characters, a
 * byte that belongs to no valid sequence counts as a character of its own, and only the
 * conversions turn bad input into U+FFFD.
 */
#include "host/Utf8Text.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace zavro::test {
namespace {

struct LengthCase {
    std::string text;
    std::size_t characters;
};

TEST(Utf8TextTest, CountsCharactersAndEveryBadByteAsOne) {
    // Literals are split after a hex escape where a hex digit follows, since \x80 would otherwise
    // swallow the b, and the case with a NUL gives its length because the string would end there.
    const LengthCase cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xE2\x82\xAC\xF0\x9F\x98\x80" "b", 4},  // a € 😀 b
        {std::string("a\0b", 3), 3},
        {"\xFF", 1},
        {"\xE2\x82", 2},          // cut short
        {"\xC0\xAF", 2},          // overlong "/"
        {"\xED\xA0\x80", 3},      // a surrogate
        {"\xF4\x90\x80\x80", 4},  // above U+10FFFF
        {"\x80\x80" "a", 3},      // stray continuations
    };
    for (const LengthCase& c : cases) EXPECT_EQ(utf8Length(c.text), c.characters) << c.text;
}

struct CutCase {
    std::string text;
    std::size_t start;
    std::size_t count;
    std::string cut;
};

TEST(Utf8TextTest, CutsWholeCharactersFromTheOriginalBytes) {
    const std::string mixed = "a\xE2\x82\xAC\xF0\x9F\x98\x80" "b";
    // Start and count are in characters: 99 stops at the end of the text, start 9 in a
    // four-character text gives nothing, and the stray byte \x82 is copied as it is.
    const CutCase cases[] = {
        {mixed, 0, 3, "a\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {mixed, 1, 2, "\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {mixed, 2, 99, "\xF0\x9F\x98\x80" "b"},
        {mixed, 0, 0, ""},
        {mixed, 9, 2, ""},
        {"\xFF" "ab", 0, 2, "\xFF" "a"},
        {"\xE2\x82", 1, 1, "\x82"},
    };
    for (const CutCase& c : cases) EXPECT_EQ(utf8Substring(c.text, c.start, c.count), c.cut) << c.text;
}

TEST(Utf8TextTest, ConvertsToAndFromUtf16) {
    EXPECT_EQ(utf8ToUtf16("a\xE2\x82\xAC\xF0\x9F\x98\x80"), u"a\u20AC\U0001F600");
    EXPECT_EQ(utf16ToUtf8(u"a\u20AC\U0001F600"), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
    // The explicit lengths keep the NUL, which must survive the conversion.
    EXPECT_EQ(utf8ToUtf16(std::string("\xFF\0", 2)), std::u16string(u"\uFFFD\0", 2));
    // Unpaired surrogates, either half.
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD800), u'x', char16_t(0xDC00)}),
              "\xEF\xBF\xBDx\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(std::u16string{char16_t(0xD83D)}), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zavro::test
