#pragma once
// The headless demo: a scene whose nodes run actions and timers for a few
// virtual seconds, with every event written to `out` as it happens.
#include <ostream>

namespace zavro {

// Runs the demo for `seconds` of virtual time at 60 frames a second.
void runHeadlessDemo(std::ostream& out, double seconds = 3.0);

}  // namespace zavro
