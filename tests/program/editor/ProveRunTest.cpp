/*
 * Checks running the solver on a draft as a separate process. start() launches it, poll() looks at
 * it without waiting, and the run ends as Done with a result, as Failed with a message, or as Idle
 * when cancelled. The real solver is used for the results, and shell scripts take its place for
 * the failures and the process handling. A level that cannot be won still ends as Done; Failed
 * means that the solver gave no usable answer.
 */
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "program/editor/LevelDraft.h"
#include "program/editor/ProveRun.h"
#include "support/TempDir.h"

namespace zavro::editor {
namespace {

namespace fs = std::filesystem;

// One imp straight above the cannon: the first shot wins.
const std::string kSmallLevel =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level>\n    <objects>\n"
    "        <collide px=\"320\" py=\"560\" collideName=\"imp\" isYing=\"0\"/>\n"
    "    </objects>\n</level>\n";

// Polls every 20 ms until the run ends or the time is up. After a timeout the state is still
// Running, so the caller's check fails instead of the test hanging. The steady clock keeps the
// limit right when the system time is changed.
ProveRun::State waitForEnd(ProveRun& run, double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (run.poll() == ProveRun::State::Running && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return run.state();
}

class ProveRunTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        draft_ = LevelDraft::open(dir_.write("small.xml", kSmallLevel), "", error);
        ASSERT_TRUE(draft_) << error;
    }
    // The battle's layouts measured for the draft's problems are left to the
    // pool, which no frame drains here.
    void TearDown() override { stage::AutoreleasePool::current().drain(); }

    // A stand-in for the solver: a shell script.
    std::string fakeSolver(const std::string& body) {
        // The counter gives the scripts of one test different names, so a second one does not
        // overwrite a script that is still running.
        const std::string file = dir_.write("fake-solver-" + std::to_string(++fakes_), "#!/bin/sh\n" + body + "\n");
        fs::permissions(file, fs::perms::owner_all);
        return file;
    }

    ProveSettings settings(const std::string& solver) const {
        ProveSettings s;
        s.solver = solver;
        s.assets = ZAVRO_TEST_BUILT_ASSETS;
        // The small budget keeps the tests quick; the 60 seconds they wait for the real solver
        // leave room for a slow machine.
        s.budgetSeconds = 2;
        s.jobs = 2;
        return s;
    }

