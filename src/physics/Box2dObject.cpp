#include "physics/Box2dObject.h"

#include <box2d/box2d.h>

#include "engine/sprites/PhysicsSprite.h"
#include "physics/PhysicsUnits.h"

namespace zavro {

namespace {
std::uint64_t nextSerial = 0;
}  // namespace

Box2dObject::Box2dObject() : event_(std::make_unique<Box2dEvent>()), serial_(nextSerial++) {}

Box2dObject::~Box2dObject() {
    stopAllActions();
    removeAllChildren();
}

void Box2dObject::destroy() { stopAllActions(); }

stage::Vec2 Box2dObject::getPositionInBox2dWorld() const {
    if (body_) {
        const b2Vec2& p = body_->GetPosition();
        return {p.x * PTM_RATIO, p.y * PTM_RATIO};
    }
    return sprite_ ? sprite_->getPosition() : getPosition();
}

void Box2dObject::setBody(b2Body* body, stage::PhysicsSprite* sprite) {
    body_ = body;
    sprite_ = sprite;
    if (sprite_) {
        sprite_->setPTMRatio(PTM_RATIO);
        sprite_->setB2Body(body);
    }
}

void Box2dObject::releaseBody() {
    if (sprite_) sprite_->setB2Body(nullptr);
    body_ = nullptr;
}

}  // namespace zavro
