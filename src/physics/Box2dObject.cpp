/*
 * Links a battle object to its Box2D body and to the optional sprite that moves with it,
 * converting between pixels and metres through PTM_RATIO. setBody makes the link and releaseBody
 * cuts it; from then on a position is read from the sprite, or from the node itself if there is
 * none.
 */
#include "physics/Box2dObject.h"

#include <box2d/box2d.h>

#include "data/PhysicsUnits.h"
#include "engine/sprites/PhysicsSprite.h"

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
    // The sprite holds its own pointer to the body, so both pointers have to be cleared together.
    if (sprite_) sprite_->setB2Body(nullptr);
    body_ = nullptr;
}

b2Body* Box2dObject::createStandingBody(b2World* world, const stage::Vec2& position, const b2Shape* shape) {
    b2BodyDef def;
    def.type = b2_kinematicBody;
    def.position.Set(position.x / PTM_RATIO, position.y / PTM_RATIO);
    b2Body* body = world->CreateBody(&def);
    if (!shape) return body;
    b2FixtureDef fixture;
    fixture.shape = shape;
    fixture.friction = 0.2f;
    fixture.restitution = 0;
    fixture.density = 0;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = 0;
    // CreateFixture clones the shape, so the caller still owns the one it passed in.
    body->CreateFixture(&fixture);
    return body;
}

}  // namespace zavro
