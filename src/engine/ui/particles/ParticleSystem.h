#pragma once
// ParticleSystem: a node that emits particles as its ParticleConfig says,
// usually read from a particle designer's plist file. While active it emits
// its emission rate of particles a second (the configuration's unless set),
// never more than maxParticles alive at once; after `duration` seconds
// (never, for a negative duration) it stops emitting and its particles live
// out their lives. Each frame first ages and moves the living particles,
// then emits. A finished system (stopped, no particle left) removes itself
// from its parent when asked to.
//
// Gravity emitters shoot particles from the source at the emission angle
// and speed; gravity, radial acceleration (away from the source) and
// tangential acceleration (counter-clockwise around it) bend their paths.
// Radius emitters turn particles around the source at rotatePerSecond
// degrees a second while their radius goes from the start to the end value.
//
// Where particles live: Free, they keep their place in the world when the
// system moves (trails); Relative, they keep their place in the system's
// parent; Grouped, they move with the system. The file's source position
// becomes the node's position; its variance spreads the particles of
// gravity emitters around it. A configuration that cannot emit (no
// particles or no life) makes a system that is finished from the start.
//
// Each particle is drawn as the texture over a square of its size, centred,
// turned by its spin and tinted by its colour and the node's displayed
// colour and opacity, blended additively when the destination factor is
// GL_ONE. The texture is the file's textureFileName (beside the plist when
// such a file exists there, else from the asset root) or the one set
// instead; a missing texture draws nothing.
//
// Unreadable, absent or garbage files give a system that emits nothing.
// Random values come from the system's own stream, seeded once from
// Random::arc4random() at creation: seeding the engine's random makes
// systems repeat exactly, and no frame rate shifts the game's own draws.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/ui/particles/Particle.h"
#include "engine/ui/particles/ParticleConfig.h"

namespace stage {

struct PicturePixels;

enum class ParticlePositionType { Free, Relative, Grouped };

class ParticleSystem : public Node {
public:
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* create(const ParticleConfig& config);
    bool init() override { return init(ParticleConfig{}); }
    bool init(const std::string& plistFile);
    bool init(const ParticleConfig& config);

    const ParticleConfig& getConfig() const { return config_; }
    const std::vector<Particle>& getParticles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }
    // Particles a second; the configuration's rate unless set.
    float getEmissionRate() const { return emissionRate_; }
    void setEmissionRate(float rate) { emissionRate_ = rate > 0 ? rate : 0; }

    const std::string& getTextureFile() const { return textureFile_; }
    void setTextureFile(const std::string& file);

    ParticlePositionType getPositionType() const { return positionType_; }
    void setPositionType(ParticlePositionType type) { positionType_ = type; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }

    bool isActive() const { return active_; }
    // Stops emitting; the living particles live on.
    void stopSystem();
    // Starts over: no particle, emitting, the duration counted anew.
    void resetSystem();

    void update(float dt) override;
    void draw(Renderer& renderer) override;

private:
    float random11();
    float vary(float value, float variance) { return value + variance * random11(); }
    ParticleColor vary(const ParticleColor& value, const ParticleColor& variance);
    Vec2 currentOrigin() const;
    AffineTransform originSpaceToWorld() const;
    bool canEmit() const { return emissionRate_ > 0 && config_.maxParticles > 0; }
    void emit();
    void advance(Particle& p, float dt) const;

    ParticleConfig config_;
    std::vector<Particle> particles_;
    ParticlePositionType positionType_ = ParticlePositionType::Free;
    bool autoRemoveOnFinish_ = false;
    float emissionRate_ = 0;
    bool active_ = true;
    double elapsed_ = 0;
    double emitCounter_ = 0;
    std::uint64_t randomState_ = 0;

    std::string textureFile_;
    std::shared_ptr<const PicturePixels> texture_;
    bool textureLoaded_ = false;
};

}  // namespace stage
