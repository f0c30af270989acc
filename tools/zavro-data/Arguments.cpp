/*
 * Sorts the command line in one pass from left to right into plain words, options and option
 * values, and notes a faulty line in the result's error text instead of stopping.
 */
#include "Arguments.h"

#include <algorithm>

namespace zavro::tool {

bool Arguments::has(const std::string& flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

std::optional<std::string> Arguments::value(const std::string& flag) const {
    auto found = values.find(flag);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

Arguments parseArguments(int argc, const char* const* argv, std::initializer_list<const char*> valueOptions) {
    Arguments result;
    bool flagsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (!flagsEnded && word == "--") {
            flagsEnded = true;
        } else if (!flagsEnded && word.size() > 2 && word.compare(0, 2, "--") == 0) {
            const bool takesValue = std::find(valueOptions.begin(), valueOptions.end(), word) != valueOptions.end();
            if (takesValue && result.error.empty()) {
                if (i + 1 >= argc) result.error = word + " needs a value";
                if (result.values.count(word)) result.error = word + " given twice";
            }
            // Stepping i past the value keeps the loop from reading it as an option or as the end
            // of options: after an option that takes a value, "--" is its value. A repeated option
            // keeps the later value, with the error already set.
            if (takesValue && i + 1 < argc) result.values[word] = argv[++i];
            result.flags.push_back(word);
        } else {
            result.words.push_back(word);
        }
    }
    return result;
}

}  // namespace zavro::tool
