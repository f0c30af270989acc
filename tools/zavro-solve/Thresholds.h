#pragma once
// Thresholds: the star scores a level's record gets from its proof.
//   bronze: the points of its devils alone, rounded down to 500. Every play
//     that kills them all scores at least that (kills only add points), so
//     clearing a level always wins.
//   gold: 85 % of the solver's best score, rounded down to 500, and at
//     least 500 above bronze where the best allows: the best play reaches
//     it, a careless one (a bullet or two wasted, no combination) does not.
//   silver: halfway between, rounded down to 500.
// They never decrease from bronze to gold, and gold never exceeds the best.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zavro::solve {

struct Thresholds {
    int bronze = 0;
    int silver = 0;
    int gold = 0;
    bool operator==(const Thresholds&) const = default;
};

Thresholds thresholdsFor(int devilPoints, int bestScore);

// The catalogue source with the three scores of each listed level (world,
// level) rewritten, and everything else kept as it stands. Levels it does
// not list keep theirs; listed levels the source lacks are in `missing`.
std::string withThresholds(const std::string& source, const std::map<std::pair<int, int>, Thresholds>& levels,
                           std::vector<std::pair<int, int>>& missing);

}  // namespace zavro::solve
