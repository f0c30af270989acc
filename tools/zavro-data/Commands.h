#pragma once
// The tool's commands. Each takes the whole parsed command line (its first
// words name the command: one, or two where a command has a subcommand)
// and returns the exit code.
#include "Arguments.h"

namespace zavro::tool {

int runEncrypt(const Arguments& args);
int runDecrypt(const Arguments& args);
int runStore(const Arguments& args);
int runDump(const Arguments& args);
int runCheck(const Arguments& args);
int runCheckAssets(const Arguments& args);
int runCatalogue(const Arguments& args);
int runBag(const Arguments& args);
int runCheckin(const Arguments& args);

}  // namespace zavro::tool
