/*
 * Follows a fade of 1.2 seconds from an old scene to a new one at 60 frames a second. The scenes
 * write their lifecycle hooks into one shared log, whose order the tests compare, and count their
 * own ticks. The fixture only asks for the fade: the first frame a test runs installs the
 * transition as the running scene, and the next 72 play it, so the new scene takes over after 73.
 * Touches and keys are held back meanwhile.
 */
#include "engine/director/TransitionFade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/events/TouchHandler.h"

namespace stage {
namespace {

// Entries read "name.hook" in the order of the calls. The log outlives a test, so it has to be
// cleared before a new sequence is compared.
std::vector<std::string> hookLog;

struct LoggingScene : Scene {
    std::string name;
    int ticks = 0;
    static LoggingScene* create(std::string name) {
        // The name is set after construction, so it is still empty while the constructor runs. The
        // callback may hold the bare pointer because it is scheduled on that same scene.
        LoggingScene* scene = createAutoreleased<LoggingScene>();
        scene->name = std::move(name);
        scene->scheduleCallback([scene](float) { ++scene->ticks; }, "tick", 0);
        return scene;
    }
    // The overrides log before they call the base class, so an entry precedes whatever the base
    // class sets off.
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

struct CountingKeys : KeyboardHandler {
    int heard = 0;
    // Counts the key and, as the count is then above zero, returns true to claim it.
    bool onKeyPressed(const std::string&) override { return ++heard > 0; }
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
        keepOld = oldScene;  // the tests look at both after they left the director
        keepNew = newScene;
        director.runWithScene(oldScene);
        // Drops what the old scene logged on starting, so that the log begins with the transition.
        hookLog.clear();
        director.replaceScene(TransitionFade::create(1.2f, newScene));
    }
    void TearDown() override { director.purge(); }

    Director& director = Director::getInstance();
    HeadlessBackend backend{1.0f / 60};
    LoggingScene* oldScene = nullptr;
    RefPtr<LoggingScene> keepOld;
    LoggingScene* newScene = nullptr;
    RefPtr<LoggingScene> keepNew;
};

TEST_F(TransitionTest, HooksFollowTheStandardOrder) {
    backend.runFrames(1);  // the transition takes over at the end of this frame
    EXPECT_EQ(hookLog, (std::vector<std::string>{"old.exitStart", "new.enter"}));
    EXPECT_NE(director.getRunningScene(), newScene);

    // With the first frame this makes 72, of which 71 belong to the fade: one short of 1.2 * 60 =
    // 72.
    backend.runFrames(71);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"old.exitStart", "new.enter"}));
    EXPECT_NE(director.getRunningScene(), newScene);
    backend.runFrames(1);  // 1.2 s after the transition began
    EXPECT_EQ(director.getRunningScene(), newScene);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"old.exitStart", "new.enter", "old.exit", "new.finish"}));
}

TEST_F(TransitionTest, BothScenesRunWhileItFades) {
    backend.runFrames(1);
    // The old scene also ticked in the frame that installed the transition. Taking that off leaves
    // the fade's own 72; the new scene entered after that frame's ticks and needs no such
    // correction.
    int oldTicksAtStart = oldScene->ticks;
    backend.runFrames(72);
    EXPECT_EQ(oldScene->ticks - oldTicksAtStart, 72);
    EXPECT_EQ(newScene->ticks, 72);
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_TRUE(newScene->isRunning());
}

