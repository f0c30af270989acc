#include "LevelSearch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "PlayFeed.h"
#include "Processes.h"
#include "ResultText.h"
#include "ScriptLines.h"
#include "program/Options.h"
#include "program/ProgramRun.h"

namespace zavro::solve {

namespace {

using Clock = std::chrono::steady_clock;

// The frames a second press may wait into a flight.
constexpr unsigned long kLongestControl = 120;
// The shots of each kept moment whose neighbours are tried frame by frame.
constexpr std::size_t kRefinedShots = 3;

struct Branch {
    std::string name;
    std::string state;
    long pid = 0;
    std::vector<std::string> segment;
    unsigned long frames = 0;
    int children = 0;
    std::uint64_t signature = 0;
    int shots = 0;
    bool checked = false;
    bool success = false;
    int stars = 0;
    int score = 0;
    int killed = 0;
    int bullets = 0;
    float rotateStep = 1;
    int devilPoints = 0;
    int blood = 0;
    std::string message;
};

std::optional<Branch> readBranch(const std::string& text) {
    nlohmann::json m = nlohmann::json::parse(text, nullptr, false);
    if (!m.is_object()) return std::nullopt;
    Branch b;
    b.name = m.value("branch", "");
    b.state = m.value("state", "");
    b.pid = m.value("pid", 0L);
    b.segment = m.value("segment", std::vector<std::string>{});
    b.frames = m.value("frames", 0UL);
    b.children = m.value("children", 0);
    b.signature = m.value("signature", std::uint64_t{0});
    b.shots = m.value("shots", 0);
    b.checked = m.value("checked", false);
    b.success = m.value("success", false);
    b.stars = m.value("stars", 0);
    b.score = m.value("score", 0);
    b.killed = m.value("killed", 0);
    b.bullets = m.value("bullets", 0);
    b.rotateStep = m.value("rotateStep", 1.0f);
    b.devilPoints = m.value("devilPoints", 0);
    b.blood = m.value("blood", 0);
    b.message = m.value("message", "");
    return b;
}

struct Count {
    int announced = 0;
    int received = 0;
    bool open() const { return received < announced; }
};

// A second press in a flight: "0.37c20".
bool isControl(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return name.find('c', dot == std::string::npos ? 0 : dot) != std::string::npos;
}

std::string parentOf(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? "" : name.substr(0, dot);
}

std::string joined(const std::set<unsigned long>& frames) {
    std::string list;
    for (unsigned long f : frames) list += std::to_string(f) + ",";
    if (!list.empty()) list.pop_back();
    return list;
}

std::string frameList(unsigned long last, unsigned long stride) {
    std::set<unsigned long> frames;
    for (unsigned long f = 0; f <= last; f += std::max(stride, 1UL)) frames.insert(f);
    return joined(frames);
}

// The frame of its sweep at which a shot fired: "0.37" and "0.r37" fired
// at 37; a second press ("0.37c20") is no sweep's shot.
std::optional<unsigned long> sweepFrameOf(const std::string& name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || isControl(name)) return std::nullopt;
    std::string frame = name.substr(dot + 1);
    if (!frame.empty() && frame[0] == 'r') frame.erase(0, 1);
    if (frame.empty() || frame.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    return std::stoul(frame);
}

// A checked play is better with more stars, then more points, then fewer
// frames.
bool betterPlay(const Branch& a, const Branch& b) {
    return std::make_tuple(a.success, a.stars, a.score, -static_cast<long>(a.frames)) >
           std::make_tuple(b.success, b.stars, b.score, -static_cast<long>(b.frames));
}

// A play still going on is further with more devils dead, then fewer hits
// left in the others, then more points, then more bullets left, then fewer
// frames.
bool furtherPlay(const Branch& a, const Branch& b) {
    return std::make_tuple(a.killed, -a.blood, a.score, a.bullets, -static_cast<long>(a.frames)) >
           std::make_tuple(b.killed, -b.blood, b.score, b.bullets, -static_cast<long>(b.frames));
}

// The game's processes of one level: the first one plays the level from
// its start; every other is forked from it.
[[noreturn]] void playLevel(const SearchSettings& s, Reports& reports, const Holds& holds, const JobTokens& tokens) {
    ::setpgid(0, 0);
    ::signal(SIGCHLD, SIG_IGN);  // branches need no reaping
    int quiet = ::open("/dev/null", O_WRONLY);
    ::dup2(quiet, STDOUT_FILENO);
    ::dup2(quiet, STDERR_FILENO);
    reports.closeSearchEnd();
    tokens.acquire();
    const ProgramOptions o = editor::playRunOptions(s.world, s.level, s.assets);
    std::ostringstream err;
    std::string picture;
    if (!s.pictures.empty()) picture = s.pictures + "/" + levelName(s.world, s.level) + ".png";
    PlayFeed feed(reports, holds, tokens, picture);
    runProgram(o, err, &feed);
    // Only a run that failed comes back here (a command it could not carry out).
    nlohmann::json failure = {{"branch", feed.branch()}, {"state", "error"}, {"pid", static_cast<long>(::getpid())},
                              {"message", err.str()}};
    reports.send(failure.dump());
    tokens.release();
    std::_Exit(1);
}

class Search {
public:
    Search(const SearchSettings& settings, const JobTokens& tokens,
           const std::function<void(const SearchProgress&)>& onProgress)
        : s_(settings), tokens_(tokens), onProgress_(onProgress), started_(Clock::now()) {}

