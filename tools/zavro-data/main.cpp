// zavro-data: the command line tool for the game's data files and store.
#include <iostream>
#include <map>
#include <string>

#include "Arguments.h"
#include "Commands.h"
#include "Usage.h"
#include "engine/base/AutoreleasePool.h"

int main(int argc, char** argv) {
    using namespace zavro::tool;
    const Arguments args = parseArguments(argc, argv, {"--at", "--assets"});
    if (args.has("--help")) {
        printHelp(std::cout);
        return kExitOk;
    }
    if (!args.error.empty()) return usageError(args.error);
    if (args.words.empty()) return usageError("no command given");
    static const std::map<std::string, int (*)(const Arguments&)> commands = {
        {"encrypt", runEncrypt}, {"decrypt", runDecrypt}, {"store", runStore},
        {"dump", runDump},       {"check", runCheck},     {"catalogue", runCatalogue},
        {"bag", runBag},         {"checkin", runCheckin},
    };
    auto command = commands.find(args.words[0]);
    if (command == commands.end()) return usageError("unknown command '" + args.words[0] + "'");
    const int status = command->second(args);
    // Commands that read widget layouts leave their widgets to the pool,
    // which no frame drains here.
    stage::AutoreleasePool::current().drain();
    return status;
}
