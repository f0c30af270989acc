/*
 * Holds the simulator's help text and prints its complaints. Errors and warnings go through one
 * helper that adds the program's name and writes to stderr, which keeps them out of the JSON lines
 * on stdout. The two error functions also return the matching exit code, so a caller can end the
 * program with the call itself.
 */
#include "Usage.h"

#include <iostream>

namespace zavro::sim {

namespace {
const char kHelp[] =
    R"(Usage: zavro-sim --layout FILE [OPTION]...
  or:  zavro-sim --help | --version
Plays a level layout headless and prints everything the physics reports.

  --layout FILE     the level layout; decrypted when the name ends in ".en",
                    read as plain XML otherwise
  --assets DIR      the asset root (catalogues, pictures, armatures); default
                    $ZAVRO_ASSETS, else PREFIX/share/zavro of an installed
                    PREFIX/bin/zavro-sim, else the build's asset folder
  --level W-L       the level record the layout is started with (default 1-1)
  --dt SECONDS      the fixed frame time (default 1/60); as in a battle, the
                    physics steps at most 0.1 s a frame
  --frames N        the number of frames to run (default 600)
  --seed N          seeds both random sources (default 1)
  --items ID,...    the items bought for the play
  --input FILE      the commands to play (below)
  --no-cycles       the devils' special cycles are not started; otherwise they
                    start 2.1 s after the objects are created, as in a battle
  --snapshot FILE   draws the world at the end into a PNG picture
  --help            this text
  --version         the version

Each frame runs that frame's commands, then one engine frame: actions (block
routes, fades), per-frame updates (the controller's tick first), timers
(bullet lifetimes, bomb chains). Every created object joins the running
scene; blocks start moving at once; a dead devil plays its death animation
and is then handed back to the controller.

Input: one command per line, "#" starts a comment, blank lines are skipped.
FRAME counts from 0; commands of one frame run in file order.
  FRAME shoot KIND ANGLE_DEGREES X Y [yin]   fire a shot of kind 0..8 from
                    (X, Y) pixels, the angle anticlockwise from +x; "yin": from
                    the cannon's yin end
  FRAME explode     explode the most recently created live bullet
  FRAME dash        dash the most recently created live kind-5 bullet that
                    has not dashed yet
  FRAME pause       pause the physics
  FRAME resume      resume it
explode and dash do nothing when no bullet qualifies.

Output: one JSON object per line, in the order the physics reports, each
with "frame" and "event". Devils are d0, d1, ..., blocks b0, b1, ... and
bullets u0, u1, ... in creation order; a missing bullet is null. Positions
are pixels, velocities metres per second; they print as the shortest
decimal that reads back as the same 32-bit float. The last line, "end",
lists the ids still registered. Missing pictures, shapes and armatures are
reported on stderr as warnings after the run.

Exit status: 0 success, 1 bad input (unreadable layout, input or snapshot
file), 2 wrong command line or a bad input line (its number on stderr).
)";

void message(const std::string& text) { std::cerr << "zavro-sim: " << text << '\n'; }
}  // namespace

// The stream is the caller's choice: requested help is a result and main sends it to stdout,
// unlike the complaints below.
void printHelp(std::ostream& out) { out << kHelp; }

// Also serves for a bad line in the input script, which main reports with the file name and line
// number in front; the exit code is then 2 as well.
int usageError(const std::string& text) {
    message(text);
    std::cerr << "Try 'zavro-sim --help'.\n";
    return kExitUsage;
}

// Gives no hint at --help, since the command line was fine and a file was at fault.
int inputError(const std::string& text) {
    message(text);
    return kExitBadInput;
}

// The label comes after the program's name, as in "zavro-sim: warning: ...". Nothing is returned,
// so the run's exit code is not affected.
void warn(const std::string& text) { message("warning: " + text); }

}  // namespace zavro::sim
