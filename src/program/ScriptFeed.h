#pragma once
// ScriptFeed: a driver that writes a run's script while the run goes on,
// deciding each next step from what the game shows (a solver playing a
// level). Whenever the commands run out, the run asks for more before the
// frame; none ends the run as the end of a script does. The commands run
// exactly as the same lines of a script file would, so what a feed did can
// be written down and replayed.
#include <vector>

#include "engine/driver/Script.h"

namespace zavro {

class ScriptFeed {
public:
    virtual ~ScriptFeed() = default;
    virtual std::vector<stage::Command> more() = 0;
};

}  // namespace zavro
