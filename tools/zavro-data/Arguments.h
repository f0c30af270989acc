#pragma once
// The command line split into its words and its "--" options, in order;
// options may stand anywhere among the words. An option that takes a value
// takes the word after it, whatever that word looks like. A lone "--" ends
// the options: every later word is a plain word, so a value may itself
// begin with "--".
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zavro::tool {

struct Arguments {
    std::vector<std::string> words;
    std::vector<std::string> flags;  // every option given, values left out
    std::map<std::string, std::string> values;
    std::string error;  // what is wrong with the line: a value missing or given twice

    bool has(const std::string& flag) const;
    // The value given to an option that takes one; nothing when it is absent.
    std::optional<std::string> value(const std::string& flag) const;
};

// argv[0] (the program) is not part of the result. valueOptions name the
// options that take a value.
Arguments parseArguments(int argc, const char* const* argv, std::initializer_list<const char*> valueOptions = {});

}  // namespace zavro::tool
