#pragma once
// LevelSearch: the best play the solver finds for one level in its budget.
// The level is played by the game itself, headless at the fixed frame
// time, from a fresh store with no items, with the seed and clock every
// replay of its script uses. A beam search runs over shots: from each kept
// moment to fire, a sweep tries the shot at every few frames of one turn
// of the cannon (and, for the kinds that have it, a second press at every
// few frames of the flight); of the plays that were checked the best is
// kept, of the others the most advanced go on (devils killed, then score,
// then the earliest), one of each distinct state. It ends when no play can
// go on or the budget is spent.
#include <functional>
#include <string>
#include <vector>

#include "program/editor/GhostPlay.h"

namespace zavro::solve {

class JobTokens;

// The replay of every play the solver writes.
inline constexpr long kSeed = editor::kPlaySeed;
inline constexpr const char* kToday = editor::kPlayToday;

struct SearchSettings {
    int world = 1;
    int level = 1;
    double budgetSeconds = 60;
    std::string assets;   // empty: the default asset folder
    int beam = 4;         // moments to fire kept at each shot
    int stride = 6;       // frames of sweep between two shots tried first
    int controlStride = 6;
    std::string pictures;  // a folder for the opening frame as W-L.png; empty: none
    bool untilThreeStars = false;  // the search ends at the first play of three stars
};

struct LevelResult {
    int world = 0;
    int level = 0;
    bool winnable = false;
    int score = 0;
    int stars = 0;
    int shots = 0;
    unsigned long frames = 0;
    int plays = 0;  // shots played out, one per branch tried
    int devilPoints = 0;  // what all the level's devils are worth
    double seconds = 0;
    std::string error;                 // set when the level could not be played
    std::vector<std::string> script;  // the best play, as zavro script lines
};

struct SearchProgress {
    int depth = 0;
    int plays = 0;
    int bestScore = 0;
    int bestStars = 0;
    double seconds = 0;
};

LevelResult searchLevel(const SearchSettings& settings, const JobTokens& tokens,
                        const std::function<void(const SearchProgress&)>& onProgress);

}  // namespace zavro::solve
