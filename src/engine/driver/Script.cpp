/*
 * Turns script text into a list of commands, or into one error and no commands. Each raw line is
 * cut into words with its comment removed; a LineParser then chooses a branch by the first word
 * and fills a Command, reporting trouble as a non-empty message. The line loop numbers the lines,
 * passes over those without words and stops at the first message, so a half-parsed script never
 * gets out. Argument counts and number ranges are settled here, which lets the code that runs a
 * command index its points without checking them again.
 */
#include "engine/driver/Script.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/events/KeyChord.h"

namespace stage {

namespace {

constexpr float kMaxCoordinate = 1e6f;

struct Line {
    std::vector<std::string> words;
    std::string rest;  // after the first word, trimmed, comment removed
};

// '\n' is not listed because std::getline has already removed it; '\r' is, so a script with CRLF
// line ends gives the same words.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Works on the half-open range [from, to); when it holds only blanks, the two ends meet and the
// result is empty.
std::string trimmed(const std::string& text, std::size_t from, std::size_t to) {
    while (from < to && isBlank(text[from])) ++from;
    while (to > from && isBlank(text[to - 1])) --to;
    return text.substr(from, to - from);
}

Line splitLine(const std::string& text) {
    std::size_t end = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '#' inside a word is kept: "tap a#b" has the argument "a#b", while "tap a #b" has only
        // "a".
        if (text[i] == '#' && (i == 0 || isBlank(text[i - 1]))) {
            end = i;
            break;
        }
    }
    Line line;
    std::size_t i = 0;
    while (i < end) {
        while (i < end && isBlank(text[i])) ++i;
        std::size_t start = i;
        while (i < end && !isBlank(text[i])) ++i;
        // Blanks before the end leave an empty last word, which must not count as an argument.
        if (i == start) continue;
        // Taken once, at the first word, from the raw text, so inner blanks survive: "screenshot
        // my  shot.png # x" gives "my  shot.png".
        if (line.words.empty()) line.rest = trimmed(text, i, end);
        line.words.push_back(text.substr(start, i - start));
    }
    return line;
}

std::optional<unsigned long> parseFrames(const std::string& word) {
    if (word.empty() || word.size() > 12) return std::nullopt;
    // Only plain digits pass. std::stoul by itself would accept "-1" and wrap it round to a huge
    // count.
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    unsigned long value = std::stoul(word);
    if (value > kMaxScriptFrames) return std::nullopt;
    return value;
}

std::optional<float> parseCoordinate(const std::string& word) {
    const char* begin = word.c_str();
    char* end = nullptr;
    errno = 0;
    float value = std::strtof(begin, &end);
    // *end refuses trailing text such as "12px", errno a value out of range for a float, and
    // isfinite the words "nan" and "inf", which strtof accepts. The limit itself is allowed, on
    // both sides of zero.
    if (end == begin || *end != '\0' || errno != 0 || !std::isfinite(value) ||
        std::fabs(value) > kMaxCoordinate) {
        return std::nullopt;
    }
    return value;
}

std::optional<NodeRef> parseNodeRef(const std::string& word) {
    static const std::string kTag = "tag:";
    // Without the prefix the whole word is a name, so a node whose name begins with "tag:" cannot
    // be reached by name.
    if (word.compare(0, kTag.size(), kTag) != 0) return NodeRef{word, std::nullopt};
    std::string digits = word.substr(kTag.size());
    const char* begin = digits.c_str();
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(begin, &end, 10);
    // Negative tags are allowed. The explicit int range is needed where long is wider than int,
    // since strtol reports no error there; a bare "tag:" fails for want of digits.
    if (digits.empty() || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) {
        return std::nullopt;
    }
    return NodeRef{"", static_cast<int>(value)};
}

// Fills `command` from the words after the command's name; an empty result
// means success, else it says what is wrong.
class LineParser {
public:
    // Holds references only, so the line and the command must both outlive the parser.
    LineParser(const Line& line, Command& command) : line_(line), command_(command) {}