    LevelResult operator()() {
        ::prctl(PR_SET_CHILD_SUBREAPER, 1);
        pid_t root = ::fork();
        if (root == 0) playLevel(s_, reports_, holds_, tokens_);
        group_ = root;
        ::setpgid(root, root);
        std::vector<Branch> frontier;
        if (std::optional<Branch> first = firstMoment()) frontier.push_back(*first);
        for (int depth = 1; !frontier.empty() && !timeUp(); ++depth) {
            std::vector<Branch> next = expand(frontier, depth);
            for (const Branch& b : frontier) holds_.tell(b.name, "quit");
            frontier = choose(std::move(next));
        }
        ::kill(-group_, SIGKILL);
        while (::waitpid(-1, nullptr, 0) > 0) {
        }
        return result();
    }

private:
    bool timeUp() const {
        return seconds() >= s_.budgetSeconds || (s_.untilThreeStars && best_ && best_->success && best_->stars >= 3);
    }
    double seconds() const { return std::chrono::duration<double>(Clock::now() - started_).count(); }

    std::optional<Branch> firstMoment() {
        while (!timeUp()) {
            std::optional<Branch> b = receive();
            if (!b) continue;
            devilPoints_ = b->devilPoints;
            if (b->state == "ready") return b;
            if (b->state == "error" || b->state == "stuck") error_ = b->message.empty() ? b->state : b->message;
            if (b->checked) consider(*b);
            return std::nullopt;
        }
        error_ = "the level never let the cannon fire";
        return std::nullopt;
    }

