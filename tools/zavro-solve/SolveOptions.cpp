#include "SolveOptions.h"

#include <charconv>
#include <set>

#include "LevelSearch.h"

namespace zavro::solve {

namespace {

std::optional<int> wholeNumber(const std::string& text, int least) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least) return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> levelName(const std::string& text) {
    std::size_t dash = text.find('-');
    if (dash == std::string::npos) return std::nullopt;
    std::optional<int> world = wholeNumber(text.substr(0, dash), 1);
    std::optional<int> level = wholeNumber(text.substr(dash + 1), 1);
    if (!world || !level) return std::nullopt;
    return std::make_pair(*world, *level);
}

}  // namespace

ParsedSolveOptions parseSolveOptions(const std::vector<std::string>& args) {
    ParsedSolveOptions parsed;
    SolveOptions& o = parsed.options;
    std::set<std::string> seen;
    auto fail = [&parsed](const std::string& message) {
        parsed.error = message;
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            if (args.size() != 1) return fail("--help stands alone");
            o.help = true;
            return parsed;
        }
        if (arg == "--version") {
            if (args.size() != 1) return fail("--version stands alone");
            o.version = true;
            return parsed;
        }
        if (arg.rfind("--", 0) != 0) {
            std::optional<std::pair<int, int>> level = levelName(arg);
            if (!level) return fail("not a level: " + arg + " (write WORLD-LEVEL, e.g. 2-7)");
            o.levels.push_back(*level);
            continue;
        }
        if (!seen.insert(arg).second) return fail(arg + " given twice");
        if (arg == "--all" || arg == "--until-three-stars") {
            (arg == "--all" ? o.all : o.untilThreeStars) = true;
            continue;
        }
        if (i + 1 >= args.size()) return fail(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--json") {
            o.json = value;
        } else if (arg == "--scripts") {
            o.scripts = value;
        } else if (arg == "--trails") {
            o.trails = value;
        } else if (arg == "--layout") {
            o.layout = value;
        } else if (arg == "--level-xml") {
            o.levelXml = value;
        } else if (arg == "--record") {
            o.record = levelName(value);
            if (!o.record) return fail("--record needs a level WORLD-LEVEL, not " + value);
        } else if (arg == "--sheet") {
            o.sheet = value;
        } else if (arg == "--write-thresholds") {
            o.thresholds = value;
        } else if (arg == "--assets") {
            o.assets = value;
        } else if (arg == "--jobs" || arg == "--budget" || arg == "--beam") {
            std::optional<int> number = wholeNumber(value, 1);
            if (!number) return fail(arg + " needs a whole number from 1, not " + value);
            (arg == "--jobs" ? o.jobs : arg == "--budget" ? o.budget : o.beam) = *number;
        } else {
            return fail("unknown option " + arg);
        }
    }
    if (!o.layout.empty()) {
        if (o.all || !o.levels.empty()) return fail("a draft --layout takes no level names and no --all");
        if (o.record.has_value() == !o.levelXml.empty()) return fail("--layout needs either --record W-L or --level-xml FILE");
        return parsed;
    }
    if (o.record || !o.levelXml.empty()) return fail("--record and --level-xml go with --layout");
    if (o.all && !o.levels.empty()) return fail("--all takes no level names");
    if (!o.all && o.levels.empty()) return fail("name the levels to solve, or --all");
    return parsed;
}

std::string solveUsage() {
    // Laid out as help2man reads it: the manual page is made from this text.
    return "Usage: zavro-solve W-L...|--all [OPTION]...\n"
           "  or:  zavro-solve --layout FILE --record W-L|--level-xml FILE [OPTION]...\n"
           "  or:  zavro-solve --help | --version\n"
           "Plays each level with the game's own battle, headless, from a fresh store\n"
           "with no items, and searches the shots (the frame of each, and of a dash or\n"
           "detonation) for the best score it finds.\n"
           "\n"
           "Levels:\n"
           "  W-L                 a level of the catalogue, world and level\n"
           "  --all               every level of the catalogue\n"
           "  --layout FILE       a draft layout (plain XML) to play, as the catalogue's\n"
           "                      level --record W-L, or with its own record: --level-xml\n"
           "                      FILE, a file holding one <level> element as the catalogue\n"
           "                      writes them\n"
           "\n"
           "Options:\n"
           "  --jobs N            processes playing at once (default: the cores)\n"
           "  --json FILE         write each level's figures to FILE: winnable, score,\n"
           "                      stars, shots, frames, plays (shots played out) and\n"
           "                      seconds\n"
           "  --scripts DIR       write each level's best play to DIR/W-L.txt, a zavro\n"
           "                      script\n"
           "  --trails DIR        replay each won level's best play and write\n"
           "                      DIR/W-L.json: the score at every frame, every bullet's\n"
           "                      kind and place at every frame, and the devils killed\n"
           "  --budget SECONDS    seconds of search per level (default 60)\n"
           "  --beam N            moments to fire kept after each shot (default 4)\n"
           "  --assets DIR        the asset folder\n"
           "  --until-three-stars\n"
           "                      end a level's search at its first play of three stars\n"
           "  --sheet OUT.png     draw every level's opening playfield in a grid, world by\n"
           "                      world, with its number, bullets or seconds, star scores\n"
           "                      and best play\n"
           "  --write-thresholds LEVELS.xml\n"
           "                      rewrite the star scores of every level won in the level\n"
           "                      catalogue's source: bronze the devils' points (any play\n"
           "                      that kills them all wins), gold 85 % of the best score,\n"
           "                      silver halfway, each rounded down to 500\n"
           "  --help              this text\n"
           "  --version           the version\n"
           "\n"
           "A written play replays with:\n"
           "  zavro --headless --level W-L --script DIR/W-L.txt --seed " + std::to_string(kSeed) + " --today " + kToday +
           " --store NEW-FILE\n";
}

}  // namespace zavro::solve
