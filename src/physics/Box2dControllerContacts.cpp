// The contact bookkeeping of Box2dController. Box2D reports a contact's
// begin and its first pre-solve back to back: the begin decides the
// contact and notes what the bullet touched, the first pre-solve resolves
// it, and every later pre-solve of the same touch disables it, so a bullet
// is pushed at most once by one touch.
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dControllerObserver.h"
#include "physics/Box2dDevil.h"

namespace zavro {

namespace {

// Dashed kind-5 bullets start spinning again when they touch anything.
constexpr float kDashedSpin = 3.0f;

// What touching an object does to a bullet.
struct Decision {
    bool noted = false;  // goes into the bullet's contact info
    bool solid = false;  // the bullet bounces
};

Decision decide(const Box2dBullet& bullet, const Box2dObject& object) {
    if (bullet.getType() == kBulletYinshen) return {};
    if (auto* devil = dynamic_cast<const Box2dDevil*>(&object)) {
        if (devil->getType() == Box2dDevil::kPhantom && !devil->canBeHurt(bullet.isYin())) return {};
        return {true, bullet.getType() != kBulletNainiu};
    }
    if (auto* block = dynamic_cast<const Box2dBlock*>(&object)) {
        int kind = block->getType();
        return {true, kind >= Box2dBlock::kWall && kind <= Box2dBlock::kBomb};
    }
    return {true, false};
}

}  // namespace

Box2dBullet* Box2dController::bulletOf(const b2Fixture* fixture) const {
    return dynamic_cast<Box2dBullet*>(objectManager_->getBodyReferredObject(fixture->GetBody()));
}

bool Box2dController::passesUnnoticed(const b2Fixture* bullet, const b2Fixture* other) const {
    if (!bullet->GetBody()->IsBullet() || other->GetType() == b2Shape::e_edge) return false;
    const Box2dBullet* found = bulletOf(bullet);
    return found && found->getType() == kBulletYinshen;
}

// Such a pair would only make a contact that is noted nowhere and disabled
// again at every step while the bodies overlap: Box2D is spared it.
bool Box2dController::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (!b2ContactFilter::ShouldCollide(a, b)) return false;
    if (!objectManager_) return true;
    return !passesUnnoticed(a, b) && !passesUnnoticed(b, a);
}

void Box2dController::record(b2Contact* contact, kContactStatus status) {
    if (status == kContactDisabled) contact->SetEnabled(false);
    contactStatus_[contact] = status;
}

void Box2dController::BeginContact(b2Contact* contact) {
    if (contactStatus_.count(contact)) return;
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    if (!objectManager_ || !a->GetShape() || !b->GetShape() || !a->GetBody() || !b->GetBody()) {
        record(contact, kContactDisabled);
        return;
    }
    Box2dBullet* bullet = bulletOf(a);
    b2Fixture* other = b;
    if (!bullet) {
        bullet = bulletOf(b);
        other = a;
    }
    if (!bullet) {
        record(contact, kContactDisabled);
        return;
    }
    if (bullet->getType() == kBulletGuiji && bullet->getStatus() == kBulletStatusDashed) {
        bullet->getBody()->SetAngularVelocity(kDashedSpin);
    }
    if (other->GetType() == b2Shape::e_edge) {
        if (observer_) observer_->onHitWall(bullet->getPositionInBox2dWorld());
        record(contact, kContactEnabled);
        return;
    }

    Box2dObject* object = objectManager_->getBodyReferredObject(other->GetBody());
    if (!object && bullet->getType() != kBulletYinshen) {
        record(contact, kContactDisabled);
        return;
    }
    Decision decision = object ? decide(*bullet, *object) : Decision{};
    if (isQueued(other->GetBody())) {
        record(contact, kContactDisabled);
        return;
    }
    if (decision.noted) contactInfo_[bullet].insert(object);
    record(contact, decision.solid ? kContactEnabled : kContactDisabled);
}

bool Box2dController::checkContact(b2Contact* contact) {
    auto found = contactStatus_.find(contact);
    if (found == contactStatus_.end()) {
        contact->SetEnabled(false);
        return false;
    }
    if (found->second == kContactDisabled) contact->SetEnabled(false);
    return true;
}

void Box2dController::PreSolve(b2Contact* contact, const b2Manifold*) {
    if (!checkContact(contact)) return;
    contactStatus_.erase(contact);
    handleAllContactObjects();
}

void Box2dController::PostSolve(b2Contact* contact, const b2ContactImpulse*) { checkContact(contact); }

void Box2dController::EndContact(b2Contact* contact) {
    checkContact(contact);
    contactStatus_.erase(contact);
    handleAllContactObjects();
}

}  // namespace zavro
