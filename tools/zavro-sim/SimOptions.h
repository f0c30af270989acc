#pragma once
// The simulator's command line: every flag takes one value except
// --no-cycles, --help and --version. Flags stand in any order, and --help
// (then --version) wins wherever it stands. Each value is checked here, so
// a run starts only with a sound set of options.
#include <optional>
#include <string>
#include <vector>

namespace zavro::sim {

struct SimOptions {
    std::string layout;
    std::string assets;  // empty: the default asset root
    int world = 1;
    int level = 1;
    float dt = 1.0f / 60;
    long frames = 600;
    long seed = 1;
    std::vector<int> items;
    std::string input;     // empty: no commands
    std::string snapshot;  // empty: no picture
    bool cycles = true;
};

struct ParsedOptions {
    std::optional<SimOptions> options;  // set when the line is sound
    bool help = false;
    bool version = false;
    std::string error;  // what is wrong with the line otherwise
};

// argv[0] (the program) is not read.
ParsedOptions parseSimOptions(int argc, const char* const* argv);

}  // namespace zavro::sim
