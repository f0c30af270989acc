/*
 * Runs the devil tutorial panel on a small layout and two pictures written into a temporary asset
 * root. The files must be in place before a panel is created, so SetUp writes them, and the
 * broken-layout test overwrites one before it calls show(). That helper builds the panel from a
 * level record and adds it to the fixture's scene. Taps then go through the headless backend, and
 * the fixture's handler below the panel counts those that get past it.
 */
#include "battle/tutorial/DevilTutorialLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "TutorialFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/driver/NodeLookup.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"

namespace zavro::test {
namespace {

// Image_1 names no picture, so whatever it shows comes from the level. The action scales it from
// 0.2 to 1 in 0.5 seconds and does not loop.
const std::string kLayout = R"({
  "root": {"type": "Layout", "name": "Panel_devil", "width": 640, "height": 960, "children": [
    {"type": "ImageView", "name": "Image_1", "x": 320, "y": 520},
    {"type": "Button", "name": "Button_3", "normal": "close.png", "x": 500, "y": 250}
  ]},
  "actions": [{"name": "1", "loop": false, "tracks": [
    {"widget": "Image_1", "keys": [{"time": 0, "scaleX": 0.2, "scaleY": 0.2}, {"time": 0.5, "scaleX": 1, "scaleY": 1}]}
  ]}]
})";

// Counts the notice and leaves the panel where it is, so a test can tell a notified panel from one
// that removes itself.
struct Closings : DevilTutorialLayerObserver {
    void onDevilTutorialLayerClosed() override { ++count; }
    int count = 0;
};

class DevilTutorialLayerTest : public TutorialFixture {
protected:
    void SetUp() override {
        assets.write(DevilTutorialLayer::kLayoutFile, kLayout);
        assets.writePng("panelkit/DevilTutorial/close.png", 80, 80);
        // The level attribute 12 becomes the file name 00012.png, padded to five digits.
        assets.writePng("GameImages/devil_tutorial/00012.png", 400, 300);
        TutorialFixture::SetUp();
    }
    // The record is freed on return while the panel lives on in the scene, so create() has to take
    // what it needs from it. A null panel is passed back for the caller to check.
    DevilTutorialLayer* show(const std::string& attributes = R"(devil_block_tutorial="12")") {
        auto record = level(attributes);
        DevilTutorialLayer* panel = DevilTutorialLayer::create(record.get());
        if (panel) scene->addChild(panel);
        return panel;
    }
    void tapClose() {
        stage::Node* button = stage::findTouchable(*scene, stage::NodeRef{"Button_3", {}});
        // A failed ASSERT leaves only this helper, and the calling test goes on to its own checks.
        ASSERT_NE(button, nullptr);
        tapAt(stage::touchCentre(*button));
    }
};

TEST_F(DevilTutorialLayerTest, NoLevelGivesNoPanel) {
    EXPECT_EQ(DevilTutorialLayer::create(nullptr), nullptr);
}

TEST_F(DevilTutorialLayerTest, ShowsTheLevelsPictureOverTheDimmedBattle) {
    DevilTutorialLayer* panel = show();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getOpacity(), 128);
    ASSERT_NE(panel->getLayout(), nullptr);
    EXPECT_EQ(panel->getTouchGroup()->getParent(), panel);
    auto* image = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(panel->getLayout(), "Image_1");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(panel->getPicturePath(), "GameImages/devil_tutorial/00012.png");
    EXPECT_EQ(image->getTexture(), "GameImages/devil_tutorial/00012.png");
    // The layout gives the image no size, so 400 by 300 must come from the PNG itself.
    EXPECT_EQ(image->getContentSize(), (stage::Size{400, 300}));
}

TEST_F(DevilTutorialLayerTest, PlaysItsActionOnceAndStops) {
    DevilTutorialLayer* panel = show();
    stage::ui::LayoutAction* action = panel->getAction();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getName(), "1");
    EXPECT_TRUE(action->isPlaying());
    EXPECT_FALSE(action->isLooping());
    // The last key stands at 0.5 seconds, so 0.6 is just past the end.
    backend.runFor(0.6);
    EXPECT_FALSE(action->isPlaying());
    auto* image = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(panel->getLayout(), "Image_1");
    EXPECT_FLOAT_EQ(image->getScaleX(), 1);

    // An action that has run out can be started again.
    panel->playAnimation();
    EXPECT_TRUE(panel->getAction()->isPlaying());
}

TEST_F(DevilTutorialLayerTest, TheCloseButtonTellsTheObserver) {
    Closings closings;
    DevilTutorialLayer* panel = show();
    panel->registerObserver(&closings);
    tapClose();
    EXPECT_EQ(closings.count, 1);
    // With an observer registered, removing the panel is left to the observer.
    EXPECT_EQ(panel->getParent(), scene);
    EXPECT_EQ(below.count, 0);
}

TEST_F(DevilTutorialLayerTest, WithoutAnObserverThePanelClosesItself) {
    show();
    tapClose();
    backend.runFrames(1);
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST_F(DevilTutorialLayerTest, ClaimsEveryTouchWhileVisible) {
    DevilTutorialLayer* panel = show();
    // This point lies outside both the picture and the button, so it is the panel itself that
    // holds the touch. After hiding, the same tap reaches the handler below.
    tapAt({40, 900});
    EXPECT_EQ(below.count, 0);
    panel->setVisible(false);
    tapAt({40, 900});
    EXPECT_EQ(below.count, 1);
}

TEST_F(DevilTutorialLayerTest, AMissingLayoutStillGivesAPanelThatHoldsTouches) {
    // The file exists but does not parse. The panel must still get through its frames and block
    // the battle without a layout.
    assets.write(DevilTutorialLayer::kLayoutFile, "not json");
    DevilTutorialLayer* panel = show();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLayout(), nullptr);
    backend.runFor(1.2);
    tapAt({320, 480});
    EXPECT_EQ(below.count, 0);
}

}  // namespace
}  // namespace zavro::test
