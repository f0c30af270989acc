/*
 * Checks when an armature's movements start, complete, loop and stand still, by running a headless
 * backend for a set number of frames and comparing a log of events. The fixture registers one file
 * and starts a scene; a test then adds an armature, plays a movement, runs frames and reads the
 * log. Most log entries carry the Director's frame count, so the frame step decides the expected
 * text: at 0.1 s a frame, the 0.5 s movement "2" ends on frame 4.
 */
#include "engine/armature/Armature.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/FadeActions.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::TempAssetRoot;

// The keys of "1" set x and leave out y, so y has to stay at the bone's own 10. "2" has neither a
// loop flag nor tracks.
const char* const kDevil = R"({"armatures": [{
  "name": "devil",
  "bones": [{"name": "head", "picture": "head.png", "y": 10}],
  "animations": [
    {"name": "1", "duration": 0.3, "loop": true,
     "tracks": [{"bone": "head", "keys": [{"time": 0, "x": 0}, {"time": 0.3, "x": 30}]}]},
    {"name": "2", "duration": 0.5}
  ]}]})";

// There is no default label, so a compiler that checks switches can point out a new enumerator. A
// value outside the list is logged as "?" and fails the comparison.
const char* name(MovementEventType type) {
    switch (type) {
        case MovementEventType::Start: return "start";
        case MovementEventType::Complete: return "complete";
        case MovementEventType::LoopComplete: return "loop";
    }
    return "?";
}

// Armatures in a running scene at 0.1 s a frame; events are logged as
// "<frame> <movement> <event>".
class ArmatureAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        assets.write("armature/devil/devil.ExportJson", kDevil);
        assets.writePng("armature/devil/head.png", 20, 12);
        ArmatureDataManager::getInstance().addArmatureFileInfo("armature/devil/devil.ExportJson");
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
    // gtest calls this before the fixture's members are destroyed, so the backend and the assets
    // are still there during the purge.
    void TearDown() override { Director::getInstance().purge(); }

    // The scene keeps the armature alive. A test that takes it out of the scene and goes on using
    // it must retain() it first.
    Armature* add(const std::string& armatureName) {
        Armature* armature = Armature::create(armatureName);
        armature->getAnimation()->setMovementEventListener(logger());
        scene->addChild(armature);
        return armature;
    }
    // The frame number is read when the event fires and counts from 0. The lambda holds a plain
    // pointer to the fixture, so it must not be called after the fixture is gone.
    MovementEventListener logger() {
        return [this](Armature*, MovementEventType type, const std::string& movement) {
            log.push_back(std::to_string(Director::getInstance().getTotalFrames()) + " " + movement +
                          " " + name(type));
        };
    }

    TempAssetRoot assets;
    HeadlessBackend backend{0.1f};
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(ArmatureAnimationTest, OnceStartsAtTheNextUpdateAndCompletesWhenItsTimeIsUp) {
    Armature* armature = add("devil");
    armature->getAnimation()->play("2", 0);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_TRUE(log.empty());
    // Five updates of 0.1 s, frames 0 to 4, use up the 0.5 s; the other three show that nothing
    // more is reported.
    backend.runFrames(8);
    EXPECT_EQ(log, (Log{"0 2 start", "4 2 complete"}));
    EXPECT_FALSE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "2");
}

TEST_F(ArmatureAnimationTest, LoopingFollowsTheDataUnlessToldOtherwise) {
    // A loop of -1 takes the file's flag, 0 plays once and 1 repeats. Movement "1" lasts 0.3 s, so
    // within six frames it wraps on frames 2 and 5.
    struct Case {
        const char* movement;
        int loop;
        Log expected;
    } cases[] = {
        {"1", -1, {"0 1 start", "2 1 loop", "5 1 loop"}},  // the data loops it
        {"1", 0, {"0 1 start", "2 1 complete"}},
        {"2", -1, {"0 2 start", "4 2 complete"}},
        {"2", 1, {"0 2 start", "4 2 loop"}},
    };
    for (const Case& c : cases) {
        log.clear();
        Armature* armature = add("devil");
        armature->getAnimation()->play(c.movement, c.loop);
        backend.runFrames(6);
        EXPECT_EQ(log, c.expected) << c.movement << " loop " << c.loop;
        armature->removeFromParent();
        // Sets the frame count back to 0 for the next case. The armature data is still usable
        // afterwards: the file is not registered again.
        Director::getInstance().purge();
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
    }
}

TEST_F(ArmatureAnimationTest, WhatNoFileDefinesPlaysOnceForTheDefaultDuration) {
    backend.setFixedDt(1.0f / 60);
    Armature* unknown = add("nobody");
    Armature* known = add("devil");
    EXPECT_FALSE(unknown->isDefined());
    EXPECT_TRUE(unknown->getChildren().empty());
    EXPECT_EQ(ArmatureDataManager::getInstance().undefinedArmatures(), (Log{"nobody"}));
    unknown->getAnimation()->play("3");
    known->getAnimation()->play("missing");
    // The default duration takes 60 updates of 1/60 s, frames 0 to 59.
    backend.runFrames(61);
    EXPECT_EQ(log, (Log{"0 3 start", "0 missing start", "59 3 complete", "59 missing complete"}));

    log.clear();
    unknown->getAnimation()->play("3", 1);
    // 61 frames have run, so this play starts on frame 61. Its 60th update is frame 120, and the
    // next loop ends 60 frames later, on 180.
    backend.runFrames(121);
    EXPECT_EQ(log, (Log{"61 3 start", "120 3 loop", "180 3 loop"}));
}

