/*
 * Simulates and draws the particles of one config. update() first ages and moves the living, then
 * emits new ones from the time saved up, and last may stop or remove the system. draw() leaves the
 * particles as they are and loads the texture when first needed. A particle's place is an offset
 * from the origin stored at its birth, so currentOrigin() and originSpaceToWorld() must agree, for
 * each position type, on the space that origin is in.
 */
#include "engine/ui/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/files/FileUtils.h"
#include "engine/random/Random.h"
#include "engine/scene/Renderer.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/particles/PlistDictionary.h"

namespace stage {

namespace {

// Frame times add up with rounding; this close to a deadline is at it.
constexpr double kTimeMargin = 1e-6;

// A NaN fails the comparison and comes out as 0, so it never reaches the integer conversion in
// channel().
float unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

ParticleColor clampedColor(const ParticleColor& c) { return {unit(c.r), unit(c.g), unit(c.b), unit(c.a)}; }

ParticleColor perSecond(const ParticleColor& from, const ParticleColor& to, float life) {
    // A particle without life gets no colour change instead of a division by zero.
    if (life <= 0) return {};
    return {(to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life, (to.a - from.a) / life};
}

// Scales the tint or opacity by the particle's own channel: 0.5 with a tint of 200 gives 100.
unsigned char channel(float value, unsigned char scale) {
    return static_cast<unsigned char>(std::lround(unit(value) * scale));
}

// The texture named by a plist: beside the plist if it is there.
std::string textureBeside(const std::string& plistFile, const std::string& texture) {
    // For "fx/smoke.plist" and "dot.png" this tries "fx/dot.png" first and falls back to plain
    // "dot.png". A plist path without a slash leaves the name as it is.
    std::size_t slash = plistFile.rfind('/');
    if (texture.empty() || slash == std::string::npos) return texture;
    std::string beside = plistFile.substr(0, slash + 1) + texture;
    return FileUtils::isFileExist(beside) ? beside : texture;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::create(const ParticleConfig& config) {
    return createAutoreleased<ParticleSystem>(config);
}

bool ParticleSystem::init(const std::string& plistFile) {
    ParticleConfig config = ParticleConfig::fromPlist(PlistDictionary::parse(FileUtils::getString(plistFile)));
    config.textureFileName = textureBeside(plistFile, config.textureFileName);
    return init(config);
}

bool ParticleSystem::init(const ParticleConfig& config) {
    config_ = config;
    // fromPlist() has done this already, but a config built in code arrives here directly.
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesLimit);
    setPosition(config_.sourcePosition);
    setTextureFile(config_.textureFileName);
    randomState_ = Random::arc4random();
    // Worked out after the clamp, so the rate fits the number allowed: 50000 particles with a life
    // of 2 seconds give 5000 a second, not 25000.
    emissionRate_ = config_.emissionRate();
    active_ = canEmit();
    scheduleUpdate();
    return Node::init();
}

// Only forgets the old texture; the next draw() with live particles loads the new one.
void ParticleSystem::setTextureFile(const std::string& file) {
    textureFile_ = file;
    texture_.reset();
    textureLoaded_ = false;
}

// Ends emission only; particles already alive play out their lives in update().
void ParticleSystem::stopSystem() { active_ = false; }

// Drops the living particles and starts the duration anew. The random state runs on, so the next
// run does not repeat the last one.
void ParticleSystem::resetSystem() {
    particles_.clear();
    elapsed_ = 0;
    emitCounter_ = 0;
    active_ = canEmit();
}

// --- random values ---------------------------------------------------------

float ParticleSystem::random11() {
    // SplitMix64, as the engine's own stream; the top 24 bits make the float.
    std::uint64_t z = (randomState_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    // The shift leaves 0 to 16777215; divided by 8388608 and less 1 this gives -1 up to just below
    // 1. A float holds 24-bit whole numbers exactly, so no rounding can lift the result to 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1 << 23) - 1;
}

// Each channel varies by itself, so the hue can shift as well as the brightness, and the result is
// brought back into 0..1.
ParticleColor ParticleSystem::vary(const ParticleColor& value, const ParticleColor& variance) {
    float r = vary(value.r, variance.r);
    float g = vary(value.g, variance.g);
    float b = vary(value.b, variance.b);
    float a = vary(value.a, variance.a);
    return clampedColor({r, g, b, a});
}

// --- simulation --------------------------------------------------------------

Vec2 ParticleSystem::currentOrigin() const {
    // Free stores the world position, so particles stay behind when the system moves. Relative
    // stores the position within the parent, so they follow the parent but not the system. Grouped
    // stores zero, so they move with the system.
    switch (positionType_) {
        case ParticlePositionType::Free: return convertToWorldSpace({0, 0});
        case ParticlePositionType::Relative: return getPosition();
        case ParticlePositionType::Grouped: break;
    }
    return {};
}

AffineTransform ParticleSystem::originSpaceToWorld() const {
    // The counterpart of currentOrigin(): a Free origin is in world space already, a Relative one
    // still needs the parent's transform and a Grouped one the system's own.
    switch (positionType_) {
        case ParticlePositionType::Free: break;
        case ParticlePositionType::Relative: return getParent() ? getParent()->nodeToWorldTransform() : AffineTransform{};
        case ParticlePositionType::Grouped: return nodeToWorldTransform();
    }
    return {};
}

void ParticleSystem::update(float dt) {
    dt = std::max(dt, 0.0f);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Fills the gap with the last particle, which avoids shifting the rest but changes
            // their order. The index stays put, because the particle moved in has not been aged
            // yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        advance(p, dt);
        ++i;
    }

    if (active_) {
        double interval = 1.0 / emissionRate_;
        std::size_t most = static_cast<std::size_t>(config_.maxParticles);
        emitCounter_ += dt;
        // At 50 particles a second the interval is 0.02, so a frame of 0.05 emits two and carries
        // 0.01 over. They come after the loop above and so are not aged or moved until the next
        // update.
        while (particles_.size() < most && emitCounter_ + kTimeMargin >= interval) {
            emit();
            emitCounter_ -= interval;
        }
        // A full system does not save up particles for later.
        if (particles_.size() >= most) emitCounter_ = std::min(emitCounter_, interval);
        elapsed_ += dt;
        // Checked after emitting, so even a duration of 0 gets one update in which particles may
        // appear.
        if (config_.duration >= 0 && elapsed_ + kTimeMargin >= config_.duration) stopSystem();
    }

    // Waits for the last particle to die, so a stopped system does not vanish in mid-effect.
    if (autoRemoveOnFinish_ && !active_ && particles_.empty() && getParent()) {
        removeFromParent();  // may delete this system: nothing may follow
    }
}

void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    p.timeToLive = std::max(vary(c.life, c.lifeVar), 0.0f);
    p.origin = currentOrigin();
    p.color = vary(c.startColor, c.startColorVar);
    p.deltaColor = perSecond(p.color, vary(c.endColor, c.endColorVar), p.timeToLive);
    p.size = std::max(vary(c.startSize, c.startSizeVar), 0.0f);
    // "Same as start" means this particle's own varied size: one born at 23 from a start size of
    // 20 stays at 23.
    float endSize = c.endSize == kParticleSameAsStart ? p.size : std::max(vary(c.endSize, c.endSizeVar), 0.0f);
    // Keeps the divisions below finite for a particle with no life, which the next update removes.
    float life = std::max(p.timeToLive, 1e-6f);
    p.deltaSize = (endSize - p.size) / life;
    p.rotation = vary(c.startSpin, c.startSpinVar);
    p.deltaRotation = (vary(c.endSpin, c.endSpinVar) - p.rotation) / life;

    float angle = vary(c.angle, c.angleVar) * kDegreesToRadians;
    if (c.emitterType == EmitterType::Gravity) {
        // Only the spread is added, as init() has already moved the node to sourcePosition.
        p.position = {c.sourcePositionVar.x * random11(), c.sourcePositionVar.y * random11()};
        float speed = vary(c.speed, c.speedVar);
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = vary(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = vary(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        p.angle = angle;
        p.radius = vary(c.startRadius, c.startRadiusVar);
        float endRadius = c.endRadius == kParticleSameAsStart ? p.radius : vary(c.endRadius, c.endRadiusVar);
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angularSpeed = vary(c.rotatePerSecond, c.rotatePerSecondVar) * kDegreesToRadians;
        p.position = Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, float dt) const {
    if (config_.emitterType == EmitterType::Gravity) {
        float distance = p.position.length();
        // A particle exactly at its origin has no outward direction, so for that step only gravity
        // acts on it.
        Vec2 radial = distance > 0 ? p.position * (1 / distance) : Vec2{};
        // The outward direction turned a quarter counter-clockwise: (1, 0) gives (0, 1).
        Vec2 tangential{-radial.y, radial.x};
        Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // The velocity changes first and the position then uses the new one; swapping the two
        // steps would alter the paths.
        p.velocity = p.velocity + accel * dt;
        p.position = p.position + p.velocity * dt;
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius += p.deltaRadius * dt;
        // Computed afresh from angle and radius each time, so rounding in the position does not
        // build up.
        p.position = Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
    }
    // The channels may stray slightly outside 0..1 here; channel() clamps them when drawing.
    p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
               p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
    p.size = std::max(p.size + p.deltaSize * dt, 0.0f);
    p.rotation += p.deltaRotation * dt;
}

// --- drawing -----------------------------------------------------------------

void ParticleSystem::draw(Renderer& renderer) {
    if (particles_.empty()) return;
    if (!textureLoaded_) {
        if (!textureFile_.empty()) texture_ = PictureCache::getInstance().pixels(textureFile_);
        // Set even when no texture came back, so a failed load is not tried again each frame;
        // setTextureFile() clears it.
        textureLoaded_ = true;
    }
    if (!texture_) return;
    AffineTransform space = originSpaceToWorld();
    const Color3B& tint = getDisplayedColor();
    unsigned char opacity = getDisplayedOpacity();
    BlendMode blend = config_.isAdditive() ? BlendMode::Additive : BlendMode::Normal;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        float radians = p.rotation * kDegreesToRadians;
        float c = std::cos(radians);
        float s = std::sin(radians);
        Vec2 at = p.origin + p.position;
        AffineTransform place{c, -s, s, c, at.x, at.y};
        AffineTransform centred{1, 0, 0, 1, -p.size / 2, -p.size / 2};
        Color4B color{channel(p.color.r, tint.r), channel(p.color.g, tint.g), channel(p.color.b, tint.b),
                      channel(p.color.a, opacity)};
        // The transforms apply from right to left: a particle of size 32 is shifted by -16 both
        // ways so that it turns about its centre, then rotated and moved to its place, then taken
        // into world space.
        renderer.drawImage(texture_, {}, space * place * centred, {p.size, p.size}, color, blend);
    }
}

}  // namespace stage