    std::string parse() {
        // Needs at least one word; parseScript skips lines that have none.
        const std::string& name = line_.words[0];
        if (name == "wait") return parseWait();
        if (name == "wait-for") return parseWaitFor();
        if (name == "tap") return parseTap();
        if (name == "touch") return parsePoints(CommandKind::Touch, 2, "touch X Y");
        if (name == "drag") return parseDrag();
        if (name == "rtap") return parsePoints(CommandKind::SecondaryTap, 2, "rtap X Y");
        if (name == "wheel") return parseWheel();
        if (name == "key") return parseKey();
        if (name == "hold") return parseHold();
        if (name == "screenshot") return parseScreenshot();
        if (name == "back") return bare(CommandKind::Back);
        if (name == "background") return bare(CommandKind::Background);
        if (name == "foreground") return bare(CommandKind::Foreground);
        if (name == "dump") return bare(CommandKind::Dump);
        if (name == "quit") return bare(CommandKind::Quit);
        return "unknown command \"" + name + "\"";
    }

private:
    std::size_t arguments() const { return line_.words.size() - 1; }
    // Counts from the word after the command's name and checks no bounds, so compare arguments()
    // first.
    const std::string& argument(std::size_t i) const { return line_.words[i + 1]; }

    std::string bare(CommandKind kind) {
        command_.kind = kind;
        return arguments() == 0 ? "" : line_.words[0] + " takes no arguments";
    }

    std::string parseWait() {
        command_.kind = CommandKind::Wait;
        if (arguments() != 1) return "usage: wait N";
        std::optional<unsigned long> frames = parseFrames(argument(0));
        if (!frames) return "wait: not a number of frames: \"" + argument(0) + "\"";
        command_.frames = *frames;
        return "";
    }

    std::string parseWaitFor() {
        command_.kind = CommandKind::WaitFor;
        if (arguments() < 1 || arguments() > 2) return "usage: wait-for NAME [N]";
        std::optional<NodeRef> target = parseNodeRef(argument(0));
        if (!target) return "wait-for: not a tag: \"" + argument(0) + "\"";
        command_.target = *target;
        // Set before the optional count is read, so "wait-for Start" waits up to 600 frames and
        // "wait-for Start 30" up to 30.
        command_.frames = kDefaultWaitForFrames;
        if (arguments() == 2) {
            std::optional<unsigned long> frames = parseFrames(argument(1));
            if (!frames) return "wait-for: not a number of frames: \"" + argument(1) + "\"";
            command_.frames = *frames;
        }
        return "";
    }

    std::string parseTap() {
        command_.kind = CommandKind::Tap;
        if (arguments() != 1) return "usage: tap NAME | tap tag:N";
        std::optional<NodeRef> target = parseNodeRef(argument(0));
        if (!target) return "tap: not a tag: \"" + argument(0) + "\"";
        command_.target = *target;
        return "";
    }

    // Appends to points, which must be empty on entry. Too few words give the usage at once, but
    // surplus words are noticed only after the coordinates are read: "touch 1 x 3" complains about
    // "x", not about the count.
    std::string parsePoints(CommandKind kind, std::size_t count, const char* usage) {
        command_.kind = kind;
        if (arguments() < count) return std::string("usage: ") + usage;
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<float> value = parseCoordinate(argument(i));
            if (!value) return line_.words[0] + ": not a coordinate: \"" + argument(i) + "\"";
            command_.points.push_back(*value);
        }
        return arguments() == count ? "" : std::string("usage: ") + usage;
    }

    std::string parseDrag() {
        const char* usage = "drag X1 Y1 X2 Y2 [FRAMES]";
        // The frame count is taken off a copy of the line, so that parsePoints sees just the four
        // coordinates. "drag 0 0 100 50 20" gives frames 20 and points 0 0 100 50.
        if (arguments() == 5) {
            std::optional<unsigned long> frames = parseFrames(argument(4));
            // A drag divides by its frame count and ends when its step, counted from 1, equals it,
            // so 0 must not get through.
            if (!frames || *frames == 0) return "drag: not a number of frames: \"" + argument(4) + "\"";
            command_.frames = *frames;
            Line points = line_;
            points.words.pop_back();
            return LineParser(points, command_).parsePoints(CommandKind::Drag, 4, usage);
        }
        // Every other number of arguments comes here too; parsePoints refuses all but four.
        command_.frames = kDefaultDragFrames;
        return parsePoints(CommandKind::Drag, 4, usage);
    }

