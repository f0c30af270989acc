#include "engine/armature/ArmatureData.h"

namespace stage {

const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
    for (const MovementData& movement : movements) {
        if (movement.name == movementName) return &movement;
    }
    return nullptr;
}

}  // namespace stage
