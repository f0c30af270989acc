#include "Arguments.h"

#include <algorithm>

namespace zavro::tool {

bool Arguments::has(const std::string& flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

Arguments parseArguments(int argc, const char* const* argv) {
    Arguments result;
    bool flagsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        if (!flagsEnded && word == "--") {
            flagsEnded = true;
        } else if (!flagsEnded && word.size() > 2 && word.compare(0, 2, "--") == 0) {
            result.flags.push_back(word);
        } else {
            result.words.push_back(word);
        }
    }
    return result;
}

}  // namespace zavro::tool
