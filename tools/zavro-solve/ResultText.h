#pragma once
// ResultText: how the solver shows and keeps what it found: a level's
// figures as JSON (for --json and between its processes), the table at the
// end, progress bars on a terminal, and the best play as a zavro script.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "LevelSearch.h"

namespace zavro::solve {

std::string levelName(int world, int level);
// A star score as "*", "**" or "***" (nothing for none).
std::string starsText(int stars);
nlohmann::json resultJson(const LevelResult& result);
LevelResult resultFromJson(const nlohmann::json& json);
void printTable(std::ostream& out, const std::vector<LevelResult>& results);
// The play with a header saying how to replay it.
std::string scriptText(const LevelResult& result);

class ProgressBars {
public:
    // Draws only when `out` is standard error on a terminal.
    ProgressBars(std::ostream& out, double budgetSeconds);
    // One bar per running level: its budget spent, its shots and best so far.
    void show(const std::vector<std::pair<LevelResult, SearchProgress>>& running);
    // A line for a level that is done, above the bars.
    void finished(const LevelResult& result);

private:
    void clear();

    std::ostream& out_;
    double budget_;
    bool terminal_;
    int drawn_ = 0;
};

}  // namespace zavro::solve
