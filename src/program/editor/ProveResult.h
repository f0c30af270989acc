#pragma once
// ProveResult: what the solver found for a draft, read from the files it
// left: its JSON figures, the best play's script and the catalogue copy it
// wrote the star scores into. Every file is outside data: a missing or
// garbled one gives a clear message, never a guess.
#include <optional>
#include <string>
#include <vector>

#include "program/editor/GhostPlay.h"

namespace zavro::editor {

struct StarScores {
    int bronze = 0;
    int silver = 0;
    int gold = 0;
    bool operator==(const StarScores&) const = default;
};

struct ProveResult {
    bool winnable = false;
    int score = 0;          // the best play's
    int stars = 0;          // its stars under the star scores the solver would write; 0 when not won
    int shots = 0;
    unsigned long frames = 0;
    std::optional<StarScores> thresholds;  // what it would write; nothing when the level was not won
    std::vector<std::string> script;       // the best play as zavro script lines (comments left out)
    GhostTrails ghost;                     // the best play replayed: its bullets' paths and kills
};

// The solver's output files for one level.
struct ProveFiles {
    std::string json;        // --json
    std::string scripts;     // --scripts: the level's W-L.txt
    std::string trails;      // --trails: the level's W-L.json
    std::string thresholds;  // --write-thresholds
};

// Nothing with `error` saying what was wrong.
std::optional<ProveResult> readProveResult(const ProveFiles& files, std::string& error);

}  // namespace zavro::editor
