/*
 * Runs the solver as a child process on a copy of the draft, in a temporary folder of its own.
 * start writes the inputs and launches it, poll notices its end, and finish reads the output files
 * into the result. The state tells which values hold: a result when Done, a message when Failed.
 * The folder lives until the next start, a cancel or the destructor.
 */
#include "program/editor/ProveRun.h"

#include <unistd.h>

#include <filesystem>

#include "program/editor/DraftFiles.h"
#include "program/editor/LevelDraft.h"

namespace zavro::editor {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSolver = "zavro-solve";
// The last of the solver's words shown when it fails.
constexpr std::size_t kWordsShown = 400;

std::string lastWords(const std::string& file) {
    std::string words;
    bool missing = false;
    readWholeFile(file, words, missing);
    while (!words.empty() && (words.back() == '\n' || words.back() == ' ')) words.pop_back();
    // Keeps the end of a long text: 450 characters become "..." and the last 400. Trailing blanks
    // are dropped first so they do not use up the limit.
    if (words.size() > kWordsShown) words = "..." + words.substr(words.size() - kWordsShown);
    return words;
}

// The record alone, as the solver's --level-xml and --write-thresholds read it.
std::string recordAlone(const LevelDraft& draft) {
    // The <levels> wrapper makes the record the root's first child, which is where the star scores
    // are later read from.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<levels>\n    " + draft.record().element.text() +
           "\n</levels>\n";
}

}  // namespace

// The /proc link names the running program's file, so the search does not depend on the working
// directory. It looks beside the program, then in tools/zavro-solve, and returns an empty string
// when neither holds a file it may execute.
std::string solverBesideProgram() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "";
    const fs::path folder = self.parent_path();
    for (const fs::path& candidate : {folder / kSolver, folder / "tools" / kSolver / kSolver}) {
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

ProveRun::~ProveRun() {
    // The child is stopped before its folder goes, or it could still be writing there during the
    // removal.
    child_.stop();
    removeFolder();
}

bool ProveRun::start(const LevelDraft& draft, const ProveSettings& settings) {
    // Ends any run still going and drops its result, so an object holds one run at a time.
    cancel();
    // Failed is set in advance so that each early return below leaves the right state with its
    // message; only a launched solver changes it to Running.
    state_ = State::Failed;
    budget_ = settings.budgetSeconds;
    started_ = std::chrono::steady_clock::now();
    // With both times equal, a start that fails reports 0 seconds.
    ended_ = started_;
    const std::string solver = settings.solver.empty() ? solverBesideProgram() : settings.solver;
    if (solver.empty()) {
        message_ = "no zavro-solve beside this program: build or install the tools to prove a level";
        return false;
    }
    std::string pattern = (fs::temp_directory_path() / "zavro-prove-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself with a unique ending and creates the folder,
    // so `pattern` holds the real path afterwards.
    if (!::mkdtemp(pattern.data())) {
        message_ = "cannot make a folder for the proof";
        return false;
    }
    // Recorded at once, so a failure further down still leaves the folder to be removed later.
    folder_ = pattern;
    const fs::path folder = folder_;
    fs::create_directory(folder / "tmp");
    const std::string layout = (folder / "draft.xml").string();
    const std::string record = (folder / "draft.level.xml").string();
    const std::string thresholds = (folder / "thresholds.xml").string();
    // The record is written twice: one copy is the solver's input, the other the file it puts its
    // star scores into. The draft's own files are not touched.
    for (const auto& [file, text] : {std::pair{layout, draft.layoutText()}, std::pair{record, recordAlone(draft)},
                                     std::pair{thresholds, recordAlone(draft)}}) {
        if (auto failed = writeWholeFile(file, text)) {
            message_ = *failed;
            return false;
        }
    }
    // The output paths must match those that finish builds from the same folder.
    std::vector<std::string> args{"--layout", layout, "--level-xml", record,
                                  "--json", (folder / "result.json").string(),
                                  "--scripts", (folder / "scripts").string(),
                                  "--trails", (folder / "trails").string(),
                                  "--write-thresholds", thresholds,
                                  "--budget", std::to_string(settings.budgetSeconds),
                                  "--jobs", std::to_string(settings.jobs)};
    if (!settings.assets.empty()) args.insert(args.end(), {"--assets", settings.assets});
    // Its scratch folders live in the run's folder, so nothing of a killed
    // solver stays behind once the folder goes.
    if (auto failed = child_.start(solver, args, {{"TMPDIR", (folder / "tmp").string()}}, (folder / "out.txt").string(),
                                   (folder / "err.txt").string())) {
        message_ = *failed;
        return false;
    }
    state_ = State::Running;
    return true;
}

ProveRun::State ProveRun::poll() {
    // Once the run has ended this returns straight away, so finish runs once for each run and
    // further polls do no harm.
    if (state_ != State::Running) return state_;
    if (std::optional<int> status = child_.poll()) finish(*status);
    return state_;
}

void ProveRun::finish(int status) {
    ended_ = std::chrono::steady_clock::now();
    const fs::path folder = folder_;
    std::string error;
    // The files decide between Done and Failed; the exit status only appears in the message.
    result_ = readProveResult({(folder / "result.json").string(), (folder / "scripts").string(),
                               (folder / "trails").string(), (folder / "thresholds.xml").string()},
                              error);
    if (result_) {
        state_ = State::Done;
        message_.clear();
        return;
    }
    state_ = State::Failed;
    const std::string words = lastWords((folder / "err.txt").string());
    // Reads, for example, "the solver wrote no figures (zavro-solve ended with 2: ...)", with the
    // colon and words left out when the solver printed none.
    message_ = error + " (zavro-solve ended with " + std::to_string(status) + (words.empty() ? "" : ": " + words) + ")";
}

void ProveRun::cancel() {
    child_.stop();
    removeFolder();
    result_.reset();
    message_.clear();
    state_ = State::Idle;
}

double ProveRun::seconds() const {
    if (state_ == State::Idle) return 0;
    // Counts up while the solver runs and stands still at the end time afterwards. The steady
    // clock is not moved by changes to the system time.
    return std::chrono::duration<double>((state_ == State::Running ? std::chrono::steady_clock::now() : ended_) -
                                         started_).count();
}

void ProveRun::removeFolder() {
    // An empty name means no folder was made or it is already gone, so calling this again is
    // harmless.
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    folder_.clear();
}

}  // namespace zavro::editor