    test::TempDir dir_;
    std::unique_ptr<LevelDraft> draft_;
    int fakes_ = 0;
};

TEST_F(ProveRunTest, ProvesASmallDraftWithTheSolver) {
    ProveRun run;
    ASSERT_TRUE(run.start(*draft_, settings(ZAVRO_TEST_SOLVER))) << run.message();
    EXPECT_EQ(run.state(), ProveRun::State::Running);
    ASSERT_EQ(waitForEnd(run, 60), ProveRun::State::Done) << run.message();
    ASSERT_TRUE(run.result());
    const ProveResult& result = *run.result();
    EXPECT_TRUE(result.winnable);
    EXPECT_GT(result.score, 0);
    EXPECT_EQ(result.stars, 3) << "the best play reaches the gold score it would write";
    EXPECT_GE(result.shots, 1);
    ASSERT_TRUE(result.thresholds);
    // The thresholds may not fall from bronze to gold, and gold stays within the best score, which
    // fits the three stars checked above.
    EXPECT_LE(result.thresholds->bronze, result.thresholds->silver);
    EXPECT_LE(result.thresholds->silver, result.thresholds->gold);
    EXPECT_LE(result.thresholds->gold, result.score);
    EXPECT_FALSE(result.script.empty());
    // The ghost is the best play itself, replayed in the real battle.
    EXPECT_EQ(result.ghost.finalScore(), result.score);
    EXPECT_EQ(result.ghost.kills.size(), 1u);
    ASSERT_FALSE(result.ghost.bullets.empty());
    // The kill must lie within a pixel of 320_560, where the layout puts the imp.
    EXPECT_NEAR(result.ghost.kills[0].at.x, 320, 1);
    EXPECT_NEAR(result.ghost.kills[0].at.y, 560, 1);
    for (const std::string& line : result.script) EXPECT_NE(line[0], '#') << line;
    EXPECT_FALSE(draft_->modified()) << "proving reads the draft, it does not change it";
}

TEST_F(ProveRunTest, ADraftTheSolverCannotWinIsDoneButNotWonAndBecomesTheLevelsProblem) {
    // An armoured devil of fifty hits against a single bullet.
    std::string error;
    // Written before the draft is opened, which reads the record beside the layout. This record
    // limits the level to one bullet.
    dir_.write("bear.level.xml", "<level world_id=\"1\" level_id=\"1\" level_type=\"1\" default_bullet=\"0\" bullets=\"1\"/>\n");
    auto draft = LevelDraft::open(
        dir_.write("bear.xml", "<level><objects>\n<collide px=\"320\" py=\"600\" collideName=\"bear\" isYing=\"2\" blood=\"50\"/>\n</objects></level>\n"),
        "", error);
    ASSERT_TRUE(draft) << error;
    ProveRun run;
    ASSERT_TRUE(run.start(*draft, settings(ZAVRO_TEST_SOLVER))) << run.message();
    ASSERT_EQ(waitForEnd(run, 60), ProveRun::State::Done) << run.message();
    EXPECT_FALSE(run.result()->winnable);
    EXPECT_EQ(run.result()->stars, 0);
    EXPECT_FALSE(run.result()->thresholds);
    draft->noteProve(run.result()->winnable);
    bool unwinnable = false;
    // Searches the list instead of taking its first entry, since other problems may stand beside
    // this one.
    for (const DraftProblem& p : draft->problems()) unwinnable = unwinnable || (!p.object && p.text.find("cannot be won") != std::string::npos);
    EXPECT_TRUE(unwinnable);
}

struct BadSolver {
    const char* what;
    const char* script;  // the body of a shell script standing in for the solver; empty: none at all
    const char* message;
};

class BadSolverTest : public ProveRunTest, public testing::WithParamInterface<BadSolver> {};

// Writes TEXT into the file the --json option names.
#define JSON_WRITER(TEXT) \
    "while [ $# -gt 0 ]; do if [ \"$1\" = --json ]; then printf '%s' '" TEXT "' > \"$2\"; fi; shift; done"

TEST_P(BadSolverTest, FailsWithAClearMessage) {
    ProveRun run;
    const std::string solver = *GetParam().script ? fakeSolver(GetParam().script) : dir_.file("no-such-solver");
    // A solver may fail in start() itself or later while it is polled, so the wait depends on
    // whether it started. Both ways must end in Failed with no result.
    if (run.start(*draft_, settings(solver))) waitForEnd(run, 20);
    EXPECT_EQ(run.state(), ProveRun::State::Failed);
    EXPECT_FALSE(run.result());
    EXPECT_NE(run.message().find(GetParam().message), std::string::npos) << run.message();
}

// The cases get further into the solver's answer one by one: no program, an exit with a message on
// stderr, text that is not JSON, a level given as a number instead of a name, an error the solver
// reports itself, a win without its script, and a win with a script but no ghost. The last two
// show that a claimed win alone does not make a result.
INSTANTIATE_TEST_SUITE_P(
    Solvers, BadSolverTest,
    testing::Values(BadSolver{"missing", "", "cannot run"},
                    BadSolver{"silent", "echo 'zavro-solve: no asset folder' >&2; exit 2", "no asset folder"},
                    BadSolver{"garbage", JSON_WRITER("{not json"), "not what it writes"},
                    BadSolver{"wrong shape", JSON_WRITER("[{\"level\": 3, \"winnable\": \"yes\"}]"), "lack the level"},
                    BadSolver{"its own error", JSON_WRITER("[{\"level\": \"1-1\", \"error\": \"no devil\"}]"),
                              "could not play the draft: no devil"},
                    BadSolver{"no script", JSON_WRITER("[{\"level\": \"1-1\", \"winnable\": true, \"score\": 5, \"stars\": 1}]"),
                              "no script"},
                    BadSolver{"no ghost",
                              "while [ $# -gt 0 ]; do case \"$1\" in --json) j=\"$2\";; --scripts) s=\"$2\";; esac; shift; done; "
                              "mkdir -p \"$s\"; echo 'wait 1' > \"$s/1-1.txt\"; "
                              "echo '[{\"level\": \"1-1\", \"winnable\": true, \"score\": 5, \"stars\": 1}]' > \"$j\"",
                              "no readable ghost"}));

// A process is gone once /proc no longer lists it or it is only a corpse
// waiting for a parent that reaps it.
bool gone(long pid) {
    // A killed process takes a moment to disappear, so this looks up to 100 times, 20 ms apart,
    // about two seconds in total.
    for (int i = 0; i < 100; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The program's name stands in parentheses and may contain a closing one itself, so the
        // last one is searched for. The state letter follows it, and Z marks a process that is
        // dead but not yet reaped.
        const std::size_t close = text.rfind(')');
        if (!stat || close == std::string::npos || text.compare(close + 1, 3, " Z ") == 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST_F(ProveRunTest, CancellingOrProvingAgainKillsTheSolverAndEveryProcessItStarted) {
    // The stand-in starts a process in a group of its own, as the solver
    // starts its game processes, and names it.
    const std::string pids = dir_.file("pids");
    // setsid gives the sleeper a session of its own, so killing the solver's process group alone
    // would not reach it. The file receives the sleeper's number first and the shell's second, the
    // order in which they are read below.
    const std::string solver = fakeSolver("setsid sleep 300 & echo $! > " + pids + "; echo $$ >> " + pids + "; sleep 300");
    for (const char* how : {"cancel", "start again", "destroy"}) {
        SCOPED_TRACE(how);
        // Otherwise the loop below could take the numbers of the previous round for those of the
        // new one.
        fs::remove(pids);
        auto run = std::make_unique<ProveRun>();
        ASSERT_TRUE(run->start(*draft_, settings(solver)));
        long grandchild = 0, child = 0;
        for (int i = 0; i < 500 && child == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(pids);
            // Both numbers are needed: while the second is missing, child goes back to 0 and the
            // loop tries again.
            if (!(in >> grandchild >> child)) child = 0;
        }
        ASSERT_NE(child, 0) << "the stand-in never started";
        // Taken now, because the run is destroyed or started anew below and could no longer name
        // this folder.
        const std::string folder = run->folder();
        EXPECT_TRUE(fs::exists(folder));
        if (std::string(how) == "cancel") {
            run->cancel();
            EXPECT_EQ(run->state(), ProveRun::State::Idle);
        } else if (std::string(how) == "start again") {
            // The first solver is still asleep here, so starting again has to end it and remove
            // its folder before the checks below.
            ASSERT_TRUE(run->start(*draft_, settings(fakeSolver("exit 0"))));
        } else {
            run.reset();
        }
        EXPECT_TRUE(gone(child));
        EXPECT_TRUE(gone(grandchild));
        EXPECT_FALSE(fs::exists(folder)) << "the run's folder goes with it";
    }
}

// A poll that waited would hold each call for the stand-in's five minutes.
TEST_F(ProveRunTest, PollingNeverWaitsForTheSolver) {
    // The run goes out of scope while its solver still sleeps; destroying it ends the solver, as
    // the test above checks.
    ProveRun run;
    ASSERT_TRUE(run.start(*draft_, settings(fakeSolver("sleep 300"))));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(run.poll(), ProveRun::State::Running);
}

}  // namespace
}  // namespace zavro::editor