// A change asked for while a fade runs waits for its end; the latest wins,
// and every scene that entered hears its exit before it leaves.
TEST_F(TransitionTest, ReplacingDuringAFadeWaitsForItsEnd) {
    struct Row {
        const char* name;
        bool fadeAgain;
        std::vector<std::string> hooks;  // from the end of the first fade on
    };
    const Row rows[] = {
        {"a plain scene", false,
         {"old.exit", "new.finish", "new.exitStart", "new.exit", "third.enter", "third.finish"}},
        {"another fade", true, {"old.exit", "new.finish", "new.exitStart", "third.enter"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Ends the fade that SetUp asked for, or the scenes of the previous row, so that the row
        // starts afresh.
        director.purge();
        hookLog.clear();
        oldScene = LoggingScene::create("old");
        keepOld = oldScene;
        RefPtr<LoggingScene> next(LoggingScene::create("new"));
        newScene = next.get();
        director.runWithScene(oldScene);
        director.replaceScene(TransitionFade::create(1.2f, newScene));
        // One frame installs the fade and nine play it. The 62 below bring it to 71 of 72, the
        // last frame on which nothing may change.
        backend.runFrames(10);
        hookLog.clear();

        RefPtr<LoggingScene> dropped(LoggingScene::create("dropped"));
        RefPtr<LoggingScene> third(LoggingScene::create("third"));
        auto wrap = [&](Scene* scene) -> Scene* {
            return row.fadeAgain ? TransitionFade::create(1.2f, scene) : scene;
        };
        // The second request replaces the first while both wait, so this scene never enters and
        // its ticks stay 0.
        director.replaceScene(wrap(dropped.get()));
        director.replaceScene(wrap(third.get()));
        backend.runFrames(62);
        // The message is evaluated only when the check fails, so front() is not called on an empty
        // log.
        EXPECT_TRUE(hookLog.empty()) << hookLog.front();
        EXPECT_EQ(oldScene->ticks, 72) << "the old scene ran on";

        backend.runFrames(1);  // the first fade ends
        EXPECT_EQ(hookLog, row.hooks);
        EXPECT_FALSE(oldScene->isRunning());
        EXPECT_FALSE(dropped->isRunning());
        if (row.fadeAgain) {
            backend.runFrames(72);
            // Removes the four entries compared above, which leaves those of the second fade's
            // end.
            hookLog.erase(hookLog.begin(), hookLog.begin() + 4);
            EXPECT_EQ(hookLog, (std::vector<std::string>{"new.exit", "third.finish"}));
        }
        EXPECT_EQ(director.getRunningScene(), third.get());
        EXPECT_FALSE(newScene->isRunning());
        EXPECT_TRUE(third->isRunning());
        EXPECT_EQ(dropped->ticks, 0);
    }
}

TEST_F(TransitionTest, PurgingDuringAFadeLetsBothScenesExit) {
    backend.runFrames(10);
    hookLog.clear();
    director.purge();
    // The old scene heard its exitStart when the fade began, so only its exit is due. The new one
    // has entered without finishing and still gets both exit hooks.
    EXPECT_EQ(hookLog, (std::vector<std::string>{"old.exit", "new.exitStart", "new.exit"}));
    EXPECT_FALSE(oldScene->isRunning());
    EXPECT_FALSE(newScene->isRunning());
    EXPECT_TRUE(director.getTouchDispatcher().isEnabled());
}

TEST_F(TransitionTest, CoverFadesToBlackAndBack) {
    backend.runFrames(1);
    auto* fade = dynamic_cast<TransitionFade*>(director.getRunningScene());
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->getCoverOpacity(), 0);
    // The cover darkens over the first half, 36 frames, and clears over the second. After 18
    // frames it stands at 255 * 18 / 36 = 127.5, hence the tolerance of 1.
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
    // The tap falls inside the fade and must be lost, not kept: the count is still 1 after the
    // second tap.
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

TEST_F(TransitionTest, KeysAreIgnoredWhileItRunsAndComeBackWhenItEndsOrIsCutShort) {
    KeyboardDispatcher& keys = KeyboardDispatcher::getInstance();
    CountingKeys handler;
    keys.addHandler(&handler);
    backend.runFrames(10);
    EXPECT_FALSE(keys.dispatch("Back"));
    EXPECT_EQ(handler.heard, 0);
    // 10 + 63 = 73 frames: one to install the transition and 72 to play it.
    backend.runFrames(63);
    ASSERT_EQ(director.getRunningScene(), newScene);
    EXPECT_TRUE(keys.dispatch("Back"));
    EXPECT_EQ(handler.heard, 1);

    director.replaceScene(TransitionFade::create(1.2f, LoggingScene::create("third")));
    backend.runFrames(10);
    EXPECT_FALSE(keys.dispatch("Back"));
    director.purge();
    EXPECT_TRUE(keys.dispatch("Back")) << "a purge ends the fade and its hold on the keys";
    keys.removeHandler(&handler);
}

}  // namespace
}  // namespace stage
