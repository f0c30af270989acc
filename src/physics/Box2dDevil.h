#pragma once
// Box2dDevil: a target of the level, built from a "collide" layout element:
// an armature named after its figure over a still kinematic body whose
// shape is the figure's entry in the shape catalogue. A figure the
// catalogue lacks gets a body without a fixture: nothing touches it, and
// hasShape() tells so.
//
// The kind decides how the devil can be hurt and what it is worth (see
// canBeHurt). Kinds 1 and 4 run a special cycle once started: a phantom
// (kind 1) fades out over 2 s, stays out 2 s, fades in over 2 s and stays
// 2 s; a spiked devil (kind 4, which starts with its spikes coming out)
// keeps its spikes out 2 s and then stays vulnerable 5 s. The cycle ends
// when the devil is destroyed (leaves the physics registry) or leaves the
// scene.
//
// Animations: figures "bear", "corn", "crab" and "whale" (isMT) play "1"
// idle, "2" hurt, "3" death; every other figure "1" idle and "2" death.
// The spikes armature "sting" plays "1" out and "2" back.
#include <functional>
#include <string>

#include "data/LevelLayout.h"
#include "physics/Box2dObject.h"

class b2World;

namespace stage {
class Armature;
enum class MovementEventType;
}  // namespace stage

namespace zavro {

class Box2dDevil : public Box2dObject {
public:
    using DeathCallback = std::function<void(Box2dDevil*)>;
    enum Kind { kPlain = 0, kPhantom = 1, kArmoured = 2, kOneSided = 3, kSpiked = 4, kInk = 5, kSpeedUp = 6 };

    // origin: the design area's origin on screen, which offsets the element.
    static Box2dDevil* create(const DevilElement& element, b2World* world, const stage::Vec2& origin);
    using Box2dObject::init;
    bool init(const DevilElement& element, b2World* world, const stage::Vec2& origin);

    int getType() const { return type_; }
    int getBlood() const { return blood_; }
    int getValue() const { return value_; }
    const std::string& getName() const { return name_; }
    bool isPlayingAnimation() const { return playingAnimation_; }
    bool isSpecialStatus() const { return specialStatus_; }
    // False when the shape catalogue has no shape for the figure.
    bool hasShape() const;
    stage::Armature* getArmature() const { return armature_; }

    // Kinds 0, 2, 5, 6 always; kind 1 while its opacity is above 50; kind 3
    // only by bullets fired from the non-yin end; kind 4 while its spikes
    // are in. Other kinds never.
    bool canBeHurt(bool bulletYin) const;
    // Kind 1 only while its opacity is above 50; every other kind always.
    bool canHurtBullet() const;
    // Every kind but 6.
    bool canAddEnergy() const { return type_ != kSpeedUp; }
    bool isMT() const;

    void hurt() { --blood_; }

    void playAnimation();
    void playHurtAnimation();
    void playHurtAnimationWithDelay(float seconds);
    const char* getDeadAnimationId() const;
    void playDeadAnimation();
    // onDead gets the devil when the death animation has finished.
    void playDeadAnimationWithDelay(float seconds, DeathCallback onDead);

    void playSpecialAnimationForLayer(bool randomDelay);
    void playSpecialAnimation() { playSpecialAnimationForLayer(false); }

    int getObjectType() const override { return 1; }
    void destroy() override;
    void onExit() override;

private:
    void onMovementEvent(stage::Armature* armature, stage::MovementEventType type, const std::string& id);
    void playTransformAnimation();
    void playFadeAnimation(bool randomDelay);
    void endHalfCycle();
    void discardSpecialArmature();
    void onHurtTimer(float);
    void onDeadTimer(float);
    void onSpecialTimer(float);

    int type_ = 0;
    int blood_ = 1;
    int value_ = 500;
    std::string name_;
    stage::Armature* armature_ = nullptr;         // a child
    stage::Armature* specialArmature_ = nullptr;  // a child while it exists
    bool playingAnimation_ = false;
    bool specialStatus_ = false;
    bool phase_ = false;
    bool destroyed_ = false;
    DeathCallback onDead_;
};

}  // namespace zavro
