/*
 * Plays a list of commands across frames, one call of beforeFrame per frame. Each call first uses
 * up frames still owed, then steps a drag in progress, and only then starts further commands,
 * until one needs a frame. A command asks for that by setting framesToLet_ or dragging_; touches,
 * clicks and wheel turns are queued at the director, while keys and application changes take
 * effect at once. When start() returns false, status_ tells a wait that goes on from a failure.
 */
#include "engine/driver/ScriptRunner.h"

#include <iostream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "engine/base/Application.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/Director.h"
#include "engine/driver/EventLog.h"
#include "engine/driver/NodeLookup.h"
#include "engine/driver/SceneDump.h"
#include "engine/driver/TapReadiness.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/scene/Scene.h"

namespace stage {

namespace {

void queueTouch(TouchPhase phase, const Vec2& at) {
    Director::getInstance().queueTouch(phase, ScriptRunner::kTouchId, at);
}

Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

std::string describe(const NodeRef& ref) {
    return ref.tag ? "with tag " + std::to_string(*ref.tag) : "named \"" + ref.name + "\"";
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<Command> commands, Ports ports)
    : commands_(std::move(commands)), ports_(std::move(ports)) {}

ScriptRunner::Status ScriptRunner::beforeFrame() {
    // A finished or failed run stays as it is; only append() can set a finished one going again.
    if (status_ != Status::Running) return status_;
    // For "wait 3" the call that starts it uses one frame and the next two calls use the rest, so
    // the following command starts in the fourth call.
    if (framesToLet_ > 0) {
        --framesToLet_;
        return status_;
    }
    // Returns even after the last step, so that the touches just queued get their frame before
    // another command starts.
    if (dragging_) {
        stepDrag();
        return status_;
    }
    while (next_ < commands_.size()) {
        // next_ is not moved on here, so an unfinished wait-for is started again in the next call.
        if (!start(commands_[next_])) return status_;
        ++next_;
        if (quit_) return status_ = Status::Finished;
        // "wait 0" owes nothing and falls through to the next command in the same call.
        if (framesToLet_ > 0) {
            --framesToLet_;
            return status_;
        }
        if (dragging_) return status_;
    }
    return status_ = Status::Finished;
}

void ScriptRunner::append(std::vector<Command> more) {
    if (quit_ || status_ == Status::Failed || more.empty()) return;
    // A drag in progress points into the list, which may move.
    std::size_t dragging = dragging_ ? static_cast<std::size_t>(dragging_ - commands_.data()) : 0;
    commands_.insert(commands_.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
    if (dragging_) dragging_ = commands_.data() + dragging;
    // next_ still stands just past the commands already done, so a finished run picks up at the
    // first appended one.
    status_ = Status::Running;
}

bool ScriptRunner::start(const Command& command) {
    switch (command.kind) {
        case CommandKind::Wait: framesToLet_ = command.frames; return true;
        case CommandKind::WaitFor: return waitFor(command);
        case CommandKind::Tap: return tap(command);
        case CommandKind::Touch: {
            Vec2 at{command.points[0], command.points[1]};
            queueTouch(TouchPhase::Began, at);
            queueTouch(TouchPhase::Ended, at);
            // One frame is owed so that the director can dispatch both touches before the next
            // command looks at the scene.
            framesToLet_ = 1;
            return true;
        }
        case CommandKind::Drag:
            queueTouch(TouchPhase::Began, {command.points[0], command.points[1]});
            // Points into commands_, so whatever changes that list must set this pointer again, as
            // append() does.
            dragging_ = &command;
            // Step 0 is the Began touch at the start point; the moves count from 1.
            dragStep_ = 1;
            return true;
        case CommandKind::SecondaryTap:
            Director::getInstance().queueSecondaryClick({command.points[0], command.points[1]});
            framesToLet_ = 1;
            return true;
        case CommandKind::Wheel:
            Director::getInstance().queueWheel({command.points[0], command.points[1]}, command.steps);
            framesToLet_ = 1;
            return true;
        case CommandKind::Key: KeyboardDispatcher::getInstance().dispatch(command.key); return true;
        case CommandKind::Hold: KeyboardDispatcher::getInstance().setHeldModifiers(command.modifiers); return true;
        case CommandKind::Back: KeyboardDispatcher::getInstance().dispatch("Back"); return true;
        case CommandKind::Background:
        case CommandKind::Foreground: {
            bool background = command.kind == CommandKind::Background;
            // Tested before the change of state, so without an application even a repeated command
            // fails.
            if (!ports_.application) return fail(command, "no application to send it to");
            if (background != inBackground_) {
                inBackground_ = background;
                if (background) {
                    ports_.application->applicationDidEnterBackground();
                } else {
                    ports_.application->applicationWillEnterForeground();
                }
            }
            return true;
        }
        case CommandKind::Screenshot:
            if (!ports_.screenshot) return fail(command, "screenshots cannot be taken in this run");
            if (!ports_.screenshot(command.file)) return fail(command, "cannot write " + command.file);
            EngineEvents::record("screenshot", {{"file", command.file}});
            return true;
        case CommandKind::Dump: {
            Scene* scene = Director::getInstance().getRunningScene();
            // With no running scene the line is made from an empty JSON value, and the run goes
            // on.
            std::string line = jsonLine(scene ? dumpTree(*scene) : nlohmann::ordered_json());
            if (ports_.dump) {
                ports_.dump(line);
            } else {
                std::cout << line << std::endl;
            }
            return true;
        }
        case CommandKind::Quit: quit_ = true; return true;
    }
    return fail(command, "unknown command");
}

// With frames 4 and x from 0 to 100, the calls move to 25, 50, 75 and 100; the last one also
// queues Ended.
bool ScriptRunner::stepDrag() {
    const Command& drag = *dragging_;
    Vec2 from{drag.points[0], drag.points[1]};
    Vec2 to{drag.points[2], drag.points[3]};
    float t = static_cast<float>(dragStep_) / static_cast<float>(drag.frames);
    queueTouch(TouchPhase::Moved, lerp(from, to, t));
    if (dragStep_ == drag.frames) {
        // Uses the end point itself, since the interpolated one may differ by rounding.
        queueTouch(TouchPhase::Ended, to);
        dragging_ = nullptr;
    }
    ++dragStep_;
    return true;
}

bool ScriptRunner::waitFor(const Command& command) {
    Scene* scene = Director::getInstance().getRunningScene();
    Node* node = scene ? findTouchable(*scene, command.target) : nullptr;
    if (node && isReadyForTap(*node)) {
        // Cleared so that the next wait-for counts from 0.
        waited_ = 0;
        return true;
    }
    // The node is looked for before the count is tested, so with 0 frames it must be ready at the
    // first look, and with 600 the 601st look is the last.
    if (waited_ >= command.frames) {
        std::string after = " after " + std::to_string(command.frames) + " frames";
        if (node) return fail(command, "the node " + describe(command.target) + " is not ready for a tap" + after);
        return fail(command, "no visible, touchable node " + describe(command.target) + after);
    }
    ++waited_;
    return false;
}

// Does not ask isReadyForTap; a script whose node may still be moving in puts a wait-for first.
bool ScriptRunner::tap(const Command& command) {
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return fail(command, "no running scene");
    Node* node = findTouchable(*scene, command.target);
    // A node may answer touches through a handler of its own (a layer).
    if (!node && !command.target.tag) node = findSeen(*scene, command.target);
    if (!node) return fail(command, "no visible, touchable node " + describe(command.target));
    Vec2 at = touchCentre(*node);
    queueTouch(TouchPhase::Began, at);
    queueTouch(TouchPhase::Ended, at);
    framesToLet_ = 1;
    return true;
}

// Returns false so that callers can hand it straight back through start(); beforeFrame then
// reports the status set here.
bool ScriptRunner::fail(const Command& command, const std::string& message) {
    failure_ = {command.line, std::string(commandName(command.kind)) + ": " + message};
    status_ = Status::Failed;
    return false;
}

}  // namespace stage
