/*
 * Runs driver scripts against a real director without a window. A test puts a scene with pads in
 * place, then run() parses the script and lets the runner act before each frame until it ends,
 * fails or reaches the limit. What the script caused is then read from the pads, the application's
 * calls, the collected dumps and screenshots, and the returned outcome. The director and the
 * keyboard dispatcher outlive a test, so both are emptied after it.
 */
#pragma once
// What the driver tests share: a pad that records the touches it claims, a
// headless run of a script, and a director left clean after each test.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Application.h"
#include "engine/director/Director.h"
#include "engine/driver/EventLog.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace stage::test {

// A touchable rectangle that claims the touches beginning on it while it
// is visible and touchable, and writes each event down as "began 12 34"
// (rounded design units).
class Pad : public Node, public TouchHandler {
public:
    static Pad* create(const std::string& name, const Rect& area, int tag = kInvalidTag) {
        Pad* pad = createAutoreleased<Pad>();
        pad->setName(name);
        pad->setTag(tag);
        pad->setPosition(area.origin);
        pad->setContentSize(area.size);
        return pad;
    }

    bool isTouchable() const override { return touchable; }
    // The dispatcher knows the pad only between onEnter and onExit, so a pad that is not in a
    // running scene hears nothing and no pointer to it stays behind.
    void onEnter() override {
        Node::onEnter();
        Director::getInstance().getTouchDispatcher().addTargetedHandler(this, 0, true);
    }
    void onExit() override {
        Director::getInstance().getTouchDispatcher().removeHandler(this);
        Node::onExit();
    }
    bool onTouchBegan(Touch& touch) override {
        if (!touchable || !isVisible()) return false;
        // The point is taken into the pad's own space, so pads inside moved parents work too. The
        // edges count as inside: a pad 60 wide accepts x from 0 to 60.
        Vec2 local = convertToNodeSpace(touch.getLocation());
        if (local.x < 0 || local.y < 0 || local.x > getContentSize().width || local.y > getContentSize().height) {
            return false;
        }
        // Noted only once claimed; a refused touch leaves no entry.
        note("began", touch);
        return true;
    }
    void onTouchMoved(Touch& touch) override { note("moved", touch); }
    void onTouchEnded(Touch& touch) override { note("ended", touch); }

    bool touchable = true;
    std::vector<std::string> touches;

private:
    void note(const char* what, const Touch& touch) {
        // Rounds to the nearest whole number, halves away from zero, so 12.5 is written as 13. The
        // cast to int keeps decimals out of the text.
        touches.push_back(std::string(what) + " " + std::to_string(static_cast<int>(std::lround(touch.getLocation().x))) +
                          " " + std::to_string(static_cast<int>(std::lround(touch.getLocation().y))));
    }
};

// Keeps the lifecycle calls in order, so a test can see which ones the runner passed on.
class CountingApplication : public Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

class DriverTest : public ::testing::Test {
protected:
    void TearDown() override {
        Director::getInstance().purge();
        KeyboardDispatcher::getInstance().removeAllHandlers();
    }

    Scene* runScene() {
        Scene* scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        return scene;
    }

    struct Outcome {
        ScriptRunner::Status status;
        ScriptError failure;
        unsigned long frames;
    };

    // Runs `script` headless until it ends (at most `limit` frames).
    Outcome run(const std::string& script, unsigned long limit = 10000) {
        ParsedScript parsed = parseScript(script);
        // ASSERT cannot be used here, because it returns without a value and this method returns
        // an Outcome.
        EXPECT_FALSE(parsed.error) << parsed.error->message;
        ScriptRunner::Ports ports;
        ports.application = &application;
        ports.dump = [this](const std::string& line) { dumps.push_back(line); };
        // One file name stands for a failed write, so tests can provoke the error without touching
        // the disk.
        ports.screenshot = [this](const std::string& file) {
            screenshots.push_back(file);
            return file != "unwritable.png";
        };
        ScriptRunner runner(std::move(parsed.commands), std::move(ports));
        unsigned long frames = backend.runWhile([&] {
            // Asked before each frame. The limit comes first, so the runner is not called again
            // once it is reached; a command that needs no frame is carried out without one
            // passing.
            return backend.getFrames() < limit && runner.beforeFrame() == ScriptRunner::Status::Running;
        });
        return {runner.status(), runner.failure(), frames};
    }

    HeadlessBackend backend;
    CountingApplication application;
    std::vector<std::string> dumps;
    std::vector<std::string> screenshots;
};

}  // namespace stage::test
