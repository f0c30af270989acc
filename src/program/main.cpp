// zavro: the game's program. It plays in a window, or headless; a script
// drives it, an event log records it, and `zavro view` shows one asset.
#include <iostream>
#include <string>
#include <vector>

#include "config/Version.h"
#include "program/Options.h"
#include "program/ProgramRun.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    zavro::ParsedOptions parsed = zavro::parseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "zavro: " << parsed.error << "\n" << zavro::usageText();
        return 2;
    }
    if (parsed.options.help) {
        std::cout << zavro::usageText();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "zavro " << zavro::kVersion << "\n";
        return 0;
    }
    return zavro::runProgram(parsed.options, std::cerr);
}
