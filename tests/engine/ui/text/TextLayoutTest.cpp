/*
 * Checks how text is split into lines, without drawing anything. Each test lays a string out with
 * a system font and compares the resulting lines. Widths are measured with the same font through
 * textWidth, never written as numbers, so the expectations hold whichever font is installed.
 */
#include "engine/ui/text/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text/FontLibrary.h"

namespace stage {
namespace {

std::vector<std::string> texts(const std::vector<TextLine>& lines) {
    std::vector<std::string> out;
    for (const TextLine& line : lines) out.push_back(line.text);
    return out;
}

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookup gives null if the font cannot be opened, and the test is then skipped, since
        // layout has nothing to measure with.
        font = FontLibrary::getInstance().font(FontLibrary::findSystemFont(), 20);
        if (!font) GTEST_SKIP() << "no CJK font installed";
    }
    TTF_Font* font = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(TextLayoutTest, WithoutAWidthOnlyNewLinesBreak) {
    // Every newline ends a line, so the double one leaves an empty line in the middle and the last
    // one an empty line at the end.
    EXPECT_EQ(texts(layoutText(font, "a long line that does not wrap\n\nb\n", 0)),
              (Lines{"a long line that does not wrap", "", "b", ""}));
    EXPECT_TRUE(layoutText(font, "", 0).empty());
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesBetweenCjkCharactersAndInLongWords) {
    int word = textWidth(font, "word");
    // The 2 extra pixels are slack for rounding, too little to let another character in.
    int width = textWidth(font, "word word") + 2;  // two words a line
    struct Case {
        const char* name;
        std::string text;
        int width;
        Lines lines;
    };
    // Spaces at a break belong to neither line: "word word   word" gives "word word" and "word". A
    // word too wide for the line is cut where it fills up, and Chinese text may break between any
    // two of the characters used here.
    const Case cases[] = {
        {"words", "word word word word word", width, {"word word", "word word", "word"}},
        {"spaces at a break", "word word   word", width, {"word word", "word"}},
        {"paragraphs", "word word word\nword", width, {"word word", "word", "word"}},
        {"a word wider than the line", "wordword", word + 2, {"word", "word"}},
        {"Chinese", "\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94",
         textWidth(font, "\xe4\xb8\x80\xe4\xba\x8c") + 1,
         {"\xe4\xb8\x80\xe4\xba\x8c", "\xe4\xb8\x89\xe5\x9b\x9b", "\xe4\xba\x94"}},
        {"Chinese after a word", "word\xe4\xb8\x80\xe4\xba\x8c", textWidth(font, "word\xe4\xb8\x80") + 1,
         {"word\xe4\xb8\x80", "\xe4\xba\x8c"}},
    };
    for (const Case& c : cases) {
        std::vector<TextLine> lines = layoutText(font, c.text, c.width);
        EXPECT_EQ(texts(lines), c.lines) << c.name;
        for (const TextLine& line : lines) {
            EXPECT_LE(line.width, c.width) << c.name;
            // The stored width must match the text that was kept, so spaces dropped at a break may
            // not be counted in it.
            EXPECT_EQ(line.width, textWidth(font, line.text)) << c.name;
        }
    }
}

TEST_F(TextLayoutTest, AnyBytesAndAnyWidthAreSafe) {
    // This array hides the helper function of the same name inside this test. Explicit lengths
    // keep the embedded zero byte, and the third string is a character missing its last byte.
    const std::string texts[] = {std::string("\xff\xfe\x80\xc3", 4), std::string("ab\0cd", 5), "\xe4\xb8", " "};
    for (const std::string& text : texts) {
        // The results are ignored on purpose; the loop checks that each call returns, from no
        // limit (0) to a width of 1 that no character fits.
        for (int width : {0, 1, 1000}) layoutText(font, text, width);
    }
    // One character a line when no character fits.
    EXPECT_EQ(layoutText(font, "abc", 1).size(), 3u);
}

}  // namespace
}  // namespace stage
