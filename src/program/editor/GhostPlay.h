#pragma once
// GhostPlay: a best play replayed headless in the real battle, in this
// process, through the same program run the solver plays with (the same
// seed, clock, fresh store and fixed frame time), so the replay is the
// play the solver found. It records, before every frame, where each bullet
// is (with its kind), the score, and which devils were killed where, for
// the editor to draw the play as a ghost on the field. A process runs one
// replay: the program run owns the game's singletons (the solver forks one
// for it, see zavro-solve --trails).
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/Geometry.h"
#include "program/Options.h"

namespace zavro::editor {

// The seed and clock of every play the solver finds and the ghost replays.
inline constexpr long kPlaySeed = 1;
inline constexpr char kPlayToday[] = "2026-01-01T10:00";

// The program run of such a play: headless, the level started from a fresh
// store in memory with no items. `assets` empty: the default folder.
ProgramOptions playRunOptions(int world, int level, const std::string& assets);

// One bullet's flight: its place at every frame from the first it was seen
// in, in layout coordinates (the design canvas without its screen origin).
struct GhostBullet {
    int kind = 0;  // Box2dBulletType
    unsigned long firstFrame = 0;
    std::vector<stage::Vec2> path;
};

struct GhostKill {
    unsigned long frame = 0;  // the first frame without the devil
    int kind = 0;             // its "isYing"
    stage::Vec2 at;           // where it was last seen
};

struct GhostTrails {
    std::vector<int> scores;  // the score at every frame; the last is the play's
    std::vector<GhostBullet> bullets;
    std::vector<GhostKill> kills;

    unsigned long frames() const { return scores.size(); }
    int finalScore() const { return scores.empty() ? 0 : scores.back(); }
};

struct GhostSettings {
    int world = 1;
    int level = 1;
    std::string assets;  // the asset folder the play was found in; empty: the default
    std::vector<std::string> script;  // the best play's lines
};

// Nothing with `error` saying why when the script does not parse or the
// run fails.
std::optional<GhostTrails> recordGhost(const GhostSettings& settings, std::string& error);

nlohmann::json ghostJson(const GhostTrails& trails);
// Nothing for JSON of another shape.
std::optional<GhostTrails> ghostFromJson(const nlohmann::json& json);

}  // namespace zavro::editor
