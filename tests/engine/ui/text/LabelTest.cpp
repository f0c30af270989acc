/*
 * Checks the size, wrapping, colour, outline and alignment of text labels, and the sharing of
 * fonts. Glyph shapes depend on the font installed, so the tests compare sizes with one another
 * and count pixels past a threshold instead of matching exact images. Tests of drawing add a label
 * to the scene, draw it to the offscreen target and count pixels in chosen rectangles. The font
 * library is shared by all the tests, so its default font is reset after each.
 */
#include "engine/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/TestPictures.h"
#include "engine/scene/Scene.h"
#include "engine/ui/text/FontLibrary.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::CanvasSize;
using zavro::test::TempAssetRoot;

// Labels in the system font on a 200 x 100 canvas drawn one to one.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping here, in SetUp, keeps the test body from running at all.
        if (FontLibrary::findSystemFont().empty()) GTEST_SKIP() << "no CJK font installed";
    }
    // The library outlives the fixture, and one test points its default at a missing file; without
    // this reset that would carry over to later tests.
    void TearDown() override { FontLibrary::getInstance().setDefaultFont(""); }

    // Labels are anchored at their middle, so this centres them on the 200 x 100 canvas. The label
    // is returned so that a call can wrap its creation.
    Label* add(Label* label) {
        label->setPosition(100, 50);
        scene->addChild(label);
        return label;
    }
    // The pixels of the frame inside a design rectangle that pass a test.
    int count(const Rect& area, bool (*test)(Color4B)) const {
        // Samples at pixel centres: a width of 50 from x = 0 reads 0.5 to 49.5, 50 samples. An
        // empty rectangle gives 0. The test is a plain function pointer, so a lambda passed here
        // cannot capture anything.
        int n = 0;
        for (float y = area.minY() + 0.5f; y < area.maxY(); ++y) {
            for (float x = area.minX() + 0.5f; x < area.maxX(); ++x) n += test(target.pixelAtDesign({x, y}));
        }
        return n;
    }
    // One channel above half brightness is enough, so text of any strong colour counts while faint
    // smoothed edges do not.
    int lit(const Rect& area) const {
        return count(area, [](Color4B c) { return c.r > 128 || c.g > 128 || c.b > 128; });
    }
    Rect box(const Label* label) const { return label->getBoundingBox(); }

    CanvasSize canvas{{200, 100}, {200, 100}};
    TempAssetRoot assets;
    OffscreenTarget target;
    RefPtr<Scene> scene{Scene::create()};
};

TEST_F(LabelTest, ItsSizeIsTheTextsExtentAndGrowsWithTheText) {
    Label* label = Label::create("A", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    Size one = label->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GE(one.height, 20);

    label->setString("AAAA");
    EXPECT_EQ(label->getString(), "AAAA");
    // Four letters should be about four times as wide; asking for more than three leaves room for
    // rounding and side spacing.
    EXPECT_GT(label->getContentSize().width, 3 * one.width);
    EXPECT_EQ(label->getContentSize().height, one.height);

    label->setFontSize(40);
    EXPECT_EQ(label->getFontSize(), 40);
    EXPECT_GT(label->getContentSize().height, 1.8f * one.height);

    label->setString("");
    // Empty text has no lines, as opposed to one empty line, and so no height either.
    EXPECT_EQ(label->getContentSize(), Size());
    EXPECT_EQ(label->getLineCount(), 0);
}

TEST_F(LabelTest, NewLinesStartLinesAndABoxWrapsWithinItsWidth) {
    Label* single = Label::create("one line", 20);
    // The measure for every height check below; two lines must be taller than 1.8 of it, which
    // allows for line spacing that differs between fonts.
    float lineHeight = single->getContentSize().height;
    Label* two = Label::create("one\nline", 20);
    EXPECT_EQ(two->getLineCount(), 2);
    EXPECT_GT(two->getContentSize().height, 1.8f * lineHeight);
    EXPECT_LT(two->getContentSize().width, single->getContentSize().width);

    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"words", "the quick brown fox jumps over the lazy dog"},
        {"Chinese, without spaces", "\xe6\x95\x8c\xe4\xba\xba\xe5\x9c\xa8\xe5\x93\xaa\xe9\x87\x8c"
                                    "\xe5\xb0\x84\xe5\x87\xbb\xe6\x89\x80\xe6\x9c\x89\xe7\x9a\x84"
                                    "\xe6\x81\xb6\xe9\xad\x94"},
        {"one word longer than the box", "abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Label* unwrapped = Label::create(c.text, 20);
        // Makes sure the text really is too wide for the box, as otherwise the wrapping checks
        // below would say nothing.
        ASSERT_GT(unwrapped->getContentSize().width, 120);
        // A height of 0 leaves the height to the text. The width given is kept exactly, even if
        // each line falls short of it.
        Label* wrapped = Label::create(c.text, 20, {120, 0});
        EXPECT_GE(wrapped->getLineCount(), 2);
        EXPECT_EQ(wrapped->getContentSize().width, 120);
        EXPECT_GT(wrapped->getContentSize().height, 1.8f * lineHeight);
    }

    Label* boxed = Label::create("short", 20, {120, 80});
    EXPECT_EQ(boxed->getContentSize(), Size(120, 80));
    EXPECT_EQ(boxed->getLineCount(), 1);
}

