/*
 * Runs short scripts through parseScript and checks both outcomes: commands for good text, an
 * error with a line number and message for bad text. Good lines are compared as Command values,
 * which command() builds and the helpers after it finish, while each bad line is set between sound
 * ones so that its reported position is tested too. Two further tests cover line counting across
 * comments and blank lines, and a run of arbitrary bytes.
 */
#include <gtest/gtest.h>

#include "engine/driver/Script.h"
#include "engine/events/KeyChord.h"

namespace stage {
namespace {

struct GoodLine {
    const char* text;
    Command expected;
};

// Fields left out become zero or empty, so the expected value also states what the line must leave
// unset.
Command command(CommandKind kind, unsigned long frames = 0, NodeRef target = {}, std::vector<float> points = {},
                std::string file = {}) {
    Command c;
    c.kind = kind;
    c.line = 1;
    c.frames = frames;
    c.target = std::move(target);
    c.points = std::move(points);
    c.file = std::move(file);
    return c;
}

// Takes the command by value and returns it, so the call can wrap command() inside a table entry.
Command withSteps(Command c, int steps) {
    c.steps = steps;
    return c;
}

Command withKey(Command c, std::string key) {
    c.key = std::move(key);
    return c;
}

Command withModifiers(Command c, unsigned modifiers) {
    c.modifiers = modifiers;
    return c;
}

TEST(ScriptTest, ReadsEveryCommand) {
    // The entries fix the defaults and the near misses. A target is a tag when it starts with
    // "tag:", giving an empty name and the number, so "tagless" stays a name. A # starts a comment
    // after a blank but not inside a word, as "a#b" shows. A screenshot path keeps its inner space
    // and loses the blanks before a comment. Key chords are stored in one spelling: "Shift+Ctrl+z"
    // becomes "Ctrl+Shift+Z", and "escape" becomes "Back".
    const GoodLine lines[] = {
        {"wait 0", command(CommandKind::Wait, 0)},
        {"  wait\t12  ", command(CommandKind::Wait, 12)},
        {"wait-for start", command(CommandKind::WaitFor, kDefaultWaitForFrames, {"start", std::nullopt})},
        {"wait-for start 5", command(CommandKind::WaitFor, 5, {"start", std::nullopt})},
        {"wait-for tag:7 0", command(CommandKind::WaitFor, 0, {"", 7})},
        {"tap Button_1", command(CommandKind::Tap, 0, {"Button_1", std::nullopt})},
        {"tap tag:-3", command(CommandKind::Tap, 0, {"", -3})},
        {"tap tagless", command(CommandKind::Tap, 0, {"tagless", std::nullopt})},
        {"touch 10.5 -2", command(CommandKind::Touch, 0, {}, {10.5f, -2})},
        {"drag 0 0 100 50", command(CommandKind::Drag, kDefaultDragFrames, {}, {0, 0, 100, 50})},
        {"drag 0 0 100 50 3", command(CommandKind::Drag, 3, {}, {0, 0, 100, 50})},
        {"rtap 5 6.5", command(CommandKind::SecondaryTap, 0, {}, {5, 6.5f})},
        {"wheel 100 200 -3", withSteps(command(CommandKind::Wheel, 0, {}, {100, 200}), -3)},
        {"wheel 1 2 +1", withSteps(command(CommandKind::Wheel, 0, {}, {1, 2}), 1)},
        {"key ctrl+z", withKey(command(CommandKind::Key), "Ctrl+Z")},
        {"key Shift+Ctrl+z", withKey(command(CommandKind::Key), "Ctrl+Shift+Z")},
        {"key delete", withKey(command(CommandKind::Key), "Delete")},
        {"key f5", withKey(command(CommandKind::Key), "F5")},
        {"key escape", withKey(command(CommandKind::Key), "Back")},
        {"key g", withKey(command(CommandKind::Key), "G")},
        {"hold shift", withModifiers(command(CommandKind::Hold), kModifierShift)},
        {"hold ctrl+shift", withModifiers(command(CommandKind::Hold), kModifierCtrl | kModifierShift)},
        {"hold none", withModifiers(command(CommandKind::Hold), kModifierNone)},
        {"back", command(CommandKind::Back)},
        {"background", command(CommandKind::Background)},
        {"foreground", command(CommandKind::Foreground)},
        {"dump", command(CommandKind::Dump)},
        {"quit", command(CommandKind::Quit)},
        {"screenshot shots/a b.png", command(CommandKind::Screenshot, 0, {}, {}, "shots/a b.png")},
        {"screenshot out.png   # the end", command(CommandKind::Screenshot, 0, {}, {}, "out.png")},
        {"tap a#b", command(CommandKind::Tap, 0, {"a#b", std::nullopt})},
    };
    for (const GoodLine& line : lines) {
        SCOPED_TRACE(line.text);
        ParsedScript parsed = parseScript(line.text);
        // The message is read only when the assertion fails, which is when error is set. An ASSERT
        // also leaves the test, so commands[0] below is not reached with an empty list.
        ASSERT_FALSE(parsed.error) << parsed.error->message;
        ASSERT_EQ(parsed.commands.size(), 1u);
        EXPECT_EQ(parsed.commands[0], line.expected);
    }
}

TEST(ScriptTest, SkipsCommentsAndBlankLinesAndCountsLines) {
    ParsedScript parsed = parseScript("# a comment\n\n   \nwait 1 # one frame\r\n#wait 2\ntap go\n");
    ASSERT_FALSE(parsed.error);
    ASSERT_EQ(parsed.commands.size(), 2u);
    EXPECT_EQ(parsed.commands[0].line, 4);
    EXPECT_EQ(parsed.commands[1].line, 6);
    EXPECT_EQ(parsed.commands[1].target.name, "go");
}

TEST(ScriptTest, NamesTheFirstFaultyLine) {
    struct BadLine {
        const char* text;
        const char* message;
    };
    // Each message is a fragment to be found in the real one. Several entries mark limits: a drag
    // over 0 frames is refused although "wait 0" is accepted, a wheel turn needs a nonzero whole
    // number, and 1001 steps are too many. "screenshot # nothing" counts as having no file because
    // the comment goes first.
    const BadLine lines[] = {
        {"jump 3", "unknown command \"jump\""},
        {"wait", "usage: wait N"},
        {"wait -1", "not a number of frames"},
        {"wait 1.5", "not a number of frames"},
        {"wait 100000001", "not a number of frames"},
        {"wait 1 2", "usage: wait N"},
        {"wait-for", "usage: wait-for NAME [N]"},
        {"wait-for a b", "not a number of frames"},
        {"wait-for tag:x", "not a tag"},
        {"tap", "usage: tap NAME"},
        {"tap tag:99999999999", "not a tag"},
        {"tap a b", "usage: tap NAME"},
        {"touch 1", "usage: touch X Y"},
        {"touch 1 y", "not a coordinate"},
        {"touch 1 nan", "not a coordinate"},
        {"touch 1 1e9", "not a coordinate"},
        {"touch 1 2 3", "usage: touch X Y"},
        {"drag 1 2 3", "usage: drag"},
        {"drag 1 2 3 4 0", "not a number of frames"},
        {"drag 1 2 3 4 5 6", "usage: drag"},
        {"rtap 1", "usage: rtap X Y"},
        {"rtap 1 z", "not a coordinate"},
        {"wheel 1 2", "usage: wheel X Y STEPS"},
        {"wheel 1 2 0", "not a number of steps"},
        {"wheel 1 2 1.5", "not a number of steps"},
        {"wheel 1 2 1001", "not a number of steps"},
        {"wheel x 2 1", "not a coordinate"},
        {"key", "usage: key CHORD"},
        {"key ctrl+z y", "usage: key CHORD"},
        {"key hyper+z", "not a key"},
        {"key ctrl+ctrl+z", "not a key"},
        {"key ctrl+", "not a key"},
        {"key f13", "not a key"},
        {"key f05", "not a key"},
        {"key shift", "not a key"},
        {"hold", "usage: hold MODIFIERS"},
        {"hold z", "not modifiers"},
        {"hold shift+shift", "not modifiers"},
        {"back now", "back takes no arguments"},
        {"quit 0", "quit takes no arguments"},
        {"screenshot", "usage: screenshot FILE"},
        {"screenshot # nothing", "usage: screenshot FILE"},
    };
    for (const BadLine& line : lines) {
        SCOPED_TRACE(line.text);
        ParsedScript parsed = parseScript(std::string("wait 1\n# fine\n") + line.text + "\nwait 2\n");
        ASSERT_TRUE(parsed.error);
        EXPECT_EQ(parsed.error->line, 3);
        EXPECT_NE(parsed.error->message.find(line.message), std::string::npos) << parsed.error->message;
        // One faulty line discards the whole script: even the good "wait 1" before it is not
        // handed back.
        EXPECT_TRUE(parsed.commands.empty());
    }
}

TEST(ScriptTest, GarbageNeverBreaksTheReader) {
    std::string garbage;
    for (int i = 0; i < 2000; ++i) garbage += static_cast<char>((i * 7919) % 256);
    ParsedScript parsed = parseScript(garbage);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, 1);
}

}  // namespace
}  // namespace stage
