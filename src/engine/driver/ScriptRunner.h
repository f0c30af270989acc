#pragma once
// ScriptRunner: carries out a script's commands between the frames of a
// run, the same way whatever drives the frames (a window or a headless
// loop). Call beforeFrame() before every frame: it runs the commands that
// are due and stops at one that lets frames pass. Touches go to the
// director's queue and are dispatched by the coming frame: tap and touch
// take that one frame, drag FRAMES + 1 frames, and so do rtap and wheel
// (queued for the coming frame, after its touches); wait N lets N frames
// pass; key, hold, back, background, foreground, screenshot and dump take
// none. wait-for
// and tap look in the running scene; wait-for lets frames pass until the
// node it names is there and ready for a tap (TapReadiness), so that a tap
// right after it is answered. A command that cannot be carried out
// stops the run: failure() names its line and what went wrong.
// Background and foreground go to the application only when they change
// its state. Commands appended to a finished script run on as if they had
// been in it from the start (not after quit or a failure). A screenshot that is saved is reported as a "screenshot"
// event with its file.
#include <functional>
#include <string>
#include <vector>

#include "engine/driver/Script.h"

namespace stage {

class Application;

class ScriptRunner {
public:
    struct Ports {
        Application* application = nullptr;
        // Saves the picture of the last frame; false on failure.
        std::function<bool(const std::string& file)> screenshot;
        // Takes one JSON line of `dump`.
        std::function<void(const std::string& line)> dump;
    };
    enum class Status { Running, Finished, Failed };

    ScriptRunner(std::vector<Command> commands, Ports ports);

    // Running: let the frame run. Finished: the script ended or quit.
    Status beforeFrame();
    void append(std::vector<Command> more);
    Status status() const { return status_; }
    bool quitRequested() const { return quit_; }
    const ScriptError& failure() const { return failure_; }

    // The touch id of the script's fingers.
    static constexpr int kTouchId = 0;

private:
    // True when the command is done and the next may run in this frame.
    bool start(const Command& command);
    bool stepDrag();
    bool waitFor(const Command& command);
    bool tap(const Command& command);
    bool fail(const Command& command, const std::string& message);

    std::vector<Command> commands_;
    Ports ports_;
    std::size_t next_ = 0;
    unsigned long framesToLet_ = 0;
    unsigned long waited_ = 0;
    const Command* dragging_ = nullptr;
    unsigned long dragStep_ = 0;
    bool inBackground_ = false;
    bool quit_ = false;
    Status status_ = Status::Running;
    ScriptError failure_;
};

}  // namespace stage
