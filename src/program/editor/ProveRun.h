#pragma once
// ProveRun: the solver (zavro-solve) proving a draft in a child process.
// start() writes the draft's layout and record to a folder of the run's
// own and starts
//   zavro-solve --layout L --level-xml R --json J --scripts S --trails G
//               --write-thresholds T --budget N --jobs N [--assets DIR]
// The screen polls it once a frame (poll() never waits); when it is done,
// result() holds what the solver found, its best play's ghost included
// (hand result().winnable to LevelDraft::noteProve), or message() says why
// there is none. A new
// start(), cancel() and the end of the object kill the solver and every
// process it started. The run's folder goes with the next start or with
// the object.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "program/editor/ChildProcess.h"
#include "program/editor/ProveResult.h"

namespace zavro::editor {

class LevelDraft;

struct ProveSettings {
    std::string solver;  // the program; empty: solverBesideProgram()
    std::string assets;  // the built assets the draft is played with; empty: the solver's default
    int budgetSeconds = 30;
    int jobs = 2;
};

// zavro-solve in the folder of the running program or in the build's
// tools/zavro-solve beside it; empty when there is none.
std::string solverBesideProgram();

class ProveRun {
public:
    enum class State { Idle, Running, Done, Failed };

    ProveRun() = default;
    ~ProveRun();
    ProveRun(const ProveRun&) = delete;
    ProveRun& operator=(const ProveRun&) = delete;

    // Proves the draft as it stands now; false (and Failed) when the
    // solver could not be started.
    bool start(const LevelDraft& draft, const ProveSettings& settings);
    // Running until the solver has ended, then Done or Failed.
    State poll();
    // Back to Idle, the solver killed.
    void cancel();

    State state() const { return state_; }
    // Seconds since start (until the end of the run), for a progress line
    // against the budget.
    double seconds() const;
    int budgetSeconds() const { return budget_; }
    const std::optional<ProveResult>& result() const { return result_; }
    // Why a run failed: a missing solver, garbled output, the solver's own words.
    const std::string& message() const { return message_; }
    // The run's folder: draft.xml, draft.level.xml, the solver's files.
    const std::string& folder() const { return folder_; }

private:
    void finish(int status);
    void removeFolder();
    double secondsTo(std::chrono::steady_clock::time_point end) const;

    ChildProcess child_;
    State state_ = State::Idle;
    std::string folder_;
    std::optional<ProveResult> result_;
    std::string message_;
    int budget_ = 0;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point ended_;
};

}  // namespace zavro::editor
