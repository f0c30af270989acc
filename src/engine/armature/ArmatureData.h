#pragma once
// ArmatureData: one armature as an armature file describes it — its bones
// (pictures placed around the armature's origin) and its animations, each
// with a duration in seconds, looping, and per bone a track of key poses.
// Plain values; read by ArmatureFile, played by ArmatureAnimation.
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace stage {

// A duration for animations that no registered file defines.
inline constexpr float kDefaultMovementDuration = 1.0f;

struct BonePose {
    Vec2 position;
    float rotation = 0;  // degrees, clockwise positive
    float scaleX = 1;
    float scaleY = 1;
    unsigned char opacity = 255;
};

struct BoneData {
    std::string name;
    std::string picture;  // resolved against the asset root
    int zOrder = 0;
    BonePose pose;
};

struct BoneKey {
    float time = 0;  // seconds from the start of the animation
    BonePose pose;
};

struct BoneTrack {
    std::string bone;
    std::vector<BoneKey> keys;  // sorted by time

    // Linear between the keys around `time`, held before the first and after
    // the last; `rest` without keys.
    BonePose poseAt(float time, const BonePose& rest) const;
};

struct MovementData {
    std::string name;
    float duration = kDefaultMovementDuration;
    bool loop = false;
    std::vector<BoneTrack> tracks;
};

struct ArmatureData {
    std::string name;
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    const MovementData* findMovement(const std::string& movementName) const;
};

}  // namespace stage