    std::optional<Branch> receive() {
        // Branches told to quit end as orphans of this process.
        while (::waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        std::optional<std::string> text = reports_.receive(100);
        if (!text) return std::nullopt;
        std::optional<Branch> b = readBranch(*text);
        if (b && b->state != "swept") {
            std::vector<std::string> script = scripts_[parentOf(b->name)];
            for (const std::string& line : b->segment) appendLine(script, line);
            scripts_[b->name] = std::move(script);
        }
        return b;
    }

    // Each kept moment to fire is swept twice: every few frames of a whole
    // turn, then frame by frame around the shots that went furthest.
    std::vector<Branch> expand(const std::vector<Branch>& frontier, int depth) {
        checkedShots_.clear();
        std::map<std::string, std::set<unsigned long>> coarse;
        for (const Branch& b : frontier) {
            for (unsigned long f = 0; f < turnOf(b); f += static_cast<unsigned long>(s_.stride)) coarse[b.name].insert(f);
        }
        std::vector<Branch> reached = sweep(frontier, coarse, depth);
        std::map<std::string, std::set<unsigned long>> fine = aroundTheBest(frontier, reached, coarse);
        std::vector<Branch> more = sweep(frontier, fine, depth);
        reached.insert(reached.end(), more.begin(), more.end());
        return reached;
    }

    static unsigned long turnOf(const Branch& b) {
        return static_cast<unsigned long>(360 / std::max(b.rotateStep, 1.0f));
    }

    // The frames between the coarse ones, next to the shots of each parent
    // that went furthest (checked plays and plays that go on alike).
    std::map<std::string, std::set<unsigned long>> aroundTheBest(
        const std::vector<Branch>& frontier, const std::vector<Branch>& reached,
        const std::map<std::string, std::set<unsigned long>>& tried) const {
        std::map<std::string, std::vector<const Branch*>> byParent;
        for (const Branch& b : reached) byParent[parentOf(b.name)].push_back(&b);
        for (const Branch& b : checkedShots_) byParent[parentOf(b.name)].push_back(&b);
        std::map<std::string, std::set<unsigned long>> fine;
        for (const Branch& parent : frontier) {
            std::vector<const Branch*>& shots = byParent[parent.name];
            // Won plays first, the best first; then plays that go on, the
            // furthest first; lost plays last.
            auto promise = [](const Branch& b) { return b.success ? 2 : b.checked ? 0 : 1; };
            std::sort(shots.begin(), shots.end(), [&promise](const Branch* a, const Branch* b) {
                if (promise(*a) != promise(*b)) return promise(*a) > promise(*b);
                return a->checked ? betterPlay(*a, *b) : furtherPlay(*a, *b);
            });
            const long turn = static_cast<long>(turnOf(parent));
            const auto& done = tried.at(parent.name);
            for (std::size_t i = 0; i < shots.size() && i < kRefinedShots; ++i) {
                std::optional<unsigned long> at = sweepFrameOf(shots[i]->name);
                if (!at) continue;
                for (long f = static_cast<long>(*at) - s_.stride + 1; f < static_cast<long>(*at) + s_.stride; ++f) {
                    if (f >= 0 && f < turn && !done.count(static_cast<unsigned long>(f))) {
                        fine[parent.name].insert(static_cast<unsigned long>(f));
                    }
                }
            }
        }
        return fine;
    }

    // Sends each held branch its frames to fire at and waits for every shot.
    // Reports come in any order: a branch's own may follow those of the
    // branches it forked. The sweep is done when every sweeper said how many
    // shots it forked, and every shot how many second presses.
    std::vector<Branch> sweep(const std::vector<Branch>& frontier,
                              const std::map<std::string, std::set<unsigned long>>& frames, int depth) {
        int sweeps = 0;
        Count shots, controls;
        std::map<std::string, int> shotsOf;
        for (const Branch& b : frontier) {
            auto list = frames.find(b.name);
            if (list == frames.end() || list->second.empty()) continue;
            std::string order = "sweep k " + joined(list->second) + " " +
                                frameList(kLongestControl, s_.controlStride);
            if (holds_.tell(b.name, order)) ++sweeps;
            shotsOf[b.name] = b.shots;
        }
        std::vector<Branch> reached;
        while ((sweeps > 0 || shots.open() || controls.open()) && !timeUp()) {
            std::optional<Branch> b = receive();
            if (!b) continue;
            if (b->state == "swept") {
                --sweeps;
                shots.announced += b->children;
                continue;
            }
            bool control = isControl(b->name);
            ++(control ? controls : shots).received;
            if (!control) controls.announced += b->children;
            ++plays_;
            // A press that fired nothing is no shot.
            if (b->shots <= shotsOf[parentOf(b->name)]) {
                holds_.tell(b->name, "quit");
                continue;
            }
            if (b->checked) {
                consider(*b);
                checkedShots_.push_back(*b);
            }
            if (b->state == "ready") reached.push_back(*b);
            report(depth);
        }
        return reached;
    }

    std::vector<Branch> choose(std::vector<Branch> reached) {
        std::sort(reached.begin(), reached.end(), furtherPlay);
        std::vector<Branch> kept;
        std::set<std::tuple<std::uint64_t, int, int>> seen;
        for (const Branch& b : reached) {
            bool fresh = seen.insert({b.signature, b.score, b.bullets}).second;
            if (fresh && static_cast<int>(kept.size()) < s_.beam) {
                kept.push_back(b);
            } else {
                holds_.tell(b.name, "quit");
            }
        }
        return kept;
    }

    void consider(const Branch& b) {
        if (!best_ || betterPlay(b, *best_)) best_ = b;
    }

    void report(int depth) {
        if (!onProgress_) return;
        onProgress_({depth, plays_, best_ ? best_->score : 0, best_ ? best_->stars : 0, seconds()});
    }

    LevelResult result() const {
        LevelResult r;
        r.world = s_.world;
        r.level = s_.level;
        r.plays = plays_;
        r.seconds = seconds();
        r.error = error_;
        r.devilPoints = devilPoints_;
        if (!best_) return r;
        r.winnable = best_->success;
        r.score = best_->score;
        r.stars = best_->stars;
        r.shots = best_->shots;
        r.frames = best_->frames;
        r.script = scripts_.at(best_->name);
        return r;
    }

    const SearchSettings& s_;
    const JobTokens& tokens_;
    const std::function<void(const SearchProgress&)>& onProgress_;
    Clock::time_point started_;
    Reports reports_;
    Holds holds_;
    pid_t group_ = 0;
    std::map<std::string, std::vector<std::string>> scripts_;
    std::optional<Branch> best_;
    std::vector<Branch> checkedShots_;  // of the depth being expanded
    int plays_ = 0;
    int devilPoints_ = 0;
    std::string error_;
};

}  // namespace

LevelResult searchLevel(const SearchSettings& settings, const JobTokens& tokens,
                        const std::function<void(const SearchProgress&)>& onProgress) {
    return Search(settings, tokens, onProgress)();
}

}  // namespace zavro::solve
