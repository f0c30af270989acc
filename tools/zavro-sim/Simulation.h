#pragma once
// One headless play: the layout is built by a fresh physics controller in
// a running scene, and the frames run with the fixed dt. Before each frame
// its commands run (as touches would, ahead of the frame); then the engine
// runs the frame: actions, per-frame updates (the controller's tick first,
// with dt capped at 0.1 s as in a battle), timers. The player's store is
// never touched: the play keeps its settings in memory.
#include <iosfwd>
#include <vector>

#include "InputScript.h"
#include "SimOptions.h"

namespace zavro::sim {

// The exit code; the events go to `out`, complaints and asset warnings to
// stderr.
int runSimulation(const SimOptions& options, const std::vector<Command>& commands, std::ostream& out);

}  // namespace zavro::sim
