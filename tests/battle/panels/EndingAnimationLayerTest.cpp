/*
 * Runs the ending animation panel on small armature files written for the test, one for each of
 * worlds 1 to 4. Once in the scene, the panel registers its world's file and plays the animation
 * with the opening music. At the end it marks the first entry as done, stops the music and tells
 * its observer, who is left to remove the panel. Leaving the scene drops the armature file again.
 * The tests follow this path by counting frames against the half-second animation.
 */
#include "battle/panels/EndingAnimationLayer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/GameManager.h"
#include "battle/panels/PanelFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro {
namespace {

// Half a second is 30 frames at 60 a second, and one more is allowed for the end to be noticed.
constexpr int kEndingFrames = 31;  // the fixture's "Animation1" lasts 0.5 s

// Counts the calls instead of setting a flag, so an end reported twice would show.
struct Closed : EndingAnimationLayerObserver {
    void onEndingAnimationLayerClosed() override { ++heard; }
    int heard = 0;
};

class EndingAnimationLayerTest : public test::PanelFixture {
protected:
    // The files have to be written before a panel is created, as it looks its armature up by path.
    // Each has no bones and a single short "Animation1", which is enough to reach the end of the
    // movement.
    void SetUp() override {
        PanelFixture::SetUp();
        const char* names[] = {"senli01", "tushuguan02", "huolong03", "haidi04"};
        for (int world = 1; world <= 4; ++world) {
            assets.write(EndingAnimationLayer::armatureFileOf(world),
                         std::string(R"({"armatures": [{"name": ")") + names[world - 1] +
                             R"(", "bones": [], "animations": [{"name": "Animation1", "duration": 0.5}]}]})");
        }
    }
    // The observer is registered before the panel enters the scene, so it can't miss an end. The
    // scene owns the panel; the returned pointer is good until the panel is removed.
    EndingAnimationLayer* open(int world, bool observe = true) {
        EndingAnimationLayer* panel = EndingAnimationLayer::create(world);
        if (observe) panel->registerObserver(&closed);
        scene->addChild(panel, 5);
        return panel;
    }

    Closed closed;
};

TEST_F(EndingAnimationLayerTest, EachWorldHasItsArmatureInItsOwnFile) {
    // The names are repeated here instead of shared with SetUp, so each world is checked against a
    // fixed pair.
    const std::pair<int, const char*> table[] = {
        {1, "senli01"}, {2, "tushuguan02"}, {3, "huolong03"}, {4, "haidi04"}};
    for (auto [world, name] : table) {
        EndingAnimationLayer* panel = open(world);
        ASSERT_NE(panel->getArmatureName(), nullptr);
        EXPECT_STREQ(panel->getArmatureName(), name);
        const std::string file =
            "armature/ending_animation/" + std::to_string(world) + "/" + std::to_string(world) + ".ExportJson";
        EXPECT_EQ(EndingAnimationLayer::armatureFileOf(world), file);
        EXPECT_TRUE(stage::ArmatureDataManager::getInstance().isRegistered(file));
        stage::Armature* armature = panel->getArmature();
        ASSERT_NE(armature, nullptr);
        EXPECT_EQ(armature->getArmatureName(), name);
        EXPECT_TRUE(armature->isDefined());
        EXPECT_EQ(armature->getPosition(), (stage::Vec2{320, 480}));
        EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "Animation1");
        // Removing the panel unregisters its file, and the pointer must not be used after this
        // line.
        panel->removeFromParent();
        EXPECT_FALSE(stage::ArmatureDataManager::getInstance().isRegistered(file)) << "dropped on leaving";
    }
}

TEST_F(EndingAnimationLayerTest, OtherWorldsHaveNoArmature) {
    for (int world : {0, 5, -1}) {
        // Held by a RefPtr because it is never added to a scene. An unknown world still gives a
        // panel, only one whose armature name is null, so callers have to check the name.
        stage::RefPtr<EndingAnimationLayer> panel(EndingAnimationLayer::create(world));
        ASSERT_NE(panel.get(), nullptr);
        EXPECT_EQ(panel->getArmatureName(), nullptr) << world;
    }
}

TEST_F(EndingAnimationLayerTest, PlaysTheOpeningMusicOnceOverAHalfDarkLayer) {
    // Drops the calls made during set-up, so the first one recorded is the panel's music.
    sound->clear();
    EndingAnimationLayer* panel = open(2);
    EXPECT_EQ(panel->getOpacity(), 128);
    EXPECT_EQ(panel->getColor(), (stage::Color3B{0, 0, 0}));
    EXPECT_EQ(sound->backgroundMusic(), "GameSound/music/opening.mp3");
    ASSERT_FALSE(sound->calls().empty());
    EXPECT_FALSE(sound->calls().front().loop);
}

TEST_F(EndingAnimationLayerTest, TheEndMarksTheFirstEntryStopsTheMusicAndTellsTheObserverOnce) {
    UserDefaultsDataManager* store = GameManager::sharedManager()->getUserDefaultsDataManager();
    ASSERT_TRUE(store->isFirstEntry());
    open(3);
    // Frame 29 is still before the end: nothing heard and the music playing. Two more frames reach
    // 31, and the 60 after that show that the end isn't reported again.
    backend.runFrames(kEndingFrames - 2);
    EXPECT_EQ(closed.heard, 0);
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    backend.runFrames(2);
    EXPECT_EQ(closed.heard, 1);
    EXPECT_FALSE(store->isFirstEntry());
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
    backend.runFrames(60);
    EXPECT_EQ(closed.heard, 1);
}

TEST_F(EndingAnimationLayerTest, WithoutAnObserverThePanelStaysAndKeepsEveryTouch) {
    struct Below : stage::TouchHandler {
        // Claims any touch that reaches it, so the count stays 0 only if the panel above takes
        // them all.
        bool onTouchBegan(stage::Touch&) override { return ++began, true; }
        int began = 0;
    } below;
    auto& dispatcher = stage::Director::getInstance().getTouchDispatcher();
    dispatcher.addTargetedHandler(&below, 0, true);
    EndingAnimationLayer* panel = open(1, false);
    backend.tap({320, 480});
    // Well past the end of the animation, so the second tap tests the panel after it has finished,
    // while the first came during the play.
    backend.runFrames(kEndingFrames + 30);
    backend.tap({20, 30});
    backend.runFrames(1);
    EXPECT_EQ(below.began, 0);
    EXPECT_EQ(panel->getParent(), scene);
    EXPECT_FALSE(GameManager::sharedManager()->getUserDefaultsDataManager()->isFirstEntry());
    // The handler lives on this test's stack, so the dispatcher must forget it before it goes out
    // of scope.
    dispatcher.removeHandler(&below);
}

}  // namespace
}  // namespace zavro
