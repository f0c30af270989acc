#pragma once
// ProveResult: what the solver found for a draft, read from the files it
// left: its JSON figures, the best play's script and the catalogue copy it
// wrote the star scores into. Every file is outside data: a missing or
// garbled one gives a clear message, never a guess.
#include <optional>
#include <string>
#include <vector>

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
    int stars = 0;          // its stars under the star scores the solver would write
    int shots = 0;
    unsigned long frames = 0;
    std::optional<StarScores> thresholds;  // what it would write; nothing when the level was not won
    std::vector<std::string> script;       // the best play as zavro script lines (comments left out)
};

// Reads `json` (zavro-solve --json), `scripts` (its --scripts folder, the
// level's W-L.txt) and `thresholds` (its --write-thresholds file). Nothing
// with `error` saying what was wrong.
std::optional<ProveResult> readProveResult(const std::string& json, const std::string& scripts,
                                           const std::string& thresholds, std::string& error);

}  // namespace zavro::editor
