/*
 * Checks how a tutorial panel picks its armature, plays it and closes. A panel is made from a
 * bullet kind, from a level record or as the general tutorial, and that choice fixes the armature
 * name and the file path built from it. In the scene it plays an introduction and then a looping
 * lesson, while it keeps touches from the handler below. Closing goes through the observer if
 * there is one, and otherwise the panel removes itself.
 */
#include "battle/tutorial/TutorialLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItem.h"

namespace zavro::test {
namespace {

struct Closings : TutorialLayerObserver {
    void onTutorialLayerClosed() override { ++count; }
    int count = 0;
};

struct KindRow {
    int kind;
    const char* armature;
};

// Kinds 1 to 6 have an armature of their own, while 0, 7 and 8 share lvzidan. The unknown kind -1
// falls back to lvzidan as well.
const KindRow kKindRows[] = {
    {0, "lvzidan"},      {1, "yuzidan"},      {2, "huazidan"}, {3, "niuzidan"}, {4, "mifengzidan"},
    {5, "guijizidan"},   {6, "yinshenzidan"}, {7, "lvzidan"},  {8, "lvzidan"},  {-1, "lvzidan"},
};

// The name functions are static, so no scene is needed. Kind 2 gives huazidan and the path
// armature/tutorial/huazidan/huazidan.ExportJson.
TEST(TutorialNamesTest, EachBulletKindHasItsTutorial) {
    for (const KindRow& row : kKindRows) {
        SCOPED_TRACE(row.kind);
        const std::string name = row.armature;
        EXPECT_EQ(TutorialLayer::getTutorialArmatureName(row.kind), name);
        EXPECT_EQ(TutorialLayer::getTutorialFileName(row.kind), "armature/tutorial/" + name + "/" + name + ".ExportJson");
    }
}

struct LevelRow {
    const char* attributes;
    bool general;
    const char* armature;
};

// In a level record -1 asks for the general tutorial, chuji, and not for the fallback that the
// name functions give for the same number.
const LevelRow kLevelRows[] = {
    {R"(bullet_tutorial="-1")", true, "chuji"},
    {R"(bullet_tutorial="3")", false, "niuzidan"},
    {R"(bullet_tutorial="6")", false, "yinshenzidan"},
    {R"(bullet_tutorial="0")", false, "lvzidan"},
    {R"(bullet_tutorial="7")", false, "lvzidan"},
    {R"(bullet_tutorial="8")", false, "lvzidan"},
};

using TutorialLayerTest = TutorialFixture;

TEST_F(TutorialLayerTest, TheLevelRecordChoosesTheTutorial) {
    for (const LevelRow& row : kLevelRows) {
        SCOPED_TRACE(row.attributes);
        auto record = level(row.attributes);
        // The panel is not added to a scene here, so the RefPtr is what holds it for the length of
        // the pass.
        stage::RefPtr<TutorialLayer> panel(TutorialLayer::create(record.get()));
        ASSERT_NE(panel.get(), nullptr);
        EXPECT_EQ(panel->isUITutorial(), row.general);
        const std::string name = row.armature;
        EXPECT_EQ(panel->getArmature()->getArmatureName(), name);
        EXPECT_EQ(panel->getArmatureFile(), "armature/tutorial/" + name + "/" + name + ".ExportJson");
    }
    // create() also takes a bullet kind. The cast makes clear that the level record form is meant.
    EXPECT_EQ(TutorialLayer::create(static_cast<const GameLevelData*>(nullptr)), nullptr);
}

TEST_F(TutorialLayerTest, KeepsItsArmatureFileRegisteredWhileItLives) {
    auto& armatures = stage::ArmatureDataManager::getInstance();
    const std::string file = TutorialLayer::getTutorialFileName(kBulletHua);
    {
        stage::RefPtr<TutorialLayer> panel(TutorialLayer::create(kBulletHua));
        // The test writes no such file, so registration does not depend on the file being
        // readable.
        EXPECT_TRUE(armatures.isRegistered(file));
    }
    backend.runFrames(1);  // the autorelease pool lets go too
    // Leaving the scope drops the RefPtr, but the pool keeps its own reference until the frame has
    // run. Checked earlier, the file could still be registered.
    EXPECT_FALSE(armatures.isRegistered(file));
}

TEST_F(TutorialLayerTest, DimsTheBattleAndPlaysTheIntroductionOnceThenTheLesson) {
    // The introduction lasts 0.5 seconds and ends, and the lesson loops once a second. The run
    // times below are chosen around these two numbers.
    assets.write("armature/tutorial/huazidan/huazidan.ExportJson", R"({"armatures": [{"name": "huazidan",
        "bones": [], "animations": [{"name": "1", "duration": 0.5, "loop": false},
                                    {"name": "2", "duration": 1.0, "loop": true}]}]})");
    TutorialLayer* panel = TutorialLayer::create(kBulletHua);
    scene->addChild(panel);
    EXPECT_EQ(panel->getColor(), (stage::Color3B{0, 0, 0}));
    EXPECT_EQ(panel->getOpacity(), 128);
    stage::Armature* armature = panel->getArmature();
    ASSERT_TRUE(armature->isDefined());
    EXPECT_EQ(armature->getPosition(), (stage::Vec2{320, 480}));
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "1");

    // This stops at 0.45 seconds, just before the introduction ends, and the next run reaches
    // 0.55, just after it.
    backend.runFor(0.45);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "1");
    backend.runFor(0.1);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "2");
    // More than three rounds of the lesson pass here, so a lesson that played once would have
    // stopped.
    backend.runFor(3.5);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "2");
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
}

TEST_F(TutorialLayerTest, TheCloseButtonSitsOnTheArmatureBelowItsCentre) {
    TutorialLayer* panel = TutorialLayer::createUITutorial();
    scene->addChild(panel);
    stage::Menu* menu = panel->getCloseMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), panel->getArmature());
    EXPECT_EQ(menu->getZOrder(), 1);
    EXPECT_EQ(menu->getPosition(), (stage::Vec2{0, 0}));
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    // The offset counts from the armature, which stands at (320, 480). That puts the button at
    // (540, 65) on the screen, where the closing test taps.
    EXPECT_EQ(menu->getChildren().front()->getPosition(), (stage::Vec2{220, -415}));
}

TEST_F(TutorialLayerTest, CloseTellsTheObserverWhoRemovesThePanel) {
    Closings closings;
    TutorialLayer* panel = TutorialLayer::create(kBulletNainiu);
    panel->registerObserver(&closings);
    scene->addChild(panel);
    tapAt({320 + 220, 480 - 415});
    EXPECT_EQ(closings.count, 1);
    // The observer here only counts, so the panel is still in the scene and can be tapped a second
    // time.
    EXPECT_EQ(panel->getParent(), scene);

    // Without an observer the same tap leaves the count at 1, and the panel takes itself off the
    // scene.
    panel->unregisterObserver();
    tapAt({320 + 220, 480 - 415});
    EXPECT_EQ(closings.count, 1);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(TutorialLayerTest, ClaimsEveryTouchWhileVisible) {
    TutorialLayer* panel = TutorialLayer::create(kBulletMifeng);
    scene->addChild(panel);
    // This point is far from the close button, so the panel as a whole is what claims the touch.
    // Once hidden, it lets the same tap through.
    tapAt({100, 700});
    EXPECT_EQ(below.count, 0);
    panel->setVisible(false);
    tapAt({100, 700});
    EXPECT_EQ(below.count, 1);
}

}  // namespace
}  // namespace zavro::test
