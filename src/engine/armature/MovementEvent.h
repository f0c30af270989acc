#pragma once
// Movement events: what an armature's animation player tells its listener.
// Start when a played movement begins, Complete when a once-played movement
// ends, LoopComplete each time a looped movement wraps round.
#include <functional>
#include <string>

namespace stage {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

using MovementEventListener =
    std::function<void(Armature* armature, MovementEventType type, const std::string& movementID)>;

}  // namespace stage
