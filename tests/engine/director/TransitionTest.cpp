#include "engine/director/TransitionFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/events/TouchHandler.h"

namespace stage {
namespace {

std::vector<std::string> hookLog;

struct LoggingScene : Scene {
    std::string name;
    int ticks = 0;
    static LoggingScene* create(std::string name) {
        LoggingScene* scene = createAutoreleased<LoggingScene>();
        scene->name = std::move(name);
        scene->scheduleCallback([scene](float) { ++scene->ticks; }, "tick", 0);
        return scene;
    }
    void onEnter() override { hookLog.push_back(name + ".enter"); Scene::onEnter(); }
    void onEnterTransitionDidFinish() override {
        hookLog.push_back(name + ".finish");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        hookLog.push_back(name + ".exitStart");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override { hookLog.push_back(name + ".exit"); Scene::onExit(); }
};

struct CountingHandler : TouchHandler {
    int began = 0;
    bool onTouchBegan(Touch&) override { ++began; return true; }
};

class TransitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        hookLog.clear();
        oldScene = LoggingScene::create("old");
        newScene = LoggingScene::create("new");
        keepOld = oldScene;  // the tests look at it after it was replaced
        director.runWithScene(oldScene);
        hookLog.clear();
        director.replaceScene(TransitionFade::create(1.2f, newScene));
    }
    void TearDown() override { director.purge(); }

    Director& director = Director::getInstance();
    HeadlessBackend backend{1.0f / 60};
    LoggingScene* oldScene = nullptr;
    RefPtr<LoggingScene> keepOld;
    LoggingScene* newScene = nullptr;
};

TEST_F(TransitionTest, HooksComeInOrderAndTheNewSceneRunsAfterTheFade) {
    backend.runFrames(1);  // the transition takes over at the end of this frame
    EXPECT_EQ(hookLog, (std::vector<std::string>{"old.exitStart"}));
    EXPECT_NE(director.getRunningScene(), newScene);

    backend.runFrames(36);  // 0.6 s: black, the scenes switch
    EXPECT_EQ(hookLog, (std::vector<std::string>{"old.exitStart", "old.exit", "new.enter"}));
    EXPECT_NE(director.getRunningScene(), newScene);

    backend.runFrames(35);
    EXPECT_NE(director.getRunningScene(), newScene);
    backend.runFrames(1);  // 1.2 s after the transition began
    EXPECT_EQ(director.getRunningScene(), newScene);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"old.exitStart", "old.exit", "new.enter",
                                                 "new.finish"}));
}

TEST_F(TransitionTest, OldSceneRunsUntilTheMiddleAndTheNewOneFromThere) {
    backend.runFrames(1);
    int oldTicksAtStart = oldScene->ticks;
    backend.runFrames(72);
    EXPECT_EQ(oldScene->ticks - oldTicksAtStart, 35);  // until the switch frame
    EXPECT_EQ(newScene->ticks, 37);
    EXPECT_FALSE(oldScene->isRunning());
}

TEST_F(TransitionTest, CoverFadesToBlackAndBack) {
    backend.runFrames(1);
    auto* fade = dynamic_cast<TransitionFade*>(director.getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getCoverOpacity(), 0);
    backend.runFrames(18);
    EXPECT_NEAR(fade->getCoverOpacity(), 127, 1);
    backend.runFrames(18);
    EXPECT_EQ(fade->getCoverOpacity(), 255);
    backend.runFrames(18);
    EXPECT_NEAR(fade->getCoverOpacity(), 127, 1);
}

TEST_F(TransitionTest, TouchesAreIgnoredWhileItRuns) {
    CountingHandler handler;
    director.getTouchDispatcher().addTargetedHandler(&handler, 0, true);
    backend.runFrames(1);
    backend.tap({10, 10});
    backend.runFrames(10);
    EXPECT_EQ(handler.began, 0);
    backend.runFrames(62);
    ASSERT_EQ(director.getRunningScene(), newScene);
    backend.tap({10, 10});
    backend.runFrames(1);
    EXPECT_EQ(handler.began, 1);
    director.getTouchDispatcher().removeHandler(&handler);
}

}  // namespace
}  // namespace stage
