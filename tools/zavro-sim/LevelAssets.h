#pragma once
// The level's assets as the simulator sees them: the devil animation files
// it registers before the play, as the loading screen does for a level
// (each figure's file, and the spikes when a kind-4 devil is there), and
// what was missing afterwards, for the warnings on stderr.
#include <string>
#include <vector>

#include "data/LevelLayout.h"

namespace zavro::sim {

void registerDevilArmatures(const std::vector<LayoutObject>& objects);

// Sorted by kind of problem, then by name.
std::vector<std::string> missingAssets(const std::vector<LayoutObject>& objects);

}  // namespace zavro::sim
