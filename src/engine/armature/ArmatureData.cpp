/*
 * Works out the pose of a bone at a given time by mixing the two key poses around it, and finds
 * movements by name.
 */
#include "engine/armature/ArmatureData.h"

#include <cmath>

namespace stage {

namespace {

float mix(float a, float b, float t) { return a + (b - a) * t; }

BonePose mix(const BonePose& a, const BonePose& b, float t) {
    BonePose pose;
    pose.position = {mix(a.position.x, b.position.x, t), mix(a.position.y, b.position.y, t)};
    // Rotation is mixed as a plain number without wrapping at 360, so keys of 0 and 720 degrees
    // make two full turns.
    pose.rotation = mix(a.rotation, b.rotation, t);
    pose.scaleX = mix(a.scaleX, b.scaleX, t);
    pose.scaleY = mix(a.scaleY, b.scaleY, t);
    pose.opacity = static_cast<unsigned char>(std::lround(mix(a.opacity, b.opacity, t)));
    return pose;
}

}  // namespace

BonePose BoneTrack::poseAt(float time, const BonePose& rest) const {
    if (keys.empty()) return rest;
    if (time <= keys.front().time) return keys.front().pose;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const BoneKey& next = keys[i];
        if (time >= next.time) continue;
        const BoneKey& previous = keys[i - 1];
        // The keys passed over so far are not later than time and next is, so the divisor is
        // positive even when keys share a time. For keys at 1 and 3, time 1.5 gives 0.5 / 2 =
        // 0.25.
        return mix(previous.pose, next.pose, (time - previous.time) / (next.time - previous.time));
    }
    return keys.back().pose;
}

const MovementData* ArmatureData::findMovement(const std::string& movementName) const {
    for (const MovementData& movement : movements) {
        if (movement.name == movementName) return &movement;
    }
    return nullptr;
}

}  // namespace stage
