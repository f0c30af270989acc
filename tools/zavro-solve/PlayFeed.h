#pragma once
// PlayFeed: the solver's hand in a game process. It writes the run's script
// as the level goes on: through the story and tutorials (every half second
// while a panel is up, the touch that steps on or closes it), then, at
// every moment the player may fire, it reports the branch and holds it. The
// search then has the branch fork a sweep: a process that lets the cannon
// turn, forking at each asked frame a shot that taps attack there and
// plays on to the next such moment. A shot of a bullet that can be dashed
// or detonated also forks, at each asked frame of its flight, a branch
// that taps attack again. A branch whose play was checked reports and
// ends; so does one that reaches neither state within a minute of play.
//
// Branch names tell their way: "0" is the level's first moment to fire;
// "0.37" fired 37 frames of sweep after it, "0.r12" first turned the
// cannon round, "0.37c20" tapped again 20 frames into the flight.
#include <set>
#include <string>
#include <vector>

#include "BattleWatch.h"
#include "program/ScriptFeed.h"

namespace zavro::solve {

class Holds;
class JobTokens;
class Reports;

class PlayFeed : public ScriptFeed {
public:
    // `picture`: where to save the frame of the first moment to fire (empty:
    // nowhere); the screenshot is no part of the play.
    PlayFeed(const Reports& reports, const Holds& holds, const JobTokens& tokens, std::string picture);
    std::vector<stage::Command> more() override;
    const std::string& branch() const { return branch_; }

private:
    enum class Phase { Settling, Sweeping };

    std::vector<stage::Command> settle();
    std::vector<stage::Command> sweep();
    // Reports the branch, waits, and returns in a forked sweep.
    void holdAndSweep();
    void startSweep(const std::string& order);
    void forkShot();
    void forkControl();
    [[noreturn]] void end(const char* state);
    void report(const char* state, int children = 0);
    // The command as a script line: kept for the report and parsed to run.
    std::vector<stage::Command> issue(const std::string& line);
    std::vector<stage::Command> wait();

    const Reports& reports_;
    const Holds& holds_;
    const JobTokens& tokens_;
    BattleWatch watch_;
    std::string picture_;
    Phase phase_ = Phase::Settling;
    std::string branch_ = "0";
    std::vector<std::string> segment_;  // since the branch's parent could fire
    unsigned long frames_ = 0;          // of the whole run
    unsigned long settling_ = 0;        // frames since the branch began
    unsigned long sinceTouch_ = 0;
    // A sweep: its name prefix, the frames to fire at and how far it is.
    std::string sweepName_;
    std::set<unsigned long> fireAt_;
    unsigned long swept_ = 0;
    bool turnFirst_ = false;
    int forked_ = 0;
    // A shot in flight: the frames to tap again at, and how far it flew.
    std::set<unsigned long> controlAt_;
    bool controllable_ = false;
    unsigned long flown_ = 0;
};

}  // namespace zavro::solve
