#include "PlayFeed.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "Processes.h"
#include "ScriptLines.h"
#include "data/Box2dBulletType.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/scene/Scene.h"

namespace zavro::solve {

namespace {

// A minute of play without a moment to fire or a check: the play is stuck.
constexpr unsigned long kStuckFrames = 3600;
// Half a second between touches that step through a story or tutorial.
constexpr unsigned long kTouchEvery = 30;
// The bullet kinds that a second press of attack controls in flight.
constexpr int kDashingKind = kBulletGuiji;
constexpr int kDetonatingKind = kBulletYinshen;

std::set<unsigned long> framesOf(const std::string& list) {
    std::set<unsigned long> frames;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');) {
        if (!item.empty()) frames.insert(std::strtoul(item.c_str(), nullptr, 10));
    }
    return frames;
}

// What a player does to get a panel out of the way: a story steps on at a
// touch anywhere, a bullet's tutorial closes by the button in its lower
// right corner, a devil's by its button once that takes touches. Empty:
// wait.
std::string closingStep(const std::string& panel) {
    if (panel == "TutorialLayer") return "touch 540 65";
    if (panel != "DevilTutorialLayer") return "touch 320 480";
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    bool ready = scene && stage::findTouchable(*scene, stage::NodeRef{"Button_3", std::nullopt});
    return ready ? "tap Button_3" : "";
}

// Forks a branch: true in the child.
bool forkBranch(int& forked) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) return true;
    if (pid > 0) ++forked;
    return false;
}

}  // namespace

PlayFeed::PlayFeed(const Reports& reports, const Holds& holds, const JobTokens& tokens, std::string picture)
    : reports_(reports), holds_(holds), tokens_(tokens), picture_(std::move(picture)) {}

std::vector<stage::Command> PlayFeed::more() {
    if (!picture_.empty() && watch_.canShoot()) {
        // Takes no frame: the run asks again before the frame.
        std::string file = std::move(picture_);
        picture_.clear();
        return stage::parseScript("screenshot " + file + "\n").commands;
    }
    ++frames_;
    return phase_ == Phase::Sweeping ? sweep() : settle();
}

std::vector<stage::Command> PlayFeed::settle() {
    if (watch_.check().done) end("over");
    if (watch_.canShoot()) {
        holdAndSweep();
        return sweep();
    }
    if (settling_ > kStuckFrames) end("stuck");
    int kind = watch_.lastShotKind();
    bool controls = controllable_ && (kind == kDashingKind || kind == kDetonatingKind) && watch_.bulletFlying();
    if (controls && controlAt_.count(flown_) && forkBranch(forked_)) {
        branch_ += "c" + std::to_string(flown_);
        controllable_ = false;
        forked_ = 0;
        tokens_.acquire();
        return issue("tap Button_3");
    }
    ++settling_;
    ++flown_;
    std::string panel = watch_.topPanel();
    if (!panel.empty() && sinceTouch_ >= kTouchEvery) {
        if (std::string step = closingStep(panel); !step.empty()) {
            sinceTouch_ = 0;
            return issue(step);
        }
    }
    ++sinceTouch_;
    return wait();
}

void PlayFeed::holdAndSweep() {
    int fd = holds_.open(branch_);
    report("ready", forked_);
    tokens_.release();
    std::string order = Holds::holdUntilForked(fd);
    tokens_.acquire();
    startSweep(order);
}

void PlayFeed::startSweep(const std::string& order) {
    // "sweep k|r FRAMES CONTROL-FRAMES", each a list joined by commas.
    std::istringstream in(order);
    std::string word, way, fire, control;
    in >> word >> way >> fire >> control;
    if (word != "sweep") end("error");
    phase_ = Phase::Sweeping;
    sweepName_ = branch_ + "." + (way == "r" ? "r" : "");
    fireAt_ = framesOf(fire);
    controlAt_ = framesOf(control);
    swept_ = 0;
    forked_ = 0;
    segment_.clear();
    turnFirst_ = way == "r";
}

std::vector<stage::Command> PlayFeed::sweep() {
    if (turnFirst_) {
        turnFirst_ = false;
        return issue("tap Button_3_0");
    }
    if (fireAt_.empty() || swept_ > *fireAt_.rbegin() || !watch_.canShoot()) {
        report("swept", forked_);
        tokens_.release();
        std::_Exit(0);
    }
    if (fireAt_.count(swept_) && forkBranch(forked_)) {
        branch_ = sweepName_ + std::to_string(swept_);
        phase_ = Phase::Settling;
        settling_ = 0;
        flown_ = 0;
        forked_ = 0;
        controllable_ = true;
        tokens_.acquire();
        return issue("tap Button_3");
    }
    ++swept_;
    return wait();
}

void PlayFeed::end(const char* state) {
    report(state, forked_);
    tokens_.release();
    std::_Exit(0);
}

void PlayFeed::report(const char* state, int children) {
    nlohmann::json message = watch_.figures();
    message["branch"] = branch_;
    message["state"] = state;
    message["pid"] = static_cast<long>(::getpid());
    message["segment"] = segment_;
    message["frames"] = frames_;
    message["children"] = children;
    message["signature"] = watch_.signature();
    message["shots"] = watch_.shots();
    const CheckResult& check = watch_.check();
    message["checked"] = check.done;
    message["success"] = check.success;
    message["stars"] = check.stars;
    if (check.done) message["score"] = check.score;
    reports_.send(message.dump());
}

std::vector<stage::Command> PlayFeed::issue(const std::string& line) {
    appendLine(segment_, line);
    return stage::parseScript(line + "\n").commands;
}

std::vector<stage::Command> PlayFeed::wait() {
    appendLine(segment_, "wait 1");
    stage::Command command;
    command.kind = stage::CommandKind::Wait;
    command.frames = 1;
    return {command};
}

}  // namespace zavro::solve