    std::string parseWheel() {
        const char* usage = "wheel X Y STEPS";
        if (arguments() != 3) return std::string("usage: ") + usage;
        const std::string& word = argument(2);
        char* end = nullptr;
        errno = 0;
        long steps = std::strtol(word.c_str(), &end, 10);
        // The sign is kept as the direction, so "wheel 10 20 -3" gives -3. The limit also makes
        // the cast to int below lossless.
        if (word.empty() || *end != '\0' || errno != 0 || steps == 0 || std::labs(steps) > kMaxWheelSteps) {
            return "wheel: not a number of steps: \"" + word + "\"";
        }
        command_.steps = static_cast<int>(steps);
        // As in parseDrag, the last word is dropped from a copy to leave only the coordinates.
        Line points = line_;
        points.words.pop_back();
        return LineParser(points, command_).parsePoints(CommandKind::Wheel, 2, usage);
    }

    std::string parseKey() {
        command_.kind = CommandKind::Key;
        if (arguments() != 1) return "usage: key CHORD (as ctrl+z)";
        std::optional<std::string> chord = parseChord(argument(0));
        if (!chord) return "key: not a key: \"" + argument(0) + "\"";
        // Stores the normalised spelling, not the script's: "CTRL+z" becomes "Ctrl+Z".
        command_.key = *chord;
        return "";
    }

    std::string parseHold() {
        command_.kind = CommandKind::Hold;
        if (arguments() != 1) return "usage: hold MODIFIERS (as shift, ctrl+shift, none)";
        std::optional<unsigned> modifiers = parseModifiers(argument(0));
        if (!modifiers) return "hold: not modifiers: \"" + argument(0) + "\"";
        command_.modifiers = *modifiers;
        return "";
    }

    std::string parseScreenshot() {
        command_.kind = CommandKind::Screenshot;
        // Uses rest instead of the words, so a file name may contain blanks and the number of
        // arguments is not checked.
        if (line_.rest.empty()) return "usage: screenshot FILE";
        command_.file = line_.rest;
        return "";
    }

    const Line& line_;
    Command& command_;
};

}  // namespace

// Gives back the words that LineParser::parse accepts, so a new kind needs an entry in both
// places.
const char* commandName(CommandKind kind) {
    switch (kind) {
        case CommandKind::Wait: return "wait";
        case CommandKind::WaitFor: return "wait-for";
        case CommandKind::Tap: return "tap";
        case CommandKind::Touch: return "touch";
        case CommandKind::Drag: return "drag";
        case CommandKind::SecondaryTap: return "rtap";
        case CommandKind::Wheel: return "wheel";
        case CommandKind::Key: return "key";
        case CommandKind::Hold: return "hold";
        case CommandKind::Back: return "back";
        case CommandKind::Background: return "background";
        case CommandKind::Foreground: return "foreground";
        case CommandKind::Screenshot: return "screenshot";
        case CommandKind::Dump: return "dump";
        case CommandKind::Quit: return "quit";
    }
    return "";
}

// The reverse of parseNodeRef: tag 7 gives "tag:7", and without a tag the name is returned as it
// is.
std::string NodeRef::text() const { return tag ? "tag:" + std::to_string(*tag) : name; }

ParsedScript parseScript(const std::string& text) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the script's text.
        ++number;
        Line line = splitLine(raw);
        if (line.words.empty()) continue;
        // A fresh command for each line keeps points and defaults of an earlier line from leaking
        // in.
        Command command;
        command.line = number;
        std::string problem = LineParser(line, command).parse();
        if (!problem.empty()) {
            // Keeps the promise that a set error comes with no commands, even when earlier lines
            // were good.
            result.commands.clear();
            result.error = ScriptError{number, problem};
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    // Empty text, or text with only comments, ends here with neither commands nor an error.
    return result;
}

}  // namespace stage