TEST_F(LabelTest, ItsPixelsAreWhereTheTextIsInTheNodesColour) {
    Label* label = add(Label::create("WWW", 30));
    label->setColor({255, 0, 0});
    target.drawScene(*scene);
    Rect inside = box(label);
    int red = count(inside, [](Color4B c) { return c.r > 128 && c.g < 60 && c.b < 60; });
    EXPECT_GT(red, 50);
    // The strips left and right of the bounding box must stay dark, which ties the reported box to
    // the pixels really drawn.
    EXPECT_EQ(lit({0, 0, inside.minX(), 100}), 0);
    EXPECT_EQ(lit({inside.maxX(), 0, 200 - inside.maxX(), 100}), 0);

    label->setOpacity(0);
    target.drawScene(*scene);
    EXPECT_EQ(lit(inside), 0);
}

TEST_F(LabelTest, AnOutlineGoesAroundTheFill) {
    Label* label = add(Label::create("WWW", 30));
    Size plain = label->getContentSize();
    label->setColor({255, 0, 0});
    label->enableOutline({0, 255, 0, 255}, 3);
    EXPECT_TRUE(label->isOutlined());
    // An outline of 3 is added on both sides, so each dimension grows by 2 * 3 = 6.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 6, plain.height + 6));
    target.drawScene(*scene);
    // Green needs red below 100 and red needs it above 128, so no pixel counts as both; blended
    // ones between fill and outline may count as neither.
    auto green = [](Color4B c) { return c.g > 128 && c.r < 100; };
    auto red = [](Color4B c) { return c.r > 128 && c.g < 100; };
    EXPECT_GT(count(box(label), green), 50);
    EXPECT_GT(count(box(label), red), 50);  // the fill is drawn over the outline

    label->disableOutline();
    EXPECT_EQ(label->getContentSize(), plain);
    target.drawScene(*scene);
    EXPECT_EQ(count(box(label), green), 0);
}

TEST_F(LabelTest, TextIsAlignedInItsBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Rect litPart;   // of the 200 x 100 box around the whole canvas
        Rect darkPart;
    };
    // The box has the size of the canvas and is centred on it, so label and canvas coordinates
    // agree. y grows upwards: text at the top is looked for from y = 50 to 100.
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, {0, 50, 50, 50}, {100, 0, 100, 100}},
        {TextHAlignment::Right, TextVAlignment::Top, {150, 50, 50, 50}, {0, 0, 100, 100}},
        {TextHAlignment::Center, TextVAlignment::Center, {50, 25, 100, 50}, {0, 0, 50, 100}},
        {TextHAlignment::Left, TextVAlignment::Bottom, {0, 0, 50, 50}, {0, 60, 200, 40}},
    };
    for (const Case& c : cases) {
        // A label left from the case before would light up the part that has to be dark in this
        // one.
        scene->removeAllChildren();
        add(Label::create("II", 24, {200, 100}, c.h, c.v));
        target.drawScene(*scene);
        EXPECT_GT(lit(c.litPart), 10) << int(c.h) << " " << int(c.v);
        EXPECT_EQ(lit(c.darkPart), 0) << int(c.h) << " " << int(c.v);
    }
}

TEST_F(LabelTest, FontsAreOpenedOncePerFileSizeAndOutline) {
    FontLibrary& fonts = FontLibrary::getInstance();
    std::string file = FontLibrary::findSystemFont();
    TTF_Font* plain = fonts.font(file, 20);
    // Without this stop, a font that failed to open would make the equality checks below compare
    // null with null and pass.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(fonts.font(file, 20), plain);
    EXPECT_EQ(fonts.font("", 20), plain);  // the default
    EXPECT_NE(fonts.font(file, 21), plain);
    EXPECT_NE(fonts.font(file, 20, 2), plain);
    EXPECT_EQ(fonts.defaultFontError(), "");
}

TEST_F(LabelTest, AMissingFontIsAnErrorToReportAndAnEmptyLabel) {
    FontLibrary& fonts = FontLibrary::getInstance();
    fonts.setDefaultFont("fonts/nowhere.ttf");
    std::string error = fonts.defaultFontError();
    EXPECT_NE(error.find("fonts/nowhere.ttf"), std::string::npos) << error;
    // This file exists but holds no font, unlike the one above, which is missing; both ways of
    // failing are covered.
    assets.write("fonts/garbage.ttf", "not a font at all");
    EXPECT_EQ(fonts.font("fonts/garbage.ttf", 20), nullptr);

    Label* label = add(Label::create("text", 20));
    EXPECT_EQ(label->getContentSize(), Size());
    // A label with a box keeps the size of the box even though it has nothing to draw, while the
    // one above, without a box, shrinks to nothing.
    Label* boxed = add(Label::createWithFont("fonts/garbage.ttf", "text", 20, {50, 20}));
    EXPECT_EQ(boxed->getContentSize(), Size(50, 20));
    target.drawScene(*scene);
    EXPECT_EQ(lit({0, 0, 200, 100}), 0);
}

TEST_F(LabelTest, GarbageTextAndSizesAreSafe) {
    // Lengths are given so that zero bytes become part of the text. The first string holds invalid
    // UTF-8 and ends in a three-byte character cut short, followed by the literal's closing zero.
    const std::string texts[] = {std::string("\xff\xfe\x80 a\xe6\x95", 8), std::string(3, '\0'), "\n\n\n"};
    for (const std::string& text : texts) {
        Label* label = add(Label::create(text, 20, {30, 0}));
        EXPECT_GE(label->getContentSize().width, 0);
    }
    add(Label::create("huge", 1e9f));
    add(Label::create("tiny", -5));
    // NaN compares false with everything, so a range check made of plain comparisons can let it
    // through; it needs a case of its own.
    add(Label::create("nan", std::nanf("")));
    target.drawScene(*scene);
}

}  // namespace
}  // namespace stage
