/*
 * Plays short text scripts against a running scene and checks how the run ended, how many frames
 * it used, which line failed and what the scene's nodes and handlers wrote down. Commands differ
 * in cost: a wait uses the frames it names, a tap or touch one, a drag one more than its steps,
 * while keys and lifecycle changes use none. The frame counts in the tests are sums of these. The
 * tests at the end feed a runner more commands while its frames are running.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "DriverFixture.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/director/TransitionFade.h"
#include "engine/events/KeyChord.h"
#include "engine/events/PointerDispatcher.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/text/Label.h"

namespace stage::test {
namespace {

using Status = ScriptRunner::Status;

TEST_F(DriverTest, WaitLetsFramesPassAndTheEndFinishes) {
    runScene();
    Outcome outcome = run("wait 5\nwait 0\nwait 3\n");
    EXPECT_EQ(outcome.status, Status::Finished);
    EXPECT_EQ(outcome.frames, 8u);
}

TEST_F(DriverTest, QuitEndsTheRunAtOnce) {
    // The count of 2 shows that the wait after quit is not begun.
    runScene();
    Outcome outcome = run("wait 2\nquit\nwait 100\n");
    EXPECT_EQ(outcome.status, Status::Finished);
    EXPECT_EQ(outcome.frames, 2u);
}

TEST_F(DriverTest, WaitForFindsANodeThatAppearsLater) {
    Scene* scene = runScene();
    // With interval 0, no repeats and a delay of 0.5, the callback runs once, after half a second.
    scene->scheduleCallback([scene](float) { scene->addChild(Pad::create("late", {0, 0, 10, 10})); }, "add", 0, 0,
                            0.5f);
    Outcome outcome = run("wait-for late 100\n");
    EXPECT_EQ(outcome.status, Status::Finished);
    // The timer fires after half a second of frames; the runner sees the
    // pad before the next one.
    EXPECT_NEAR(static_cast<double>(outcome.frames), 30, 1);
}

// wait-for lets frames pass until a tap on the next line is answered: the
// node in the running scene after its transition, nothing bringing it in
// (actions that end by themselves, a layout action played once), and the
// touch at its centre falling on it.
TEST_F(DriverTest, WaitForWaitsUntilATapRightAfterItIsAnswered) {
    // Each set-up puts a node named "target" into the scene it is given and
    // says where its answered touches are written down.
    using SetUp = std::function<const std::vector<std::string>*(Scene&)>;
    // Puts the target into the given parent, or straight into the scene when there is none. The
    // scene keeps the pad alive, so a pointer to its touches holds until the purge at the end of
    // the case.
    auto pad = [](Scene& scene, Node* parent = nullptr) {
        Pad* target = Pad::create("target", {300, 400, 40, 40});
        (parent ? *parent : static_cast<Node&>(scene)).addChild(target);
        return target;
    };
    // A button widget in a touch group.
    struct Widgets {
        ui::TouchGroup* group;
        std::vector<std::string> touches;
    };
    // Shared, because the listener and the delayed changes keep their own reference and may run
    // after the set-up function has returned.
    auto widgets = std::make_shared<Widgets>();
    auto button = [widgets](Scene& scene) {
        widgets->group = ui::TouchGroup::create();
        scene.addChild(widgets->group);
        ui::Widget* target = ui::Widget::create();
        target->setName("target");
        target->setSize({40, 40});
        target->setPosition(300, 400);
        target->setTouchEnabled(true);
        // Writes the same words as a pad does, without the position, so that the cases can be
        // compared alike. Other event types are left out.
        target->addTouchEventListener([widgets](ui::Widget*, ui::TouchEventType type) {
            if (type == ui::TouchEventType::Began) widgets->touches.push_back("began");
            if (type == ui::TouchEventType::Ended) widgets->touches.push_back("ended");
        });
        widgets->group->addWidget(target);
        return &widgets->touches;
    };
    // Runs the change once after 0.5 s, that is 30 frames, which is where the readyAfter of the
    // cases using it comes from.
    auto inHalfASecond = [](Node& node, std::function<void()> change) {
        node.scheduleCallback([change](float) { change(); }, "change", 0, 0, 0.5f);
    };
    const struct {
        const char* what;
        SetUp setUp;
        // Frames that wait-for should let pass before the target can answer. The frame of the tap
        // itself comes on top.
        unsigned long readyAfter;  // frames
    } cases[] = {
        {"at rest", [&](Scene& scene) { return &pad(scene)->touches; }, 0},
        {"its panel scales in from nothing",
         [&](Scene& scene) {
             Node* panel = Node::create();
             // At scale 0 the panel leaves its child no area to touch. The target becomes ready
             // when the action ends, 0.5 * 60 = 30 frames later.
             panel->setScale(0);
             scene.addChild(panel);
             panel->runAction(ScaleTo::create(0.5f, 1));
             return &pad(scene, panel)->touches;
         },
         30},
        {"it pulses for ever",
         [&](Scene& scene) {
             Pad* target = pad(scene);
             // An action that repeats for ever has no end to wait for, so it must not hold up the
             // tap, although its parts are the same ScaleTo as in the case above.
             target->runAction(RepeatForever::create(
                 Sequence::create({ScaleTo::create(0.5f, 1.1f), ScaleTo::create(0.5f, 1)})));
             return &target->touches;
         },
         0},
        {"its scene fades in",
         [&](Scene&) {
             // The target goes into the next scene, not the one handed in. It is ready after one
             // frame that installs the transition and 30 that play it, hence 31.
             Scene* next = Scene::create();
             Director::getInstance().replaceScene(TransitionFade::create(0.5f, next));
             return &pad(*next)->touches;
         },
         31},
        {"a widget lies over it",
         [&](Scene& scene) {
             const std::vector<std::string>* touches = button(scene);
             ui::Widget* cover = ui::Widget::create();
             cover->setSize({640, 960});
             cover->setTouchEnabled(true);
             // Added after the target, so it lies on top and takes the touch at the target's
             // centre until it is hidden.
             widgets->group->addWidget(cover);
             inHalfASecond(scene, [cover] { cover->setVisible(false); });
             return touches;
         },
         30},
        {"its layout plays its entrance",
         [&](Scene& scene) {
             const std::vector<std::string>* touches = button(scene);
             auto scaled = [](float time, float scale) {
                 ui::WidgetKeyFrame frame;
                 frame.time = time;
                 frame.scaleX = frame.scaleY = scale;
                 return frame;
             };
             // The track grows the target from scale 0 to 1 in half a second. It is played once,
             // without looping, so wait-for has an end to wait for.
             ui::WidgetTrack grow{"target", {scaled(0, 0), scaled(0.5f, 1)}};
             ui::LayoutActionManager::getInstance().addLayout("entrance.json", widgets->group->getRootWidget(),
                                                              {{"in", 0.5f, false, {grow}}});
             ui::LayoutActionManager::getInstance().playAction("entrance.json", "in", false, {});
             return touches;
         },
         30},
        {"its group takes no touches yet",
         [&](Scene& scene) {
             const std::vector<std::string>* touches = button(scene);
             // The target itself takes touches all the while; it is the group around it that turns
             // them away for the first 30 frames.
             widgets->group->setTouchEnabled(false);
             inHalfASecond(scene, [widgets] { widgets->group->setTouchEnabled(true); });
             return touches;
         },
         30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string>* touches = c.setUp(*runScene());
        Outcome outcome = run("wait-for target 100\ntap target\n");
        EXPECT_EQ(outcome.status, Status::Finished) << outcome.failure.message;
        // The extra 1.0 is the frame of the tap. The tolerance of one frame allows for half a
        // second being added up from float frame times.
        EXPECT_NEAR(static_cast<double>(outcome.frames), c.readyAfter + 1.0, 1);
        std::vector<std::string> phases;
        // A pad writes "began 320 420" and the button plain "began". Cutting at the first space
        // gives the phase for both, since a find without a hit leaves the whole word.
        for (const std::string& touch : *touches) phases.push_back(touch.substr(0, touch.find(' ')));
        EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
        // The button's log and the action manager are shared by the cases, so both are emptied
        // here. This comes after the checks, because the purge ends the scene that the touches
        // pointer may lead into.
        widgets->touches.clear();
        ui::LayoutActionManager::getInstance().releaseActions();
        Director::getInstance().purge();
    }
}

TEST_F(DriverTest, WaitForNamesANodeThatNeverBecomesReady) {
    Scene* scene = runScene();
    Pad* spinning = Pad::create("busy", {0, 0, 10, 10});
    scene->addChild(spinning);
    // Unlike a pulse that repeats for ever, this action ends by itself, after 100 s. It therefore
    // counts as bringing the node in, and 20 frames are far too few for it.
    spinning->runAction(ScaleTo::create(100, 2));
    Outcome outcome = run("wait-for busy 20\n");
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_NE(outcome.failure.message.find("\"busy\" is not ready for a tap after 20 frames"), std::string::npos)
        << outcome.failure.message;
}

TEST_F(DriverTest, WaitForFailsAfterItsFramesNamingTheLine) {
    Scene* scene = runScene();
    Pad* hidden = Pad::create("shy", {0, 0, 10, 10});
    hidden->setVisible(false);
    scene->addChild(hidden);
    Pad* untouchable = Pad::create("shy", {0, 0, 10, 10});
    untouchable->touchable = false;
    scene->addChild(untouchable);
    Outcome outcome = run("# looking\nwait 1\nwait-for shy 20\nwait 1\n");
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.failure.line, 3);
    EXPECT_NE(outcome.failure.message.find("wait-for"), std::string::npos);
    EXPECT_NE(outcome.failure.message.find("\"shy\""), std::string::npos);
    EXPECT_EQ(outcome.frames, 21u);
}

TEST_F(DriverTest, WaitForDefaultsTo600Frames) {
    runScene();
    // Without a number after the name the limit is 600 frames, ten seconds at 60 a second.
    Outcome outcome = run("wait-for nobody\n");
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.frames, 600u);
}

TEST_F(DriverTest, TapTouchesTheCentreOfTheNamedNode) {
    Scene* scene = runScene();
    Node* panel = Node::create();
    panel->setPosition(100, 200);
    scene->addChild(panel);
    Pad* pad = Pad::create("ok", {10, 20, 60, 40});
    panel->addChild(pad);
    Outcome outcome = run("tap ok\n");
    EXPECT_EQ(outcome.status, Status::Finished);
    EXPECT_EQ(outcome.frames, 1u);
    // The pad's centre is (10 + 60 / 2, 20 + 40 / 2) = (40, 40) within the panel, and the panel's
    // position (100, 200) brings it to (140, 240).
    EXPECT_EQ(pad->touches, (std::vector<std::string>{"began 140 240", "ended 140 240"}));
}

// Four pads cover the same square under the same tag. The two highest are passed over, one hidden
// and one untouchable, so the pad at order 2 wins over the one at order 1. Its two entries are the
// touch's begin and end.
TEST_F(DriverTest, TapByTagHitsTheTopmostVisibleTouchableNode) {
    Scene* scene = runScene();
    Pad* below = Pad::create("", {0, 0, 100, 100}, 7);
    Pad* above = Pad::create("", {0, 0, 100, 100}, 7);
    Pad* hidden = Pad::create("", {0, 0, 100, 100}, 7);
    Pad* disabled = Pad::create("", {0, 0, 100, 100}, 7);
    hidden->setVisible(false);
    disabled->touchable = false;
    scene->addChild(below, 1);
    scene->addChild(above, 2);
    scene->addChild(hidden, 3);
    scene->addChild(disabled, 4);
    Pad* other = Pad::create("", {300, 300, 10, 10}, 8);
    scene->addChild(other);
    EXPECT_EQ(run("tap tag:7\n").status, Status::Finished);
    EXPECT_EQ(above->touches.size(), 2u);
    EXPECT_TRUE(below->touches.empty());
    EXPECT_TRUE(other->touches.empty());
}

TEST_F(DriverTest, TapOfAMissingNodeFails) {
    Scene* scene = runScene();
    Node* hiddenParent = Node::create();
    hiddenParent->setVisible(false);
    // The pad itself is visible; its hidden parent is what keeps it from being found, by name and
    // by tag alike.
    hiddenParent->addChild(Pad::create("inside", {0, 0, 10, 10}, 4));
    scene->addChild(hiddenParent);
    for (const char* script : {"tap inside\n", "tap tag:4\n", "tap nobody\n"}) {
        SCOPED_TRACE(script);
        Outcome outcome = run(std::string("wait 1\n") + script);
        EXPECT_EQ(outcome.status, Status::Failed);
        EXPECT_EQ(outcome.failure.line, 2);
        // rfind from position 0 can match only at the start, so this checks that the message
        // begins with the command's name.
        EXPECT_EQ(outcome.failure.message.rfind("tap: ", 0), 0u) << outcome.failure.message;
    }
}

TEST_F(DriverTest, TouchAndDragGoThroughTheFramesAtDesignPoints) {
    Scene* scene = runScene();
    Pad* pad = Pad::create("area", {0, 0, 640, 960});
    scene->addChild(pad);
    // Four steps from (100, 100) to (200, 300) move the touch by 25 and 50 at a time. The drag
    // uses a frame for each step and one more, the touch before it one.
    Outcome outcome = run("touch 5 6\ndrag 100 100 200 300 4\n");
    EXPECT_EQ(outcome.frames, 1u + 5u);
    EXPECT_EQ(pad->touches, (std::vector<std::string>{"began 5 6", "ended 5 6", "began 100 100", "moved 125 150",
                                                      "moved 150 200", "moved 175 250", "moved 200 300",
                                                      "ended 200 300"}));
}

// A second background or foreground in a row changes nothing and is not passed on: five lifecycle
// commands lead to three calls. None of the commands lets a frame pass.
TEST_F(DriverTest, BackGoesToTheKeyboardAndLifecycleToTheApplicationInPairs) {
    runScene();
    struct BackCounter : KeyboardHandler {
        bool onKeyPressed(const std::string& key) override {
            keys.push_back(key);
            return true;
        }
        std::vector<std::string> keys;
    } counter;
    KeyboardDispatcher::getInstance().addHandler(&counter);
    Outcome outcome = run("back\nbackground\nbackground\nforeground\nforeground\nbackground\n");
    EXPECT_EQ(outcome.status, Status::Finished);
    EXPECT_EQ(outcome.frames, 0u);
    EXPECT_EQ(counter.keys, std::vector<std::string>{"Back"});
    EXPECT_EQ(application.calls, (std::vector<std::string>{"background", "foreground", "background"}));
}

TEST_F(DriverTest, KeysPointerClicksAndHeldModifiersReachTheScene) {
    Scene* scene = runScene();
    Pad* pad = Pad::create("pad", {0, 0, 200, 200});
    scene->addChild(pad);
    // Writes down every key, secondary click and wheel turn, and the
    // modifiers held when the pad's touches begin.
    struct Listener : KeyboardHandler, PointerHandler {
        bool onKeyPressed(const std::string& key) override {
            events.push_back("key " + key);
            return true;
        }
        bool onSecondaryClick(const Vec2& at) override {
            events.push_back("rtap " + std::to_string(static_cast<int>(at.x)) + " " +
                             std::to_string(static_cast<int>(at.y)) + " at frame " + std::to_string(frame()));
            return true;
        }
        bool onWheel(const Vec2& at, int steps) override {
            events.push_back("wheel " + std::to_string(static_cast<int>(at.x)) + " " + std::to_string(steps) +
                             " at frame " + std::to_string(frame()));
            return true;
        }
        static unsigned long frame() { return Director::getInstance().getTotalFrames(); }
        std::vector<std::string> events;
    } listener;
    KeyboardDispatcher::getInstance().addHandler(&listener);
    Director::getInstance().getPointerDispatcher().addHandler(&listener);
    std::vector<unsigned> heldAtTouches;
    // Notes the modifiers held as a touch begins. It returns false so as not to claim the touch,
    // which the pad must still receive.
    struct Watcher : TouchHandler {
        explicit Watcher(std::vector<unsigned>& held) : held_(held) {}
        bool onTouchBegan(Touch&) override {
            held_.push_back(KeyboardDispatcher::getInstance().heldModifiers());
            return false;
        }
        std::vector<unsigned>& held_;
    } watcher(heldAtTouches);
    Director::getInstance().getTouchDispatcher().addTargetedHandler(&watcher, -1, false);

    // The four frames are two touches, the secondary click and the wheel turn. Keys and holds use
    // none, so the click comes when two frames have passed and the wheel when three have.
    Outcome outcome = run("key ctrl+z\nkey f5\nhold shift\ntouch 10 10\nhold none\ntouch 20 20\n"
                          "rtap 30 40\nwheel 50 60 -2\n");
    // These handlers are locals of the test, and the dispatcher must not keep pointers to them
    // after it returns.
    Director::getInstance().getTouchDispatcher().removeHandler(&watcher);
    Director::getInstance().getPointerDispatcher().removeHandler(&listener);
    EXPECT_EQ(outcome.status, Status::Finished);
    EXPECT_EQ(outcome.frames, 4u);
    // Key names are put into one spelling whatever the script's case: "ctrl+z" arrives as
    // "Ctrl+Z". The wheel entry holds x and the steps, not y.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"key Ctrl+Z", "key F5", "rtap 30 40 at frame 2",
                                                         "wheel 50 -2 at frame 3"}));
    EXPECT_EQ(heldAtTouches, (std::vector<unsigned>{kModifierShift, kModifierNone}));
    EXPECT_EQ(pad->touches, (std::vector<std::string>{"began 10 10", "ended 10 10", "began 20 20", "ended 20 20"}));
}

TEST_F(DriverTest, PointerEventsWaitForTheEndOfAFadeAndAPurgeForgetsThem) {
    runScene();
    struct Counter : PointerHandler {
        bool onWheel(const Vec2&, int steps) override {
            turned += steps;
            return true;
        }
        int turned = 0;
    } counter;
    PointerDispatcher& pointer = Director::getInstance().getPointerDispatcher();
    pointer.addHandler(&counter);
    // The turn of 3 made while disabled is dropped: after enabling again the sum is -1, not 2.
    pointer.setEnabled(false);
    backend.wheel({1, 1}, 3);
    backend.runFrames(1);
    EXPECT_EQ(counter.turned, 0);
    pointer.setEnabled(true);
    backend.wheel({1, 1}, -1);
    backend.runFrames(1);
    EXPECT_EQ(counter.turned, -1);
    // This turn is still queued when the purge comes. The handler is added again afterwards to
    // show that the queue was emptied too: the sum stays -1 instead of reaching 4.
    backend.wheel({1, 1}, 5);
    KeyboardDispatcher::getInstance().setHeldModifiers(kModifierCtrl);
    Director::getInstance().purge();
    EXPECT_FALSE(pointer.hasHandler(&counter));
    EXPECT_EQ(KeyboardDispatcher::getInstance().heldModifiers(), kModifierNone);
    pointer.addHandler(&counter);
    backend.runFrames(1);
    EXPECT_EQ(counter.turned, -1);
    pointer.removeHandler(&counter);
}

TEST_F(DriverTest, ScreenshotsGoToThePortAndAFailureStopsTheRun) {
    runScene();
    Outcome outcome = run("screenshot a.png\nwait 1\nscreenshot unwritable.png\nwait 1\n");
    EXPECT_EQ(outcome.status, Status::Failed);
    EXPECT_EQ(outcome.failure.line, 3);
    EXPECT_EQ(screenshots, (std::vector<std::string>{"a.png", "unwritable.png"}));
}

TEST_F(DriverTest, DumpWritesTheRunningSceneAsOneJsonLine) {
    Scene* scene = runScene();
    Pad* pad = Pad::create("ok", {10, 20, 60, 40}, 3);
    scene->addChild(pad);
    Label* label = Label::create("你好 hello", 20);
    label->setName("greeting");
    // A hidden node is still written to the dump, marked as not visible.
    label->setVisible(false);
    pad->addChild(label);
    pad->addChild(Sprite::create("pictures/star.png"));
    EXPECT_EQ(run("dump\n").status, Status::Finished);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].find('\n'), std::string::npos);
    nlohmann::json tree = nlohmann::json::parse(dumps[0]);
    EXPECT_EQ(tree["class"], "Scene");
    const nlohmann::json& node = tree["children"][0];
    EXPECT_EQ(node["class"], "Pad");
    EXPECT_EQ(node["name"], "ok");
    EXPECT_EQ(node["tag"], 3);
    // Position and size are the node's own values, as given to the pad above.
    EXPECT_EQ(node["x"], 10);
    EXPECT_EQ(node["y"], 20);
    EXPECT_EQ(node["width"], 60);
    EXPECT_EQ(node["height"], 40);
    EXPECT_EQ(node["visible"], true);
    const nlohmann::json& text = node["children"][0];
    EXPECT_EQ(text["class"], "Label");
    EXPECT_EQ(text["text"], "你好 hello");
    EXPECT_EQ(text["visible"], false);
    // Keys that do not apply are left out: a node without children has no "children", and a label
    // has no "picture".
    EXPECT_FALSE(text.contains("children"));
    EXPECT_EQ(node["children"][1]["picture"], "pictures/star.png");
    EXPECT_FALSE(text.contains("picture"));
}

}  // namespace
}  // namespace stage::test

namespace stage::test {
namespace {

// Runs `first`, and each time the runner has no command left hands it the
// next of `more`, as a driver that writes the script while it runs does.
ScriptRunner::Status runAppending(HeadlessBackend& backend, const std::string& first,
                                  const std::vector<std::string>& more, unsigned long& frames) {
    // Here frames comes back as the number that ran, and the result is the runner's last status.
    // Pieces are parsed one at a time, when they are handed over.
    ScriptRunner runner(parseScript(first).commands, {});
    std::size_t next = 0;
    frames = backend.runWhile([&] {
        ScriptRunner::Status status = runner.beforeFrame();
        // A loop rather than a single check, because a piece such as "wait 0" finishes without a
        // frame and the next must follow before this frame runs. Finished also stands for a quit,
        // so quitRequested has to tell the two apart.
        while (status == ScriptRunner::Status::Finished && next < more.size() && !runner.quitRequested()) {
            runner.append(parseScript(more[next++]).commands);
            status = runner.beforeFrame();
        }
        return status == ScriptRunner::Status::Running;
    });
    return runner.status();
}

TEST_F(DriverTest, CommandsAppendedToAFinishedScriptRunAsIfTheyHadBeenInIt) {
    Scene* scene = runScene();
    Pad* pad = Pad::create("area", {0, 0, 640, 960});
    scene->addChild(pad);
    unsigned long frames = 0;
    EXPECT_EQ(runAppending(backend, "wait 2\n", {"wait 1\n", "touch 5 6\n", "wait 0\n", "drag 10 10 20 20 2\n"}, frames),
              ScriptRunner::Status::Finished);
    // The terms are the first wait, the second wait, the touch and the drag of two steps; "wait 0"
    // adds nothing.
    EXPECT_EQ(frames, 2u + 1u + 1u + 3u);
    EXPECT_EQ(pad->touches, (std::vector<std::string>{"began 5 6", "ended 5 6", "began 10 10", "moved 15 15",
                                                      "moved 20 20", "ended 20 20"}));
}

TEST_F(DriverTest, NothingIsAppendedAfterQuit) {
    runScene();
    unsigned long frames = 0;
    // The piece is offered but not taken: one frame runs instead of 51.
    EXPECT_EQ(runAppending(backend, "wait 1\nquit\n", {"wait 50\n"}, frames), ScriptRunner::Status::Finished);
    EXPECT_EQ(frames, 1u);
}

}  // namespace
}  // namespace stage::test
