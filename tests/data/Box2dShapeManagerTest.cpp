/*
 * Writes small XML files into a temporary asset folder, loads them with init and checks which
 * Box2D shapes come out. Shapes are then looked up by name through getShapes and getShape. Loading
 * is a one-time step: once a manager holds shapes, a further init leaves it as it is. The static
 * check works without an instance and returns its complaints about a file as text.
 */
#include "data/Box2dShapeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

class Box2dShapeManagerTest : public ::testing::Test {
protected:
    test::TempAssetRoot assets;
    Box2dShapeManager shapes;
};

const char* const kShapes = R"(<shapes>
  <collide>
    <bear name="bear" width="64"/>
    <crab name="crab" width="64" height="32"/>
    <bear name="bear" width="128" height="64"/>
    <x name="ghost" width="0"/>
    <y name="ghost" width="96" edge="6"/>
  </collide>
  <other><z name="outside" width="64"/></other>
  <collide><z name="corn" width="32" edge="3"/></collide>
</shapes>)";

TEST_F(Box2dShapeManagerTest, FirstUsableDefinitionOfANameWinsInEveryCollideGroup) {
    assets.write("shapes.xml", kShapes);
    shapes.init("shapes.xml");
    std::vector<std::string> names;
    for (const auto& entry : shapes.getShapes()) names.push_back(entry.first);
    // The order is that of the names, not of the file, where corn comes last.
    EXPECT_EQ(names, (std::vector<std::string>{"bear", "corn", "crab", "ghost"}));
    ASSERT_NE(shapes.getShape("bear"), nullptr);
    EXPECT_EQ(shapes.getShape("bear")->GetType(), b2Shape::e_circle);
    // Width 64 gives radius 1, which tells the first bear from the later one of width 128.
    EXPECT_EQ(shapes.getShape("bear")->m_radius, 1.0f);
    // The unusable first "ghost" is skipped, so the later one is the shape.
    EXPECT_EQ(static_cast<const b2PolygonShape*>(shapes.getShape("ghost"))->m_count, 6);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(shapes.getShape("corn"))->m_count, 3);
    EXPECT_EQ(shapes.getShape("outside"), nullptr);
    EXPECT_EQ(shapes.getShape("whale"), nullptr);
}

TEST_F(Box2dShapeManagerTest, LoadsOnlyWhileEmpty) {
    shapes.init("shapes.xml");
    EXPECT_TRUE(shapes.getShapes().empty());
    assets.write("shapes.xml", "<shapes><collide/></shapes>");
    shapes.init("shapes.xml");
    EXPECT_TRUE(shapes.getShapes().empty());
    assets.write("shapes.xml", kShapes);
    shapes.init("shapes.xml");
    // Kept to show below that the second file neither replaces nor rebuilds the loaded shapes.
    const b2Shape* bear = shapes.getShape("bear");
    assets.write("other.xml", R"(<s><collide><a name="whale" width="64"/></collide></s>)");
    shapes.init("other.xml");
    EXPECT_EQ(shapes.getShape("whale"), nullptr);
    EXPECT_EQ(shapes.getShape("bear"), bear);
}

TEST_F(Box2dShapeManagerTest, TheSharedCatalogueReadsTheEncryptedSettingFileOnce) {
    Box2dShapeManager* shared = Box2dShapeManager::sharedInstance();
    EXPECT_EQ(Box2dShapeManager::sharedInstance(), shared);
    // No setting file exists yet, so this load leaves the instance empty and the next init tries
    // again. The test needs a shared instance that nothing has filled before.
    shared->init();
    EXPECT_TRUE(shared->getShapes().empty());
    test::writeEncrypted(assets, Box2dShapeManager::kSettingFile, kShapes);
    shared->init();
    EXPECT_EQ(shared->getShapes().size(), 4u);
}

TEST_F(Box2dShapeManagerTest, UnusableFilesGiveNoShapes) {
    for (const char* text : {"", "<<garbage", "<shapes/>", "<shapes><collide>text</collide></shapes>"}) {
        assets.write("shapes.xml", text);
        Box2dShapeManager own;
        own.init("shapes.xml");
        EXPECT_TRUE(own.getShapes().empty()) << text;
    }
}

TEST_F(Box2dShapeManagerTest, CheckReportsEveryElementThatGivesNoShape) {
    assets.write("shapes.xml", kShapes);
    // The repeated bear and the element outside collide are not reported.
    EXPECT_EQ(Box2dShapeManager::check("shapes.xml"),
              std::vector<std::string>{"line 6: shape \"width\" below 1"});
    assets.write("bad.xml", "<s>\n<collide>\n<a width=\"3\"/>\n<b name=\"b\"/>\n</collide>\n</s>");
    EXPECT_EQ(Box2dShapeManager::check("bad.xml"),
              (std::vector<std::string>{"line 3: shape without \"name\"", "line 4: shape without \"width\""}));
    EXPECT_EQ(Box2dShapeManager::check("missing.xml"), std::vector<std::string>{"no such file"});
}

}  // namespace
}  // namespace zavro
