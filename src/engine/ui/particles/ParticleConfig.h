#pragma once
// ParticleConfig: what a particle system emits, with the keys of the
// particle designers' plist files. Every value has a variance: a particle
// takes value + variance * r with r uniform in [-1, 1]. Angles are degrees,
// counter-clockwise from the +x axis for the emission angle; spin is
// clockwise like a node's rotation. Colours are 0..1 per channel.
//
// fromPlist() reads the keys below; an absent or unreadable key keeps its
// default, and values are sanitised so that any file gives a system that
// runs: maxParticles within 0..kMaxParticlesLimit, life and sizes not
// negative. A file with no particles (or no life) emits nothing.
//   emitterType (0 gravity, 1 radius), maxParticles, duration (-1 for ever),
//   particleLifespan, angle, speed, gravityx, gravityy, radialAcceleration,
//   tangentialAcceleration, startParticleSize, finishParticleSize (-1: the
//   start size), startColor{Red,Green,Blue,Alpha}, finishColor..., the
//   colour variances startColorVariance{Red,...} and finishColorVariance...,
//   rotationStart, rotationEnd, sourcePositionx, sourcePositiony,
//   sourcePositionVariancex, sourcePositionVariancey, blendFuncSource,
//   blendFuncDestination (GL enums), textureFileName; for radius emitters
//   maxRadius (start), minRadius (end, -1: the start radius),
//   rotatePerSecond. Variances: particleLifespanVariance, angleVariance,
//   speedVariance, radialAccelVariance, tangentialAccelVariance,
//   startParticleSizeVariance, finishParticleSizeVariance,
//   rotationStartVariance, rotationEndVariance, maxRadiusVariance,
//   minRadiusVariance, rotatePerSecondVariance.
#include <string>

#include "engine/base/Geometry.h"

namespace stage {

class PlistDictionary;

enum class EmitterType { Gravity, Radius };

inline constexpr int kMaxParticlesLimit = 10000;
// A finishing size or end radius of this value means "as at the start".
inline constexpr float kParticleSameAsStart = -1;

// GL blend factors as the files give them.
inline constexpr int kBlendOne = 1;
inline constexpr int kBlendSrcAlpha = 770;
inline constexpr int kBlendOneMinusSrcAlpha = 771;

struct ParticleColor {
    float r = 0, g = 0, b = 0, a = 0;
};

struct ParticleConfig {
    EmitterType emitterType = EmitterType::Gravity;
    int maxParticles = 0;
    float duration = -1;  // seconds; negative: for ever
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float startSize = 0, startSizeVar = 0;
    float endSize = kParticleSameAsStart, endSizeVar = 0;
    ParticleColor startColor{1, 1, 1, 1}, startColorVar;
    ParticleColor endColor{1, 1, 1, 1}, endColorVar;
    float startSpin = 0, startSpinVar = 0;
    float endSpin = 0, endSpinVar = 0;
    Vec2 sourcePosition, sourcePositionVar;
    int blendSource = kBlendSrcAlpha;
    int blendDestination = kBlendOneMinusSrcAlpha;
    std::string textureFileName;

    // Gravity emitters.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius emitters.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = kParticleSameAsStart, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    static ParticleConfig fromPlist(const PlistDictionary& plist);

    // Particles a second: as many as fit, each living its mean life.
    float emissionRate() const { return life > 0 ? static_cast<float>(maxParticles) / life : 0; }
    // Adding onto what is below: the destination factor is one.
    bool isAdditive() const { return blendDestination == kBlendOne; }
};

}  // namespace stage
