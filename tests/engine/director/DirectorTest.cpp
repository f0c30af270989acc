/*
 * Drives the director, the singleton that shows scenes, with a headless backend, and checks how it
 * fits a design area into a frame, when it runs callbacks and queued calls, and when it swaps or
 * drops a scene. Scene replacements and calls from another thread are queued when asked for and
 * take effect when the backend next runs a frame. The director's sizes and scene outlive a test,
 * so the fixture resets them afterwards.
 */
#include "engine/director/Director.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Scene.h"

namespace stage {
namespace {

class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director& director = Director::getInstance();
        director.purge();
        director.setFrameSize({640, 960});
        director.setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    }
};

struct FitCase {
    Size frame;
    Size design;
    Rect viewport;
};

class ShowAllTable : public DirectorTest, public ::testing::WithParamInterface<FitCase> {};

// The scale is the smaller of the two frame-to-design ratios, and the space left over is split
// into equal bars. For 768 x 1024 and 640 x 960 it is min(1.2, 1.0667) = 1.0667, so the width is
// 682.667 and the left bar (768 - 682.667) / 2 = 42.667.
TEST_P(ShowAllTable, FitsTheWholeDesignAreaCentred) {
    const FitCase& c = GetParam();
    Director& director = Director::getInstance();
    director.setFrameSize(c.frame);
    director.setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
    EXPECT_EQ(director.getWinSize(), c.design);
    EXPECT_EQ(director.getVisibleOrigin(), Vec2(0, 0));
    Rect viewport = director.getViewport();
    EXPECT_NEAR(viewport.origin.x, c.viewport.origin.x, 1e-3);
    EXPECT_NEAR(viewport.origin.y, c.viewport.origin.y, 1e-3);
    EXPECT_NEAR(viewport.size.width, c.viewport.size.width, 1e-3);
    EXPECT_NEAR(viewport.size.height, c.viewport.size.height, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Frames, ShowAllTable,
                         ::testing::Values(FitCase{{640, 960}, {640, 960}, {0, 0, 640, 960}},
                                           FitCase{{1280, 1920}, {640, 960}, {0, 0, 1280, 1920}},
                                           // A wider screen: bars left and right.
                                           FitCase{{768, 1024}, {640, 960}, {42.667f, 0, 682.667f, 1024}},
                                           // A taller screen: bars top and bottom.
                                           FitCase{{720, 1280}, {640, 960}, {0, 100, 720, 1080}},
                                           // A design area of the screen's aspect fills it.
                                           FitCase{{720, 1280}, {640, 1137.778f}, {0, 0, 720, 1280}}));

TEST_F(DirectorTest, FramePixelsMapToDesignUnitsWithYUp) {
    Director& director = Director::getInstance();
    director.setFrameSize({720, 1280});
    director.setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    // The scale is 720 / 640 = 1.125, so the picture is 1080 high between bars of 100. Frame y
    // runs down from the top: 1180 is the picture's lower edge and 100 its upper one.
    Vec2 bottomLeft = director.frameToDesign({0, 1180});
    EXPECT_NEAR(bottomLeft.x, 0, 1e-3);
    EXPECT_NEAR(bottomLeft.y, 0, 1e-3);
    Vec2 topRight = director.frameToDesign({720, 100});
    EXPECT_NEAR(topRight.x, 640, 1e-3);
    EXPECT_NEAR(topRight.y, 960, 1e-3);
}

TEST_F(DirectorTest, StoppedLoopRunsNothing) {
    HeadlessBackend backend(0.1f);
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    int ticks = 0;
    // Interval 0 asks for a call on each frame, so ticks counts the frames that the loop really
    // ran.
    scene->scheduleCallback([&](float) { ++ticks; }, "tick", 0);
    Director::getInstance().stopAnimation();
    backend.runFrames(3);
    EXPECT_EQ(ticks, 0);
    Director::getInstance().startAnimation();
    backend.runFrames(1);
    EXPECT_EQ(ticks, 1);
}

TEST_F(DirectorTest, CallsFromOtherThreadsRunOnTheFrameLoop) {
    HeadlessBackend backend;
    std::thread::id ranOn;
    std::thread worker([&] {
        Director::getInstance().runOnMainThread([&] { ranOn = std::this_thread::get_id(); });
    });
    // Joining first makes sure that the call is already queued. The id still being empty after it
    // shows that the call did not run on the worker.
    worker.join();
    EXPECT_EQ(ranOn, std::thread::id());
    backend.runFrames(1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(DirectorTest, ReplacedSceneTakesOverAtTheEndOfTheNextFrame) {
    HeadlessBackend backend;
    RefPtr<Scene> first(Scene::create());  // outlives its replacement
    Scene* second = Scene::create();
    Director& director = Director::getInstance();
    director.runWithScene(first.get());
    director.replaceScene(second);
    EXPECT_EQ(director.getRunningScene(), first.get());
    backend.runFrames(1);
    EXPECT_EQ(director.getRunningScene(), second);
    EXPECT_FALSE(first->isRunning());
    EXPECT_TRUE(second->isRunning());
}

// A scene that says whether it still stands, and a node that notes, as it
// goes, whether the scene stood: a closed panel that tells its owner.
class WatchedScene : public Scene {
public:
    // Static, so that it can still be read once the scene is gone.
    static bool standing;
    WatchedScene() { standing = true; }
    ~WatchedScene() override { standing = false; }
};
bool WatchedScene::standing = false;

class Watcher : public Node {
public:
    static bool sawTheScene;
    ~Watcher() override { sawTheScene = WatchedScene::standing; }
};
bool Watcher::sawTheScene = false;

TEST_F(DirectorTest, PurgeLetsGoWhatWasAutoreleasedSinceTheFrameBeforeTheScene) {
    Director& director = Director::getInstance();
    director.runWithScene(createAutoreleased<WatchedScene>());
    HeadlessBackend backend;
    backend.runFrames(1);
    Watcher::sawTheScene = false;
    // Nothing else takes hold of the watcher, so the pool's reference is its last. The purge has
    // to empty the pool before it lets go of the scene, or the destructor would find the scene
    // already gone.
    createAutoreleased<Watcher>();
    director.purge();
    EXPECT_FALSE(WatchedScene::standing);
    EXPECT_TRUE(Watcher::sawTheScene);
}

}  // namespace
}  // namespace stage
