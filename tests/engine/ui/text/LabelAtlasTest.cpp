/*
 * Checks labels whose characters are cells of one picture by drawing them offscreen and reading
 * pixels back. The fixture writes a small atlas with one flat colour per cell, so the colour found
 * at a character's place tells which cell was drawn. A test adds a label at the left edge, draws
 * the scene and samples each character.
 */
#include "engine/ui/text/LabelAtlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/TestPictures.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::CanvasSize;
using zavro::test::colorNear;
using zavro::test::TempAssetRoot;
using zavro::test::writePicture;

constexpr Color4B kBlack{0, 0, 0, 255};
// The cells of a 2 x 2 atlas of 10 x 20 characters, "0" to "3".
const Color4B kCells[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};

class LabelAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cells are numbered row by row, two to a row: pixel (13, 25) gives (25 / 20) * 2 + 13 /
        // 10 = 3, the last cell.
        writePicture(assets.file("font/digits.png"), 20, 40,
                     [](int x, int y) { return kCells[(y / 20) * 2 + x / 10]; });
    }
    // The colour of the i-th character of a label whose left edge is at x = 0.
    Color4B character(int i) const { return target.pixelAtDesign({i * 10 + 5.5f, 50.5f}); }
    // The anchor at the left middle puts the text from x = 0 and y from 40 to 60, which is where
    // character() samples; moving the label would break those reads.
    LabelAtlas* add(const std::string& text, const std::string& file = "font/digits.png") {
        LabelAtlas* label = LabelAtlas::create(text, file, 10, 20, '0');
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(0, 50);
        scene->addChild(label);
        return label;
    }

    CanvasSize canvas{{100, 100}, {100, 100}};
    TempAssetRoot assets;
    OffscreenTarget target;
    RefPtr<Scene> scene{Scene::create()};
};

TEST_F(LabelAtlasTest, ItsSizeIsOneCellPerCharacter) {
    LabelAtlas* label = LabelAtlas::create("123", "font/digits.png", 10, 20, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(30, 20));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    label->setString("12345");
    EXPECT_EQ(label->getString(), "12345");
    EXPECT_EQ(label->getContentSize(), Size(50, 20));
}

TEST_F(LabelAtlasTest, EachCharacterShowsItsCell) {
    add("3102");
    target.drawScene(*scene);
    const int order[] = {3, 1, 0, 2};
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(colorNear(character(i), kCells[order[i]])) << i;
    // The fifth place lies beyond the four characters and must stay background.
    EXPECT_TRUE(colorNear(character(4), kBlack));
}

TEST_F(LabelAtlasTest, CharactersOutsideTheMapTakeTheirPlaceButDrawNothing) {
    LabelAtlas* label = add("1/9 2");  // '/' is before '0'; '9' and ' ' past the last cell
    // Five characters of 10 units each, counting the three that have no cell.
    EXPECT_EQ(label->getContentSize(), Size(50, 20));
    target.drawScene(*scene);
    EXPECT_TRUE(colorNear(character(0), kCells[1]));
    for (int i : {1, 2, 3}) EXPECT_TRUE(colorNear(character(i), kBlack)) << i;
    EXPECT_TRUE(colorNear(character(4), kCells[2]));
}

TEST_F(LabelAtlasTest, AMissingPictureDrawsNothingAndIsRecorded) {
    LabelAtlas* label = add("12", "font/nowhere.png");
    // The size comes from the cell size and the character count, so it holds even without a
    // picture.
    EXPECT_EQ(label->getContentSize(), Size(20, 20));
    target.drawScene(*scene);
    EXPECT_TRUE(colorNear(character(0), kBlack));
    EXPECT_EQ(PictureCache::getInstance().missingPictures(), (std::vector<std::string>{"font/nowhere.png"}));

    LabelAtlas* empty = LabelAtlas::create("12", "font/digits.png", 0, -3, '0');
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    scene->addChild(empty);
    // Nothing is checked afterwards; the test is that drawing a label with a zero width and a
    // negative height for its cells completes.
    target.drawScene(*scene);
}

}  // namespace
}  // namespace stage
