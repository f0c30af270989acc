#pragma once
// The input script: what the player does, frame by frame. One command per
// line: a frame number (from 0), a command word and its arguments,
// separated by blanks; "#" starts a comment; blank lines are skipped.
// Commands come out sorted by frame, those of one frame in file order.
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "data/Box2dBulletType.h"

namespace zavro::sim {

enum class CommandKind { Shoot, Explode, Dash, Pause, Resume };

struct Command {
    long frame = 0;
    CommandKind kind = CommandKind::Pause;
    // Shoot only.
    Box2dBulletType bullet = kBulletLvse;
    float angleDegrees = 0;
    float x = 0;
    float y = 0;
    bool yin = false;
};

struct ScriptError {
    int line = 0;  // from 1
    std::string message;
};

struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;  // the first bad line; commands are then empty
};

ParsedScript parseInputScript(std::istream& in);

}  // namespace zavro::sim
