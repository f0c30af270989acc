#pragma once
// ProgramRun: one run of the zavro program after its command line was
// read. It sets the run up (assets, store, seed, clock, the desktop host,
// sound, the event log), opens the window or runs headless, lets the script
// drive the frames and saves the last frame when asked. Returns the exit
// status: 0 done, 1 a failure of the run (named on `err`), 2 a usage error.
// A feed, if given, goes on writing the script once it runs out (a
// headless run then needs neither a script nor a frame count).
#include <ostream>

#include "program/Options.h"

namespace zavro {

class ScriptFeed;

int runProgram(const ProgramOptions& options, std::ostream& err, ScriptFeed* feed = nullptr);

}  // namespace zavro
