/*
 * Folds a run of waits into one line, so a play recorded frame by frame does not grow by a line
 * per frame.
 */
#include "ScriptLines.h"

#include <cstdlib>

namespace zavro::solve {

namespace {

bool isWait(const std::string& line) { return line.rfind("wait ", 0) == 0; }

// Skips the five characters of "wait ", so call it only on lines isWait accepts.
unsigned long framesOf(const std::string& wait) { return std::strtoul(wait.c_str() + 5, nullptr, 10); }

}  // namespace

void appendLine(std::vector<std::string>& lines, const std::string& line) {
    if (isWait(line) && !lines.empty() && isWait(lines.back())) {
        // "wait 30" followed by "wait 1" becomes "wait 31".
        lines.back() = "wait " + std::to_string(framesOf(lines.back()) + framesOf(line));
        return;
    }
    lines.push_back(line);
}

}  // namespace zavro::solve
