#pragma once
// ChildProcess: a program run beside the editor, with its output going to
// files, that can be asked each frame whether it has ended without
// waiting, and be stopped together with every process it started (the
// solver plays each branch in a process of its own, in groups of their
// own). Stopping, and the end of the object, leave no process behind:
// every one is killed and the child reaped.
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace zavro::editor {

class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Runs `program` with `args`, the environment with `environment`'s
    // names set, standard output and error into the two files. Nothing on
    // success, else why it could not start.
    std::optional<std::string> start(const std::string& program, const std::vector<std::string>& args,
                                     const std::vector<std::pair<std::string, std::string>>& environment,
                                     const std::string& outFile, const std::string& errFile);
    bool running() const { return pid_ > 0; }
    // Its exit status once it has ended (128 + the signal that ended it),
    // nothing while it runs or when none was started. Never waits.
    std::optional<int> poll();
    // Kills it and everything it started, and reaps it.
    void stop();

private:
    pid_t pid_ = -1;
};

}  // namespace zavro::editor
