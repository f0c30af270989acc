/*
 * Builds a devil's armature and body and runs its animations, its vulnerability and the cycle of
 * phantoms and spiked devils. The cycle is a loop: playSpecialAnimationForLayer starts a half, the
 * end of its fade or spikes animation calls endHalfCycle, and that sets a timer which starts the
 * next half. phase_ tells which half comes next, and specialStatus_ stays true through both halves
 * and the pause between them. Once destroy() has run, destroyed_ keeps late callbacks from
 * restarting the loop.
 */
#include "physics/Box2dDevil.h"

#include <box2d/box2d.h>

#include "data/Box2dShapeManager.h"
#include "data/PhysicsUnits.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/random/RangeRand.h"

namespace zavro {

namespace {

// A phantom is solid while more opaque than this.
constexpr unsigned char kPhantomSolidOpacity = 50;
constexpr float kFadeSeconds = 2;
constexpr float kRandomDelaySeconds = 4;

// Plain, one-sided and speed-up devils share the default of 1000, as does an unknown kind.
int valueOf(int type) {
    switch (type) {
        case Box2dDevil::kPhantom: return 1500;
        case Box2dDevil::kArmoured:
        case Box2dDevil::kSpiked: return 2000;
        case Box2dDevil::kInk: return 3000;
        default: return 1000;
    }
}

}  // namespace

Box2dDevil* Box2dDevil::create(const DevilElement& element, b2World* world, const stage::Vec2& origin) {
    return stage::createAutoreleased<Box2dDevil>(element, world, origin);
}

bool Box2dDevil::init(const DevilElement& element, b2World* world, const stage::Vec2& origin) {
    if (!Box2dObject::init() || !world) return false;
    stage::Vec2 position = element.position(origin);
    setPosition(position);
    setAnchorPoint({0.5f, 0.5f});
    name_ = element.collideName;
    type_ = element.isYing;
    value_ = valueOf(type_);
    blood_ = element.blood;

    // Both armatures report to this one listener; onMovementEvent tells them apart by pointer.
    auto listener = [this](stage::Armature* armature, stage::MovementEventType type, const std::string& id) {
        onMovementEvent(armature, type, id);
    };
    armature_ = stage::Armature::create(name_);
    addChild(armature_);
    armature_->getAnimation()->setMovementEventListener(listener);
    // The spikes count as out from the first moment, before their animation ends, so the devil
    // starts invulnerable. The end of that animation sets the cycle going; a phantom instead waits
    // for a call to playSpecialAnimationForLayer.
    if (type_ == kSpiked) {
        specialArmature_ = stage::Armature::create("sting");
        addChild(specialArmature_);
        specialArmature_->getAnimation()->setMovementEventListener(listener);
        specialStatus_ = true;
        playTransformAnimation();
    }
    setBody(createStandingBody(world, position, Box2dShapeManager::sharedInstance()->getShape(name_)));
    return true;
}

bool Box2dDevil::hasShape() const { return getBody() && getBody()->GetFixtureList(); }

bool Box2dDevil::canBeHurt(bool bulletYin) const {
    switch (type_) {
        case kPlain:
        case kArmoured:
        case kInk:
        case kSpeedUp: return true;
        // Opacity is read live, so a fading phantom changes over in the middle of the fade: at 51
        // it can still be hurt, at 50 no longer.
        case kPhantom: return armature_->getOpacity() > kPhantomSolidOpacity;
        case kOneSided: return !bulletYin;
        case kSpiked: return !specialStatus_;
        default: return false;
    }
}

bool Box2dDevil::canHurtBullet() const {
    return type_ != kPhantom || armature_->getOpacity() > kPhantomSolidOpacity;
}

bool Box2dDevil::isMT() const {
    return name_ == "bear" || name_ == "corn" || name_ == "crab" || name_ == "whale";
}

void Box2dDevil::playAnimation() {
    armature_->getAnimation()->stop();
    // A figure with a hurt animation idles in it once it is down to its last hit point.
    armature_->getAnimation()->play(isMT() && blood_ == 1 ? "2" : "1", 0);
}

void Box2dDevil::playHurtAnimation() {
    if (!isMT()) return;
    armature_->getAnimation()->stop();
    armature_->getAnimation()->play("2", 0);
}

void Box2dDevil::playHurtAnimationWithDelay(float seconds) {
    if (seconds > 0) {
        scheduleOnce(&Box2dDevil::onHurtTimer, seconds);
    } else {
        playHurtAnimation();
    }
}

const char* Box2dDevil::getDeadAnimationId() const { return isMT() ? "3" : "2"; }

void Box2dDevil::playDeadAnimation() {
    // Cancels a delayed death still waiting, which would otherwise start the animation again.
    unschedule(&Box2dDevil::onDeadTimer);
    discardSpecialArmature();
    armature_->getAnimation()->stop();
    armature_->getAnimation()->play(getDeadAnimationId(), 0);
}

void Box2dDevil::playDeadAnimationWithDelay(float seconds, DeathCallback onDead) {
    // Stored before anything plays, since onMovementEvent looks it up when the death animation
    // completes.
    onDead_ = std::move(onDead);
    if (seconds > 0) {
        scheduleOnce(&Box2dDevil::onDeadTimer, seconds);
    } else {
        playDeadAnimation();
    }
}

void Box2dDevil::playSpecialAnimationForLayer(bool randomDelay) {
    if (destroyed_) return;
    // Other kinds have no cycle: the flag is set and nothing here clears it again.
    if (type_ != kPhantom && type_ != kSpiked) {
        specialStatus_ = true;
        return;
    }
    // The timer repeats, so it is stopped here to fire once per pause; the next endHalfCycle sets
    // it anew.
    unschedule(&Box2dDevil::onSpecialTimer);
    specialStatus_ = true;
    if (type_ == kSpiked) {
        playTransformAnimation();
    } else {
        playFadeAnimation(randomDelay);
    }
}

void Box2dDevil::playTransformAnimation() {
    if (!specialArmature_) return;
    specialArmature_->getAnimation()->stop();
    specialArmature_->getAnimation()->play(phase_ ? "2" : "1", 0);
}

void Box2dDevil::playFadeAnimation(bool randomDelay) {
    std::vector<stage::FiniteTimeAction*> steps;
    // The random wait keeps phantoms started together from fading in step. Later halves come
    // through playSpecialAnimation, which asks for no delay.
    if (randomDelay) steps.push_back(stage::DelayTime::create(static_cast<float>(kRandomDelaySeconds * stage::unitRand())));
    steps.push_back(stage::FadeTo::create(kFadeSeconds, phase_ ? 255 : 0));
    steps.push_back(stage::CallFunc::create([this] { endHalfCycle(); }));
    armature_->runAction(stage::Sequence::create(steps));
}

// Flips the phase and sets the next pause. For a spiked devil, spikes fully out turns phase_ true
// and waits 2 s; spikes back in turns it false, clears specialStatus_ and leaves 5 s in which it
// can be hurt. A phantom waits 2 s both times.
void Box2dDevil::endHalfCycle() {
    if (destroyed_) return;
    phase_ = !phase_;
    if (specialStatus_ && !phase_) specialStatus_ = false;
    unscheduleAllCallbacks();
    schedule(&Box2dDevil::onSpecialTimer, type_ == kSpiked && !specialStatus_ ? 5.0f : 2.0f);
}

void Box2dDevil::onMovementEvent(stage::Armature* armature, stage::MovementEventType type, const std::string& id) {
    if (armature == specialArmature_) {
        if (type == stage::MovementEventType::Complete) endHalfCycle();
        return;
    }
    // For figures with a hurt animation "2" is no death, so it counts as playing here and their
    // death is recognised by "3".
    if (id == "1" || (id == "2" && isMT())) {
        if (type == stage::MovementEventType::Start) playingAnimation_ = true;
        if (type == stage::MovementEventType::Complete) playingAnimation_ = false;
    } else if (id == getDeadAnimationId() && type == stage::MovementEventType::Complete && onDead_) {
        // Called through a copy, so the running function survives if the callback replaces
        // onDead_.
        DeathCallback onDead = onDead_;
        onDead(this);
    }
}

void Box2dDevil::discardSpecialArmature() {
    if (!specialArmature_) return;
    // The armature may be reporting an event right now: it lives to the end
    // of the frame.
    specialArmature_->retain();
    // Balances the retain above, but only when the autorelease pool is drained.
    specialArmature_->autorelease();
    specialArmature_->getAnimation()->stop();
    // The listener goes before the armature is detached, so no late event can reach endHalfCycle.
    specialArmature_->getAnimation()->setMovementEventListener({});
    specialArmature_->removeFromParent();
    specialArmature_ = nullptr;
}

// Stopping the actions freezes a phantom at its present opacity. The main armature's animation is
// left alone, so the death animation can still play afterwards.
void Box2dDevil::destroy() {
    Box2dObject::destroy();
    destroyed_ = true;
    unschedule(&Box2dDevil::onSpecialTimer);
    armature_->stopAllActions();
    if (specialArmature_) specialArmature_->getAnimation()->stop();
}

// Timers and the devil's own actions end with the scene, including a delayed hurt or death not yet
// played.
void Box2dDevil::onExit() {
    Box2dObject::onExit();
    unscheduleAllCallbacks();
    stopAllActions();
}

void Box2dDevil::onHurtTimer(float) {
    unschedule(&Box2dDevil::onHurtTimer);
    playHurtAnimation();
}

void Box2dDevil::onDeadTimer(float) { playDeadAnimation(); }

void Box2dDevil::onSpecialTimer(float) { playSpecialAnimation(); }

}  // namespace zavro
