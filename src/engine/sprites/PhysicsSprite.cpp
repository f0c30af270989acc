/*
 * Redirects a sprite's position and rotation to a Box2D body while one is bound, converting units
 * and sign on each access. The base sprite's own values go stale meanwhile, until unbinding copies
 * the body's back into them.
 */
#include "engine/sprites/PhysicsSprite.h"

#include <box2d/box2d.h>

#include <cmath>

namespace stage {

PhysicsSprite* PhysicsSprite::create(const std::string& file) {
    return createAutoreleased<PhysicsSprite>(file);
}

PhysicsSprite* PhysicsSprite::create() { return createAutoreleased<PhysicsSprite>(); }

void PhysicsSprite::setB2Body(b2Body* body) {
    if (body_ && !body) {
        // Keep showing where the body was.
        Vec2 position = getPosition();
        float rotation = getRotation();
        // Cleared only after both reads: without a body the getters would return the base sprite's
        // stale values.
        body_ = nullptr;
        Sprite::setPosition(position);
        Sprite::setRotation(rotation);
        return;
    }
    body_ = body;
}

void PhysicsSprite::setPTMRatio(float ratio) {
    if (std::isfinite(ratio) && ratio > 0) ptmRatio_ = ratio;
}

Vec2 PhysicsSprite::getPosition() const {
    if (!body_) return Sprite::getPosition();
    const b2Vec2& p = body_->GetPosition();
    return {p.x * ptmRatio_, p.y * ptmRatio_};
}

void PhysicsSprite::setPosition(const Vec2& position) {
    if (!body_) return Sprite::setPosition(position);
    // At a ratio of 32, x = 64 puts the body at 2. SetTransform sets both parts, so the current
    // angle is passed back.
    body_->SetTransform({position.x / ptmRatio_, position.y / ptmRatio_}, body_->GetAngle());
}

float PhysicsSprite::getRotation() const {
    if (!body_) return Sprite::getRotation();
    return -body_->GetAngle() / kDegreesToRadians;
}

void PhysicsSprite::setRotation(float degrees) {
    if (!body_) return Sprite::setRotation(degrees);
    body_->SetTransform(body_->GetPosition(), -degrees * kDegreesToRadians);
}

}  // namespace stage
