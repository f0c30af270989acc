#pragma once
// The command line split into its words and its "--" flags, in order. A
// lone "--" ends the flags: every later word is a plain word, so a value
// may itself begin with "--".
#include <string>
#include <vector>

namespace zavro::tool {

struct Arguments {
    std::vector<std::string> words;
    std::vector<std::string> flags;

    bool has(const std::string& flag) const;
};

// argv[0] (the program) is not part of the result.
Arguments parseArguments(int argc, const char* const* argv);

}  // namespace zavro::tool