TEST_F(ArmatureAnimationTest, TimeStandsStillWhilePausedOrOutsideTheRunningScene) {
    Armature* armature = add("devil");
    armature->getAnimation()->play("2");
    backend.runFrames(2);
    armature->pause();
    backend.runFrames(10);
    armature->resume();
    // The updates on frames 0, 1, 12 and 13 count, which makes 0.4 s of the 0.5 s.
    backend.runFrames(2);
    EXPECT_EQ(log, (Log{"0 2 start"}));

    // Keeps the armature alive until it is back in the scene, which then holds it after the
    // release() below.
    armature->retain();
    armature->removeFromParent();  // cleans up too: a fresh start on the way back in
    backend.runFrames(10);
    scene->addChild(armature);
    armature->release();
    // The 0.4 s outlast the removal, so one update on frame 24 finishes the movement with no
    // second start event.
    backend.runFrames(1);
    EXPECT_EQ(log, (Log{"0 2 start", "24 2 complete"}));

    RefPtr<Armature> offScene = Armature::create("devil");
    offScene->getAnimation()->setMovementEventListener(logger());
    offScene->getAnimation()->play("2");
    backend.runFrames(10);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(offScene->getAnimation()->getElapsed(), 0);
}

TEST_F(ArmatureAnimationTest, ListenersMayPlayStopOrRemoveFromInsideAnEvent) {
    Armature* armature = add("devil");
    armature->getAnimation()->setMovementEventListener(
        [&](Armature* self, MovementEventType type, const std::string& movement) {
            log.push_back(movement + " " + name(type));
            // Plays from inside the event that ends "2", so the animation must not overwrite the
            // new movement when the listener returns.
            if (movement == "2" && type == MovementEventType::Complete) self->getAnimation()->play("1", 0);
            if (movement == "1" && type == MovementEventType::Complete) {
                // Replaces the listener while it is running, then removes the armature during its
                // own update.
                self->getAnimation()->setMovementEventListener(nullptr);
                self->removeFromParent();
            }
        });
    armature->getAnimation()->play("2");
    backend.runFrames(12);
    EXPECT_EQ(log, (Log{"2 start", "2 complete", "1 start", "1 complete"}));
    EXPECT_TRUE(scene->getChildren().empty());

    log.clear();
    Armature* stopped = add("devil");
    stopped->getAnimation()->play("2");
    backend.runFrames(1);
    // Stopping cuts the movement short without a complete event.
    stopped->getAnimation()->stop();
    backend.runFrames(10);
    EXPECT_EQ(log, (Log{"12 2 start"}));
    EXPECT_FALSE(stopped->getAnimation()->isPlaying());

    // Playing again from inside Start restarts the clock without a second Start.
    log.clear();
    Armature* restarted = add("devil");
    restarted->getAnimation()->setMovementEventListener(
        [&](Armature* self, MovementEventType type, const std::string& movement) {
            log.push_back(movement + " " + name(type));
            if (type == MovementEventType::Start && movement == "1") self->getAnimation()->play("2");
        });
    restarted->getAnimation()->play("1");
    // Seven frames leave room for the 0.5 s of "2". The movement it replaced, "1", reports no
    // completion.
    backend.runFrames(7);
    EXPECT_EQ(log, (Log{"1 start", "2 start", "2 complete"}));
}

TEST_F(ArmatureAnimationTest, BonesFollowTheirTracksAndTheArmaturesOpacity) {
    Armature* armature = add("devil");
    Sprite* head = armature->getBone("head");
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(armature->getBone("tail"), nullptr);
    EXPECT_EQ(head->getContentSize(), Size(20, 12));
    EXPECT_EQ(head->getPosition(), Vec2(0, 10));  // the rest pose

    armature->getAnimation()->play("1");
    backend.runFrames(1);  // the first update starts it and runs 0.1 s
    // 0.1 s of 0.3 s is a third of the way from 0 to 30.
    EXPECT_NEAR(head->getPositionX(), 10, 1e-4);
    EXPECT_EQ(head->getPositionY(), 10);

    armature->runAction(FadeTo::create(0.2f, 0));
    backend.runFrames(1);
    // Half of the fade from 255 to 0; the tolerance admits either rounding of 127.5.
    EXPECT_NEAR(armature->getOpacity(), 127.5, 1);
    EXPECT_EQ(head->getDisplayedOpacity(), armature->getOpacity());
    backend.runFrames(1);
    EXPECT_EQ(armature->getOpacity(), 0);
    EXPECT_EQ(head->getDisplayedOpacity(), 0);
}

}  // namespace
}  // namespace stage
