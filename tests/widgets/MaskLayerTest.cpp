/*
 * Tests three layers that cover a screen: a plain mask that darkens and lets touches through, an
 * animated one that fades and blocks them, and a progress layer with a spinner that blocks them
 * too. The fixture registers a touch handler for the screen below, and tapReachesScreen() taps the
 * middle of the window to see whether that handler still gets the tap. Both masks are shared
 * objects owned by the GameManager, so TearDown purges it and each test starts with new ones.
 * Fades are measured in frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/GameManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempAssetRoot.h"
#include "widgets/AnimatedMaskLayer.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MaskLayer.h"

namespace zavro {
namespace {

// A screen's own touch handling, registered before any mask is shown, so a
// mask shown later is asked first.
struct ScreenTouches : stage::TouchHandler {
    // Claims the touch. tapReachesScreen() counts touches that ended here, so a began alone would
    // not pass for a tap.
    bool onTouchBegan(stage::Touch&) override {
        ++began;
        return true;
    }
    void onTouchEnded(stage::Touch&) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class MaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a test first asks for the GameManager, so that what it stores lands in the
        // test's own temporary folder.
        stage::KeyValueStore::setPath(assets.file("store.db"));
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
        backend.runFrames(1);
        dispatcher().addTargetedHandler(&screen, 0, true);
    }
    void TearDown() override {
        // The dispatcher was given a plain pointer to a member of this fixture, so the handler has
        // to leave before the fixture is destroyed.
        dispatcher().removeHandler(&screen);
        GameManager::purgeSharedManager();
        stage::Director::getInstance().purge();
        stage::KeyValueStore::setPath("");
    }
    static stage::TouchDispatcher& dispatcher() { return stage::Director::getInstance().getTouchDispatcher(); }
    // Whether a tap in the middle of the window reaches the screen below.
    bool tapReachesScreen() {
        // The count is compared with its value before the tap, so a test can ask several times.
        int before = screen.ended;
        backend.tap({320, 480});
        backend.runFrames(1);
        return screen.ended > before;
    }

    test::TempAssetRoot assets;
    stage::HeadlessBackend backend{1.0f / 60};
    stage::Scene* scene = nullptr;
    ScreenTouches screen;
};

TEST_F(MaskTest, TheGameManagerMakesEachSharedMaskOnFirstRequestAndKeepsIt) {
    GameManager* gm = GameManager::sharedManager();
    MaskLayer* mask = gm->getMaskLayer();
    AnimatedMaskLayer* animated = gm->getAnimatedMaskLayer();
    ASSERT_NE(mask, nullptr);
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(gm->getMaskLayer(), mask);
    EXPECT_EQ(gm->getAnimatedMaskLayer(), animated);
    backend.runFrames(2);  // the frame's pool drain must not free them
    // After the pool drain one reference is left, the manager's own. More would be a leak, fewer
    // would leave the manager with a dead pointer.
    EXPECT_EQ(mask->getReferenceCount(), 1u);
    EXPECT_EQ(animated->getReferenceCount(), 1u);

    mask->show(scene, {0, 0}, 5);
    // TearDown purges again, so a purge with no manager left has to be harmless.
    GameManager::purgeSharedManager();
    EXPECT_TRUE(scene->getChildren().empty()) << "destroying the manager takes the mask off its screen";
}

TEST_F(MaskTest, MaskIsHalfBlackAndDarkensWithoutTakingTouches) {
    MaskLayer* mask = GameManager::sharedManager()->getMaskLayer();
    EXPECT_EQ(mask->getColor(), (stage::Color3B{0, 0, 0}));
    EXPECT_EQ(mask->getOpacity(), 128);
    EXPECT_EQ(mask->getContentSize(), stage::Director::getInstance().getWinSize());

    mask->show(scene, {0, 0}, 3);
    // The mask is registered for touches even though it lets them pass, so hide() has a handler to
    // remove.
    EXPECT_TRUE(dispatcher().hasHandler(mask));
    EXPECT_TRUE(tapReachesScreen());
    mask->hide();
    EXPECT_FALSE(dispatcher().hasHandler(mask));
    EXPECT_EQ(mask->getParent(), nullptr);
}

TEST_F(MaskTest, ShowingOnTheSameParentKeepsTheMaskInPlace) {
    MaskLayer* mask = GameManager::sharedManager()->getMaskLayer();
    stage::Node* other = stage::Node::create();
    scene->addChild(other);
    scene->addChild(stage::Node::create(), 4);

    mask->show(scene, {10, 20}, 3);
    // A second show() on the same parent changes nothing: position (10, 20) and order 3 stay, and
    // (99, 99) and 7 are dropped. The three children are the two plain nodes and the mask.
    mask->show(scene, {99, 99}, 7);
    EXPECT_EQ(scene->getChildrenCount(), 3u);
    EXPECT_EQ(mask->getZOrder(), 3);
    EXPECT_EQ(mask->getPosition(), (stage::Vec2{10, 20}));

    // A new parent is different: the mask moves over, takes the new position and order, and the
    // scene is back to its two nodes.
    mask->show(other, {1, 2}, 2);
    EXPECT_EQ(mask->getParent(), other);
    EXPECT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(mask->getZOrder(), 2);
    EXPECT_EQ(mask->getPosition(), (stage::Vec2{1, 2}));
}

TEST_F(MaskTest, AnimatedMaskFadesInAndSwallowsTouchesUntilHidden) {
    AnimatedMaskLayer* mask = GameManager::sharedManager()->getAnimatedMaskLayer();
    EXPECT_EQ(mask->getOpacity(), 0);
    mask->show(scene, {0, 0}, 10);
    backend.runFrames(30);
    // Halfway through the fade the opacity is about half of 128. The margin of 3 allows for the
    // frame in which the action starts.
    EXPECT_NEAR(mask->getOpacity(), 64, 3);
    EXPECT_FALSE(tapReachesScreen());
    // With the frame that tapReachesScreen() ran, this makes 71 frames, past the end of the
    // one-second fade.
    backend.runFrames(40);
    EXPECT_EQ(mask->getOpacity(), 128);
    EXPECT_EQ(mask->getNumberOfRunningActions(), 0u);

    // hide(false) skips the fade and leaves the parent at once.
    mask->hide(false);
    EXPECT_EQ(mask->getParent(), nullptr);
    EXPECT_TRUE(tapReachesScreen());
}

TEST_F(MaskTest, AnimatedHideRightAfterShowFadesFromTheCurrentOpacityThenLeaves) {
    AnimatedMaskLayer* mask = GameManager::sharedManager()->getAnimatedMaskLayer();
    mask->show(scene, {0, 0}, 10);
    backend.runFrames(15);
    // 15 of 60 frames give roughly 128 / 4 = 32. The fade out has to start from this value; a jump
    // to 128 first would fail the comparison below.
    unsigned char reached = mask->getOpacity();
    ASSERT_GT(reached, 0);
    mask->hide(true);
    backend.runFrames(30);
    EXPECT_LT(mask->getOpacity(), reached);
    EXPECT_GT(mask->getOpacity(), 0);
    EXPECT_EQ(mask->getParent(), scene);
    EXPECT_FALSE(tapReachesScreen()) << "it still blocks while it fades out";
    // Together with the 30 frames above and the one inside tapReachesScreen(), 63 frames have
    // passed since hide(true), enough for a fade of one second to end and the mask to leave.
    backend.runFrames(32);
    EXPECT_EQ(mask->getParent(), nullptr);
    EXPECT_EQ(mask->getOpacity(), 0);
    EXPECT_TRUE(tapReachesScreen());

    mask->show(scene, {0, 0}, 10);  // the shared mask comes back for the next panel
    backend.runFrames(61);
    EXPECT_EQ(mask->getOpacity(), 128);
}

TEST_F(MaskTest, FuzzyProgressSpinsAndBlocksTouchesWhileShown) {
    // Has to be written before create(), which registers the armature file. An armature without
    // bones is enough here, since the test looks at the animation's state and not at a picture.
    assets.write(FuzzyProgressLayer::kLoadingArmatureFile,
                 R"({"armatures": [{"name": "xiaoloading", "bones": [],
                     "animations": [{"name": "Animation1", "duration": 0.5, "loop": true}]}]})");
    stage::RefPtr<FuzzyProgressLayer> progress(FuzzyProgressLayer::create());
    auto& armatures = stage::ArmatureDataManager::getInstance();
    EXPECT_TRUE(armatures.isRegistered(FuzzyProgressLayer::kLoadingArmatureFile));
    ASSERT_GE(progress->getChildrenCount(), 2u);
    // The dark shade is the first child, so it lies beneath the spinner.
    auto* shade = progress->getChildren().front();
    EXPECT_EQ(shade->getOpacity(), 128);
    stage::Armature* spinner = progress->getLoadingArmature();
    EXPECT_TRUE(spinner->isDefined());
    EXPECT_EQ(spinner->getPosition(), (stage::Vec2{320, 480}));
    EXPECT_EQ(spinner->getAnimation()->getCurrentMovementID(), "Animation1");

    progress->show(scene, {0, 0}, 0);
    backend.runFrames(60);
    // 60 frames are one second, two rounds of the 0.5 s animation, so one that did not loop would
    // have stopped by now.
    EXPECT_TRUE(spinner->getAnimation()->isPlaying()) << "the spinner loops";
    EXPECT_FALSE(tapReachesScreen());

    progress->hide();
    EXPECT_TRUE(tapReachesScreen());
    // hide() has already taken the layer off the scene, so this drops the last reference and with
    // it the hold on the armature file.
    progress.reset();
    EXPECT_FALSE(armatures.isRegistered(FuzzyProgressLayer::kLoadingArmatureFile));
}

}  // namespace
}  // namespace zavro
