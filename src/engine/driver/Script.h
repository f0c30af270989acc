#pragma once
// Script: the commands that drive a run, one a line. Words are separated by
// blanks; a word starting with '#' starts a comment to the end of the line;
// blank lines are skipped.
//   wait N                  let N frames pass
//   wait-for NAME [N]       until a visible, touchable node of that name is
//                           in the running scene; fails after N frames (600)
//   tap NAME | tap tag:N    touch began and ended at the node's centre
//   touch X Y               touch began and ended at a design point
//   drag X1 Y1 X2 Y2 [F]    began, moved over F frames (10), ended
//   rtap X Y                a click of the pointer's secondary (right) button
//   wheel X Y STEPS         the wheel turned by whole steps (signed, not 0;
//                           positive away from the user) over a point
//   key CHORD               a key pressed with modifiers, in any case:
//                           "key ctrl+z", "key delete", "key f5"
//   hold MODIFIERS          the modifiers held from now on, for the touches
//                           and clicks that follow: "hold shift", "hold none"
//   back | background | foreground | dump | quit
//   screenshot FILE         FILE is the rest of the line
// Frame counts are whole numbers from 0 (drag: from 1) to kMaxScriptFrames;
// coordinates are finite decimal numbers. parseScript stops at the first
// faulty line and names it.
#include <optional>
#include <string>
#include <vector>

namespace stage {

inline constexpr unsigned long kMaxScriptFrames = 100000000;
inline constexpr unsigned long kDefaultWaitForFrames = 600;
inline constexpr unsigned long kDefaultDragFrames = 10;

enum class CommandKind {
    Wait, WaitFor, Tap, Touch, Drag, SecondaryTap, Wheel, Key, Hold,
    Back, Background, Foreground, Screenshot, Dump, Quit
};

inline constexpr int kMaxWheelSteps = 1000;

// A node named by a script: by its name, or by its tag ("tag:N").
struct NodeRef {
    std::string name;
    std::optional<int> tag;

    // As the script wrote it.
    std::string text() const;
    bool operator==(const NodeRef&) const = default;
};

struct Command {
    CommandKind kind = CommandKind::Wait;
    int line = 0;                // 1-based line of the script
    unsigned long frames = 0;    // wait, wait-for, drag
    NodeRef target;              // wait-for, tap
    std::vector<float> points;   // touch, rtap, wheel: x y; drag: x1 y1 x2 y2
    int steps = 0;               // wheel
    std::string key;             // key: the dispatcher's name of the chord
    unsigned modifiers = 0;      // hold: KeyModifier bits
    std::string file;            // screenshot

    bool operator==(const Command&) const = default;
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<Command> commands;
    std::optional<ScriptError> error;  // set: commands is empty
};

ParsedScript parseScript(const std::string& text);
// The command's word in a script.
const char* commandName(CommandKind kind);

}  // namespace stage
