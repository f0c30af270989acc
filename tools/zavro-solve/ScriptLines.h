#pragma once
// ScriptLines: a play kept as the lines of a zavro script.
#include <string>
#include <vector>

namespace zavro::solve {

// Adds a line; a wait right after a wait becomes one wait of both, which
// lets the same frames pass.
void appendLine(std::vector<std::string>& lines, const std::string& line);

}  // namespace zavro::solve
