#pragma once
// Particle: one live particle of a ParticleSystem. Its position is measured
// from where the system stood when it was born (see ParticlePositionType);
// the deltas are per second and bring it to its finishing look at the end
// of its life.
#include "engine/base/Geometry.h"
#include "engine/ui/particles/ParticleConfig.h"

namespace stage {

struct Particle {
    Vec2 position;
    Vec2 origin;  // the system's place at birth, in the space of its position type
    ParticleColor color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float timeToLive = 0;

    // Gravity emitters.
    Vec2 velocity;
    float radialAccel = 0;
    float tangentialAccel = 0;

    // Radius emitters.
    float angle = 0;  // radians
    float angularSpeed = 0;  // radians a second
    float radius = 0, deltaRadius = 0;
};

}  // namespace stage
