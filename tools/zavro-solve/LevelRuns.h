#pragma once
// LevelRuns: several levels searched at once, each in a process of its own
// that sends its progress and then its result as JSON lines; at most
// `jobs` searches run together and their game processes share the job
// tokens. A terminal on standard error shows a progress bar per running
// level.
#include <utility>
#include <vector>

#include "LevelSearch.h"

namespace zavro::solve {

std::vector<LevelResult> runLevels(const std::vector<std::pair<int, int>>& levels, const SearchSettings& settings,
                                   int jobs);

}  // namespace zavro::solve
