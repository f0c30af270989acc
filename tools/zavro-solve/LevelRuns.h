#pragma once
// LevelRuns: several levels searched at once, each in a process of its own
// that sends its progress and then its result as JSON lines. At most
// `jobs` game processes play at once: as many levels as that run together
// (no more than there are levels) and each gets its share of the jobs as
// tokens of its own, so that ending a search, which kills its processes
// whatever they hold, takes nothing from another. A terminal on standard
// error shows a progress bar per running level.
#include <utility>
#include <vector>

#include "LevelSearch.h"

namespace zavro::solve {

std::vector<LevelResult> runLevels(const std::vector<std::pair<int, int>>& levels, const SearchSettings& settings,
                                   int jobs);

}  // namespace zavro::solve
