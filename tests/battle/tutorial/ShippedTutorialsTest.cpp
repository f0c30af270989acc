// The tutorials as the game ships them: every armature, layout and picture
// they name, for every tutorial the level file asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/tutorial/DevilTutorialLayer.h"
#include "battle/tutorial/HintArrow.h"
#include "battle/tutorial/TutorialLayer.h"
#include "data/GameLevelCatalogue.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/UIHelper.h"

namespace zavro {
namespace {

// Parses the level file on construction. The test makes it in its body, after SetUp has pointed
// the asset root at the built assets.
struct ShippedLevels : GameLevelCatalogue {
    ShippedLevels() { parseLevelsProperty(); }
};

class ShippedTutorialsTest : public ::testing::Test {
protected:
    // The root is set before the scene starts, and the purges drop pictures and armatures that
    // earlier tests may have loaded from another root.
    void SetUp() override {
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        stage::PictureCache::getInstance().purge();
        stage::ArmatureDataManager::getInstance().purge();
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        // The arrow is shared and may still be in the scene, so it goes first. The Director then
        // releases the scene with its panels before the layout actions, armatures and pictures
        // that they use are cleared.
        HintArrow::purge();
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
        stage::ArmatureDataManager::getInstance().purge();
        stage::PictureCache::getInstance().purge();
        stage::FileUtils::setAssetRoot("");
    }
    // Sprites read their pictures when drawn.
    void draw() {
        stage::OffscreenTarget target;
        target.drawScene(*scene);
    }
    // Comparing with an empty list makes a failure print the missing names. The lists fill as
    // things are created and drawn, so this belongs at the end of a test, after draw().
    void expectNothingMissing() {
        auto& armatures = stage::ArmatureDataManager::getInstance();
        EXPECT_EQ(armatures.unreadableFiles(), std::vector<std::string>{});
        EXPECT_EQ(armatures.undefinedArmatures(), std::vector<std::string>{});
        EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
        EXPECT_EQ(stage::ui::LayoutActionManager::getInstance().missingActions(), std::vector<std::string>{});
    }

    stage::HeadlessBackend backend{1.0f / 60};
    stage::Scene* scene = nullptr;
};

TEST_F(ShippedTutorialsTest, EveryBulletTutorialAndTheArrowAreThere) {
    // These are plain pointers that hold no reference. The panels must be added to the scene
    // before a frame runs, since the autorelease pool lets go of them then.
    std::vector<TutorialLayer*> panels{TutorialLayer::createUITutorial()};
    // Walks the kinds from 0 up to kBulletKindCount - 1, so a newly added kind is covered without
    // a change here.
    for (int kind = 0; kind < kBulletKindCount; ++kind) {
        panels.push_back(TutorialLayer::create(static_cast<Box2dBulletType>(kind)));
    }
    for (TutorialLayer* panel : panels) {
        scene->addChild(panel);
        EXPECT_TRUE(panel->getArmature()->isDefined()) << panel->getArmatureFile();
    }
    HintArrow::sharedInstance()->show(scene, {320, 100});
    EXPECT_TRUE(HintArrow::sharedInstance()->getArmature()->isDefined());
    backend.runFor(1);  // into the looping lesson
    for (TutorialLayer* panel : panels) {
        // Movement "1" is the introduction and "2" the lesson that follows it. A shipped
        // introduction lasting longer than the one second run above would fail here.
        EXPECT_EQ(panel->getArmature()->getAnimation()->getCurrentMovementID(), "2") << panel->getArmatureFile();
        EXPECT_TRUE(panel->getArmature()->getAnimation()->isPlaying()) << panel->getArmatureFile();
    }
    draw();
    expectNothingMissing();
}

TEST_F(ShippedTutorialsTest, EveryDevilTutorialOfTheLevelFileIsThere) {
    ShippedLevels levels;
    // Counts the panels checked, so that a level file without devil tutorials fails the test
    // instead of passing it with nothing done.
    int shown = 0;
    for (const auto& [key, record] : levels.getAllLevels()) {
        if (!record->hasDevilBlockTutorial()) continue;
        SCOPED_TRACE(key);
        DevilTutorialLayer* panel = DevilTutorialLayer::create(record.get());
        ASSERT_NE(panel, nullptr);
        // The widget searches below start from the layout, so the test stops here if there is
        // none.
        ASSERT_NE(panel->getLayout(), nullptr);
        scene->addChild(panel);
        using stage::ui::UIHelper::seekWidget;
        // The panel finds its widgets by name: Image_1 takes the level's picture and Button_3
        // closes the panel. A layout that renamed either would still load.
        EXPECT_NE(seekWidget<stage::ui::ImageView>(panel->getLayout(), "Image_1"), nullptr);
        EXPECT_NE(seekWidget<stage::ui::Button>(panel->getLayout(), "Button_3"), nullptr);
        ++shown;
    }
    EXPECT_GT(shown, 0);
    // The panels are all in the scene together by now, so one second of frames and one drawing
    // serve for the whole level file.
    backend.runFor(1);
    draw();
    expectNothingMissing();
}

}  // namespace
}  // namespace zavro
