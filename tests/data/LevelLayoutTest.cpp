/*
 * Checks how the devils and blocks of a level file are read from XML into plain structs. Small
 * helpers parse a text and pass the element or the document to the reader under test. The tests
 * climb from single points and point lists through the attributes of one devil or block to the
 * whole object list. Absent required attributes do not stop a read: the struct gets defaults and
 * names them in missingRequired.
 */
#include "data/LevelLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zavro {
namespace {

using stage::Vec2;

// Owns the parsed document, because the element returned by get lives inside it and is valid only
// as long as this object.
struct Element {
    tinyxml2::XMLDocument document;
    Element(const char* name, const std::string& attributes) {
        document.Parse(("<" + std::string(name) + " " + attributes + "/>").c_str());
    }
    const tinyxml2::XMLElement& get() const { return *document.FirstChildElement(); }
};

// The temporary Element lives until the end of the full expression, long enough for the reader;
// the result must not refer back to it.
BlockElement block(const std::string& attributes) { return readBlockElement(Element("block", attributes).get()); }

TEST(LevelLayoutTest, PointsAreTwoIntegersAroundAnUnderscore) {
    struct Row {
        const char* text;
        std::optional<Vec2> point;
    };
    // The underscore decides: with one, each side is read as a leading integer and an unreadable
    // side is 0, so "a_b" is (0, 0). Without one there is no point, so "320" and "320;480" give
    // none. A third number is ignored.
    const Row rows[] = {
        {"320_480", Vec2(320, 480)}, {"1_2_3", Vec2(1, 2)},  {"-5_ 7", Vec2(-5, 7)},
        {"12.9_3x", Vec2(12, 3)},    {"_5", Vec2(0, 5)},     {"5_", Vec2(5, 0)},
        {"a_b", Vec2(0, 0)},         {"320", std::nullopt},  {"", std::nullopt},
        {"320;480", std::nullopt},   {nullptr, std::nullopt},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(readPoint(row.text), row.point) << (row.text ? row.text : "null");
    }
}

TEST(LevelLayoutTest, PointListsSkipPiecesThatAreNoPoint) {
    struct Row {
        const char* text;
        std::vector<Vec2> points;
    };
    // Pieces are cut at semicolons and read like single points; "bad" and "3" have no underscore
    // and drop out without ending the list.
    const Row rows[] = {
        {"100_200;300_200;300_600", {{100, 200}, {300, 200}, {300, 600}}},
        {"100_200;", {{100, 200}}},
        {";;1_2;", {{1, 2}}},
        {"1_2;bad;3;4_5", {{1, 2}, {4, 5}}},
        {"1_2_3;4_5", {{1, 2}, {4, 5}}},
        {"", {}},
        {";", {}},
        {nullptr, {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(readPointList(row.text), row.points) << (row.text ? row.text : "null");
    }
}

TEST(LevelLayoutTest, DevilReadsItsAttributesAndDefaults) {
    DevilElement devil = readDevilElement(
        Element("collide", "px=\"100.5\" py=\"-20\" collideName=\"bear\" isYing=\"2\" blood=\"3\" "
                           "moveSpeed=\"12\" roadLinkPoints=\"1_2;3_4\"")
            .get());
    EXPECT_EQ(devil.px, 100.5f);
    EXPECT_EQ(devil.py, -20.0f);
    EXPECT_EQ(devil.collideName, "bear");
    EXPECT_EQ(devil.isYing, 2);
    EXPECT_EQ(devil.blood, 3);
    EXPECT_EQ(devil.moveSpeed, 12.0f);
    EXPECT_EQ(devil.roadLinkPoints, (std::vector<Vec2>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(devil.missingRequired.empty());
    // The file's position; the design-area origin is the caller's to add.
    EXPECT_EQ(devil.position(Vec2(10, 40)), Vec2(110.5f, 20));

    // Text that is not a finite number reads as 0, but the attribute is present, so px and py are
    // not listed as missing.
    DevilElement bare = readDevilElement(Element("collide", "px=\"nan\" py=\"1e999\"").get());
    EXPECT_EQ(bare.px, 0.0f);
    EXPECT_EQ(bare.py, 0.0f);
    EXPECT_EQ(bare.isYing, 0);
    EXPECT_EQ(bare.blood, 1);
    EXPECT_TRUE(bare.roadLinkPoints.empty());
    EXPECT_EQ(bare.missingRequired, (std::vector<std::string>{"collideName", "isYing"}));
    EXPECT_EQ(readDevilElement(Element("collide", "").get()).missingRequired,
              (std::vector<std::string>{"px", "py", "collideName", "isYing"}));
}

TEST(LevelLayoutTest, BlockReadsItsAttributesAndDefaults) {
    BlockElement full = block(
        "blockName=\"stone\" px=\"1\" py=\"2\" blockType=\"3\" blockSpeed=\"18\" blockExplodeRange=\"80\" "
        "roadLinkPoints=\"5_6;7_8\" roadLoop=\"2\" rotate=\"0\" blockAngel=\"45\" rotateLoop=\"1\" rotateSpeed=\"0.5\"");
    EXPECT_EQ(full.blockName, "stone");
    EXPECT_EQ(full.position(Vec2(0, 40)), Vec2(1, 42));
    EXPECT_EQ(full.blockType, 3);
    EXPECT_EQ(full.blockSpeed, 18.0f);
    EXPECT_EQ(full.blockExplodeRange, 80.0f);
    EXPECT_EQ(full.roadLinkPoints, (std::vector<Vec2>{{5, 6}, {7, 8}}));
    // 2 counts as true here, unlike clockwise, where 2 does not mean the same as 1.
    EXPECT_TRUE(full.roadLoop);
    EXPECT_FALSE(full.center);
    EXPECT_EQ(full.circleDirection(), 0);
    EXPECT_FALSE(full.rotate);
    EXPECT_EQ(full.blockAngle, 45);
    EXPECT_TRUE(full.rotateLoop);
    EXPECT_EQ(full.rotateSpeed, 0.5f);
    EXPECT_TRUE(full.missingRequired.empty());

    BlockElement bare = block("");
    EXPECT_EQ(bare.blockType, 0);
    EXPECT_EQ(bare.blockSpeed, 0.0f);
    EXPECT_FALSE(bare.roadLoop);
    // On by default, unlike roadLoop and rotateLoop, so a file has to switch it off with 0.
    EXPECT_TRUE(bare.rotate);
    EXPECT_FALSE(bare.rotateLoop);
    EXPECT_EQ(bare.clockwise, 0);
    EXPECT_EQ(bare.missingRequired, (std::vector<std::string>{"blockName", "px", "py", "blockType"}));
    // A turning sprint block needs its speed.
    EXPECT_EQ(block("blockName=\"s\" px=\"0\" py=\"0\" blockType=\"3\" rotateLoop=\"1\"").missingRequired,
              std::vector<std::string>{"rotateSpeed"});
}

TEST(LevelLayoutTest, BlockAngelIsNormalisedIntoAFullTurn) {
    // The number is clamped to int first and then reduced into 0 to 359: -721 leaves -1, which
    // becomes 359. 99999999999 clamps to 2147483647, whose remainder by 360 is 127; its negative
    // counterpart leaves -128, which becomes 232.
    const std::pair<const char*, int> rows[] = {
        {"-90", 270}, {"450", 90},  {"0", 0},     {"359", 359},         {"360", 0},  {"-360", 0},
        {"-1", 359},  {"720", 0},   {"-721", 359}, {"99999999999", 127}, {"abc", 0}, {"-99999999999", 232},
    };
    for (const auto& [text, angle] : rows) {
        EXPECT_EQ(block(std::string("blockAngel=\"") + text + "\"").blockAngle, angle) << text;
    }
}

TEST(LevelLayoutTest, OnlyTheExactValueOneCirclesClockwise) {
    struct Row {
        const char* attributes;
        int clockwise;
        int direction;
    };
    // Direction is 0 without a readable center, 1 for clockwise 1, and -1 for the other values. A
    // center without clockwise reads as -1, so it turns like 0 or 2; "1.9" is cut to 1.
    const Row rows[] = {
        {"center=\"320_480\" clockwise=\"1\"", 1, 1},
        {"center=\"320_480\" clockwise=\"2\"", 2, -1},
        {"center=\"320_480\" clockwise=\"0\"", 0, -1},
        {"center=\"320_480\" clockwise=\"1.9\"", 1, 1},
        {"center=\"320_480\"", -1, -1},
        {"clockwise=\"1\"", 1, 0},
        {"center=\"320\" clockwise=\"1\"", 1, 0},  // no point: no circle
        {"", 0, 0},
    };
    for (const Row& row : rows) {
        BlockElement b = block(row.attributes);
        EXPECT_EQ(b.clockwise, row.clockwise) << row.attributes;
        EXPECT_EQ(b.circleDirection(), row.direction) << row.attributes;
    }
}

TEST(LevelLayoutTest, CenterBeatsTheRoute) {
    BlockElement circling = block("center=\"320_480\" roadLinkPoints=\"1_2;3_4\"");
    EXPECT_EQ(circling.center, Vec2(320, 480));
    EXPECT_TRUE(circling.roadLinkPoints.empty());
    // An unreadable center does not count, so the route is kept after all.
    BlockElement unreadable = block("center=\"x\" roadLinkPoints=\"1_2;3_4\"");
    EXPECT_FALSE(unreadable.center);
    EXPECT_EQ(unreadable.roadLinkPoints.size(), 2u);
    EXPECT_EQ(block("roadLinkPoints=\"1_2\"").roadLinkPoints, std::vector<Vec2>{Vec2(1, 2)});
}

std::optional<std::vector<LayoutObject>> objectsOf(const char* xml) {
    tinyxml2::XMLDocument document;
    // The parse result is not checked, so broken XML reaches the reader as whatever document is
    // left.
    document.Parse(xml);
    return readLayoutObjects(&document);
}

TEST(LevelLayoutTest, ObjectListHoldsDevilsAndBlocksInDocumentOrder) {
    auto objects = objectsOf(R"(<level>
      <objects>
        <block blockName="b1" blockType="2"/>
        <note collideName="ignored"/>
        <collide collideName="bear" isYing="5"/>
        <block blockName="b2"/>
      </objects>
      <collide collideName="after the list"/>
      <objects><block blockName="second list"/></objects>
    </level>)");
    ASSERT_TRUE(objects);
    // Only block and collide elements in the first objects list count; the note, the element after
    // the list and the second list are left out.
    ASSERT_EQ(objects->size(), 3u);
    // std::get throws when the object holds the other type, so these lines check the kind as well
    // as the name.
    EXPECT_EQ(std::get<BlockElement>((*objects)[0]).blockName, "b1");
    EXPECT_EQ(std::get<DevilElement>((*objects)[1]).collideName, "bear");
    EXPECT_EQ(std::get<DevilElement>((*objects)[1]).isYing, 5);
    EXPECT_EQ(std::get<BlockElement>((*objects)[2]).blockName, "b2");
}

TEST(LevelLayoutTest, NoRootOrNoObjectListGivesNoObjects) {
    for (const char* xml : {"", "<<not xml", "<level/>", "<level>text</level>", "<!-- c --><?pi?>"}) {
        EXPECT_EQ(objectsOf(xml), std::nullopt) << xml;
    }
    EXPECT_EQ(readLayoutObjects(nullptr), std::nullopt);
    // An empty list is still a list: the level has objects, none of them.
    auto empty = objectsOf("<level><objects/></level>");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

}  // namespace
}  // namespace zavro
