#pragma once
// The simulator's exit codes, its help text and its complaints. Every
// message goes to stderr, prefixed with the program's name.
#include <iosfwd>
#include <string>

namespace zavro::sim {

enum ExitCode : int { kExitOk = 0, kExitBadInput = 1, kExitUsage = 2 };

void printHelp(std::ostream& out);

// Both print the message and return their exit code.
int usageError(const std::string& message);
int inputError(const std::string& message);
void warn(const std::string& message);

}  // namespace zavro::sim
