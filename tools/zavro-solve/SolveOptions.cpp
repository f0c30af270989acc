/*
 * Reads the arguments in one pass, then checks the combinations that only the whole line can
 * settle. The first failure ends the parse with its message in `error`; the options may be half
 * filled by then, so callers must look at `error` first. Values are checked for form only: whether
 * a level exists or a file opens is not tested here. An option added to the parser also needs its
 * place in solveUsage and in the header's summary.
 */
#include "SolveOptions.h"

#include <charconv>
#include <set>

#include "LevelSearch.h"

namespace zavro::solve {

namespace {

std::optional<int> wholeNumber(const std::string& text, int least) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test refuses trailing characters, as in "12x", where the conversion stops at the x.
    // Empty text and numbers too large for an int come back as errors from from_chars.
    if (error != std::errc() || end != text.data() + text.size() || value < least) return std::nullopt;
    return value;
}

std::optional<std::pair<int, int>> levelName(const std::string& text) {
    // Splits at the first dash, so "2-7-1" fails on its second part "7-1", and "-3" fails on an
    // empty world.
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
    // Returns a copy of `parsed` with the message set, so each check can leave in one statement.
    auto fail = [&parsed](const std::string& message) {
        parsed.error = message;
        return parsed;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            // Returning at once also skips the closing checks, which would refuse a line that
            // names no level.
            if (args.size() != 1) return fail("--help stands alone");
            o.help = true;
            return parsed;
        }
        // Whatever lacks the two dashes is taken for a level, so a short option such as "-j" is
        // reported as not a level.
        if (arg.rfind("--", 0) != 0) {
            std::optional<std::pair<int, int>> level = levelName(arg);
            if (!level) return fail("not a level: " + arg + " (write WORLD-LEVEL, e.g. 2-7)");
            // `seen` holds options only, so a level named twice is listed twice.
            o.levels.push_back(*level);
            continue;
        }
        if (!seen.insert(arg).second) return fail(arg + " given twice");
        if (arg == "--all" || arg == "--until-three-stars") {
            (arg == "--all" ? o.all : o.untilThreeStars) = true;
            continue;
        }
        // The flags without a value are dealt with above, so everything from here takes the next
        // argument, whatever it looks like. An unknown option at the end of the line is therefore
        // reported as lacking a value.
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
            // The least of 1 keeps 0 out of reach of the command line, where `jobs` uses it to
            // mean the cores.
            std::optional<int> number = wholeNumber(value, 1);
            if (!number) return fail(arg + " needs a whole number from 1, not " + value);
            (arg == "--jobs" ? o.jobs : arg == "--budget" ? o.budget : o.beam) = *number;
        } else {
            return fail("unknown option " + arg);
        }
    }
    if (!o.layout.empty()) {
        if (o.all || !o.levels.empty()) return fail("a draft --layout takes no level names and no --all");
        // The two sides are equal when both or neither are given, and both cases are refused. With
        // --record alone it compares true with false and passes.
        if (o.record.has_value() == !o.levelXml.empty()) return fail("--layout needs either --record W-L or --level-xml FILE");
        // A draft leaves `levels` empty and must return here, before the checks below that refuse
        // --record and an empty list.
        return parsed;
    }
    if (o.record || !o.levelXml.empty()) return fail("--record and --level-xml go with --layout");
    if (o.all && !o.levels.empty()) return fail("--all takes no level names");
    // Together with the check above, this leaves exactly one of --all and a list of names.
    if (!o.all && o.levels.empty()) return fail("name the levels to solve, or --all");
    return parsed;
}

// The defaults 60 and 4 are written out by hand and must follow those in SolveOptions, while seed
// and day are joined in from their constants.
std::string solveUsage() {
    return "usage: zavro-solve [W-L ...|--all] [--jobs N] [--json FILE] [--scripts DIR]\n"
           "                   [--budget SECONDS] [--beam N] [--assets DIR]\n"
           "                   [--write-thresholds LEVELS.xml] [--sheet OUT.png] [--until-three-stars]\n"
           "                   [--trails DIR]\n"
           "       zavro-solve --layout FILE --record W-L|--level-xml FILE [the options above]\n"
           "  Plays each level with the game's own battle, headless, from a fresh store\n"
           "  with no items, and searches the shots (the frame of each, and of a dash or\n"
           "  detonation) for the best score it finds.\n"
           "  W-L        a level of the catalogue, world and level\n"
           "  --all      every level of the catalogue\n"
           "  --jobs     processes playing at once (default: the cores)\n"
           "  --json     write each level's figures to FILE: winnable, score, stars,\n"
           "             shots, frames, plays (shots played out) and seconds\n"
           "  --scripts  write each level's best play to DIR/W-L.txt, a zavro script\n"
           "  --trails   replay each won level's best play and write DIR/W-L.json: the\n"
           "             score at every frame, every bullet's kind and place at every\n"
           "             frame, and the devils killed (the editor's ghost of the play)\n"
           "  --budget   seconds of search per level (default 60)\n"
           "  --beam     moments to fire kept after each shot (default 4)\n"
           "  --assets   the asset folder\n"
           "  --layout   a draft layout (plain XML) to play, as the catalogue's level\n"
           "             --record W-L, or with its own record: --level-xml FILE, a file\n"
           "             holding one <level> element as the catalogue writes them\n"
           "  --until-three-stars  end a level's search at its first play of three stars\n"
           "  --sheet    draw every level's opening playfield in a grid, world by world,\n"
           "             with its number, bullets or seconds, star scores and best play\n"
           "  --write-thresholds  rewrite the star scores of every level won in the\n"
           "             level catalogue's source: bronze the devils' points (any play\n"
           "             that kills them all wins), gold 85 % of the best score, silver\n"
           "             halfway, each rounded down to 500\n"
           "  A written play replays with: zavro --headless --level W-L --script DIR/W-L.txt\n"
           "  --seed " + std::to_string(kSeed) + " --today " + kToday + " --store NEW-FILE\n";
}

}  // namespace zavro::solve
