#pragma once
// SolveOptions: the command line of zavro-solve.
//   zavro-solve [W-L ...|--all] [--jobs N] [--json FILE] [--scripts DIR]
//               [--budget SECONDS] [--beam N] [--assets DIR]
//               [--write-thresholds LEVELS.xml] [--sheet OUT.png] [--until-three-stars]
//               [--trails DIR]
//   zavro-solve --layout FILE --record W-L|--level-xml FILE [the options above]
// A draft layout plays as a catalogue level (--record) or with a record of
// its own (--level-xml: a file holding one <level> element); it takes no
// level names and no --all.
// Levels are named by world and level (whole numbers from 1); --all takes
// every level of the catalogue and no names. --jobs (default: the cores),
// --beam and --budget (seconds per level, default 60) are whole numbers
// from 1. Each option at most once; "--help" alone asks for the usage.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zavro::solve {

struct SolveOptions {
    bool help = false;
    bool all = false;
    std::vector<std::pair<int, int>> levels;  // in the order given
    int jobs = 0;                             // 0: the cores
    std::string json;
    std::string scripts;
    std::string trails;  // the best plays' bullet paths, for the editor's ghost
    std::string thresholds;  // the catalogue source to write the star scores into
    std::string sheet;       // the level sheet's PNG
    int budget = 60;
    int beam = 4;
    bool untilThreeStars = false;
    std::string assets;
    std::string layout;                        // a draft's layout
    std::optional<std::pair<int, int>> record;  // the level it plays as
    std::string levelXml;                      // or its own record
};

struct ParsedSolveOptions {
    SolveOptions options;
    std::string error;  // empty: the line is good
};

ParsedSolveOptions parseSolveOptions(const std::vector<std::string>& args);
std::string solveUsage();

}  // namespace zavro::solve
