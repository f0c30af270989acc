#pragma once
// Options: the command line of the zavro program.
//   zavro [--window | --headless] [--script FILE] [--events FILE|-] [--frames N]
//         [--store FILE] [--assets DIR] [--seed N] [--today YYYY-MM-DDTHH:MM]
//         [--screenshot FILE] [--level W-L [--items ID,...]]
//   zavro view FILE [--animation NAME] [--window | --screenshot OUT.png] [--frames N]
//         [--assets DIR]
//   zavro view --gallery [the options of the game but --level and --items]
//   zavro edit [W-L | FILE.xml] [--sources DIR] [the options of the game but
//         --level and --items]
//   zavro --help | --version
// Options may stand anywhere on the line, each at most once; "--help" (or
// "-h") alone asks for the usage, "--version" alone for the version.
// Anything else is an error that names the fault. --level names a level by
// world and level, whole numbers from 1; --items (only with --level) the
// battle items 10001..10005 chosen for it, each at most once. edit names a
// catalogue level (W-L, its sources in --sources or the build's source
// folder) or a layout file; without one it starts a new layout,
// "new-level.xml" in the working folder. Frames are whole numbers from 1;
// the seed a whole number that fits a long; --today a valid local date and
// time with years 1970..9999.
#include <optional>
#include <string>
#include <vector>

namespace zavro {

enum class Display { Default, Window, Headless };

struct LocalDateTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    bool operator==(const LocalDateTime&) const = default;
};

struct LevelChoice {
    int world = 0, level = 0;
    bool operator==(const LevelChoice&) const = default;
};

struct ProgramOptions {
    bool help = false;
    bool version = false;
    bool view = false;
    bool gallery = false;  // with view: the toolkit's gallery instead of a file
    std::string viewFile;
    std::string animation;
    bool edit = false;
    std::string editTarget;  // "W-L" or a layout file
    std::string sources;     // with edit: the repository's assets folder
    Display display = Display::Default;
    std::string script;
    std::string events;  // "-": standard output
    std::optional<unsigned long> frames;
    std::string store;
    std::string assets;
    std::optional<long> seed;
    std::optional<LocalDateTime> today;
    std::string screenshot;
    std::optional<LevelChoice> level;
    std::vector<int> items;  // ascending
};

struct ParsedOptions {
    ProgramOptions options;
    std::string error;  // empty: the line is good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
// "W-L", both whole numbers from 1 to 999; none for anything else.
std::optional<LevelChoice> levelChoice(const std::string& text);
std::string usageText();

}  // namespace zavro
