#pragma once
// The tool's exit codes, its help text and the two kinds of complaint: a
// usage error (a wrong command line) and bad input (a file or store that
// cannot be used). Every message goes to stderr, prefixed with the tool's
// name.
#include <cstddef>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>

#include "Arguments.h"

namespace zavro::tool {

enum ExitCode : int { kExitOk = 0, kExitBadInput = 1, kExitUsage = 2 };

void printHelp(std::ostream& out);

// Both print the message and return their exit code.
int usageError(const std::string& message);
int inputError(const std::string& message);
void warn(const std::string& message);

// A usage error unless args holds exactly `words` words (the command ones
// included) and only flags from `allowed`; nothing when the line is right.
std::optional<int> checkShape(const Arguments& args, std::size_t words,
                              std::initializer_list<const char*> allowed, const char* synopsis);

}  // namespace zavro::tool
