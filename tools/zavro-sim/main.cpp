// zavro-sim: plays a level layout headless from an input script and prints
// every report of the physics as JSON lines.
#include <fstream>
#include <iostream>

#include "InputScript.h"
#include "config/Version.h"
#include "SimOptions.h"
#include "Simulation.h"
#include "Usage.h"

int main(int argc, char** argv) {
    using namespace zavro::sim;
    const ParsedOptions parsed = parseSimOptions(argc, argv);
    if (parsed.help) {
        printHelp(std::cout);
        return kExitOk;
    }
    if (parsed.version) {
        std::cout << "zavro-sim " << zavro::kVersion << "\n";
        return kExitOk;
    }
    // With help and version handled above, missing options mean that error holds the reason.
    if (!parsed.options) return usageError(parsed.error);
    const SimOptions& options = *parsed.options;

    // Stays without commands when no --input is given; the level then plays untouched.
    ParsedScript script;
    if (!options.input.empty()) {
        std::ifstream in(options.input, std::ios::binary);
        if (!in) return inputError("cannot read the input " + options.input);
        script = parseInputScript(in);
        // An unreadable file ends with 1, a bad line with 2, reported like "moves.txt:3: ...". The
        // script is parsed whole before the run, so a bad line stops it before any event is
        // printed.
        if (script.error) {
            return usageError(options.input + ":" + std::to_string(script.error->line) + ": " +
                              script.error->message);
        }
    }
    return runSimulation(options, script.commands, std::cout);
}
