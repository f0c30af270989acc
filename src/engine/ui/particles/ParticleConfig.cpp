/*
 * Fills a ParticleConfig from a parsed plist, starting from the struct's own defaults and
 * overwriting them with what the dictionary holds. Reader looks up the numbers, supplies the
 * fallback and limits their magnitude. The sign rules for life and sizes come last, once the
 * values have been read.
 */
#include "engine/ui/particles/ParticleConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/particles/PlistDictionary.h"

namespace stage {

namespace {

// Values beyond this are garbage; keeping them out keeps the arithmetic finite.
constexpr double kLargestValue = 1e6;

// Keeps only a reference, so the dictionary must outlive it; here both last for the whole of
// fromPlist().
class Reader {
public:
    explicit Reader(const PlistDictionary& plist) : plist_(plist) {}

    float get(const char* key, float fallback) const {
        double v = plist_.number(key, fallback);
        // Clamps as a double before narrowing, so 1e300 becomes 1e6 instead of overflowing a
        // float.
        return static_cast<float>(std::clamp(v, -kLargestValue, kLargestValue));
    }
    // The value passed in serves as its own fallback, which is how an absent key keeps the
    // default.
    void read(const char* key, float& value, const char* varianceKey, float& variance) const {
        value = get(key, value);
        variance = get(varianceKey, variance);
    }
    // Joins prefix and channel, so "startColor" reads "startColorRed" and so on. The four lookups
    // finish before color is assigned, so the fallbacks are still the old channels.
    void read(const char* prefix, ParticleColor& color) const {
        std::string p = prefix;
        color = {get((p + "Red").c_str(), color.r), get((p + "Green").c_str(), color.g),
                 get((p + "Blue").c_str(), color.b), get((p + "Alpha").c_str(), color.a)};
    }

private:
    const PlistDictionary& plist_;
};

float notNegative(float v) { return std::max(v, 0.0f); }

// -1 is a value of its own; anything else below zero is no size at all.
float sizeOrSame(float v) { return v == kParticleSameAsStart ? v : notNegative(v); }

}  // namespace

ParticleConfig ParticleConfig::fromPlist(const PlistDictionary& plist) {
    ParticleConfig c;
    Reader in(plist);
    // Only an exact 1 selects the radius emitter; other numbers, such as 2, give gravity.
    c.emitterType = in.get("emitterType", 0) == 1 ? EmitterType::Radius : EmitterType::Gravity;
    // Clamped first, then cut to a whole number: -5 gives 0, 50.9 gives 50 and 20000 gives 10000.
    c.maxParticles = static_cast<int>(std::clamp(in.get("maxParticles", 0), 0.0f, float(kMaxParticlesLimit)));
    c.duration = in.get("duration", c.duration);
    in.read("particleLifespan", c.life, "particleLifespanVariance", c.lifeVar);
    in.read("angle", c.angle, "angleVariance", c.angleVar);
    in.read("startParticleSize", c.startSize, "startParticleSizeVariance", c.startSizeVar);
    in.read("finishParticleSize", c.endSize, "finishParticleSizeVariance", c.endSizeVar);
    in.read("startColor", c.startColor);
    in.read("startColorVariance", c.startColorVar);
    in.read("finishColor", c.endColor);
    in.read("finishColorVariance", c.endColorVar);
    in.read("rotationStart", c.startSpin, "rotationStartVariance", c.startSpinVar);
    in.read("rotationEnd", c.endSpin, "rotationEndVariance", c.endSpinVar);
    c.sourcePosition = {in.get("sourcePositionx", 0), in.get("sourcePositiony", 0)};
    c.sourcePositionVar = {in.get("sourcePositionVariancex", 0), in.get("sourcePositionVariancey", 0)};
    // Passing through float loses nothing for factors of this size, such as 771.
    c.blendSource = static_cast<int>(in.get("blendFuncSource", float(c.blendSource)));
    c.blendDestination = static_cast<int>(in.get("blendFuncDestination", float(c.blendDestination)));
    c.textureFileName = plist.text("textureFileName");

    c.gravity = {in.get("gravityx", 0), in.get("gravityy", 0)};
    in.read("speed", c.speed, "speedVariance", c.speedVar);
    // The variance keys here say Accel where the value keys say Acceleration. Each key is looked
    // up by itself, so a misspelt one would silently leave the default.
    in.read("radialAcceleration", c.radialAccel, "radialAccelVariance", c.radialAccelVar);
    in.read("tangentialAcceleration", c.tangentialAccel, "tangentialAccelVariance", c.tangentialAccelVar);

    in.read("maxRadius", c.startRadius, "maxRadiusVariance", c.startRadiusVar);
    in.read("minRadius", c.endRadius, "minRadiusVariance", c.endRadiusVar);
    in.read("rotatePerSecond", c.rotatePerSecond, "rotatePerSecondVariance", c.rotatePerSecondVar);

    c.life = notNegative(c.life);
    c.startSize = notNegative(c.startSize);
    // -1 passes unchanged and means the start size, while -3 becomes 0.
    c.endSize = sizeOrSame(c.endSize);
    return c;
}

}  // namespace stage
