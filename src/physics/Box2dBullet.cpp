/*
 * Builds a bullet's physics body and picture and answers the questions that depend on its kind.
 * init creates the sprite first, because the picture's size gives the circle's radius, then
 * creates the body, sets it moving and starts a timer of lifetime() seconds. The timer ends in
 * onExpire, which hands the bullet to its owner's callback; destroy and onExit cancel it earlier.
 * The kind, catalogue record and bought items are stored in init for the later queries to read.
 */
#include "physics/Box2dBullet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include <box2d/box2d.h>

#include "data/Box2dBulletInfo.h"
#include "data/PhysicsUnits.h"
#include "engine/sprites/PhysicsSprite.h"

namespace zavro {

namespace {

constexpr int kBiggerBlastItem = 10004;
constexpr float kBiggerBlastRadius = 66;
constexpr float kDefaultExplodeRadius = 38;
constexpr float kDefaultRestitution = 0.9f;
constexpr float kDashSpeed = 30;
// Bullets share a negative group, so they never collide with each other.
constexpr int16 kBulletGroup = -8;

std::string resourceNameOf(Box2dBulletType type) {
    char name[32];
    std::snprintf(name, sizeof name, "bullet_%02d", static_cast<int>(type) + 1);
    return name;
}

// The position comes in pixels and is divided down to metres, while the radius must already be in
// metres. The bullet flag extends continuous collision to moving bodies, so a fast circle does not
// skip through one between two steps.
b2Body* createBody(b2World* world, const stage::Vec2& position, float radius, float restitution) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(position.x / PTM_RATIO, position.y / PTM_RATIO);
    def.bullet = true;
    b2Body* body = world->CreateBody(&def);

    b2CircleShape circle;
    circle.m_radius = radius;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 1.0f;
    fixture.friction = 0;
    fixture.restitution = restitution;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = kBulletGroup;
    body->CreateFixture(&fixture);
    return body;
}

}  // namespace

Box2dBullet* Box2dBullet::create(Box2dBulletType type, bool yin, const stage::Vec2& position,
                                 const b2Vec2& velocity, b2World* world, const Supplies& supplies,
                                 ExpiryCallback onExpire) {
    return stage::createAutoreleased<Box2dBullet>(type, yin, position, velocity, world, supplies,
                                                  std::move(onExpire));
}

bool Box2dBullet::init(Box2dBulletType type, bool yin, const stage::Vec2& position, const b2Vec2& velocity,
                       b2World* world, const Supplies& supplies, ExpiryCallback onExpire) {
    if (!Box2dObject::init() || !world) return false;
    type_ = type;
    yin_ = yin;
    onExpire_ = std::move(onExpire);
    info_ = supplies.info;
    purchasedItems_ = supplies.purchasedItems;

    resourceName_ = resourceNameOf(type);
    stage::PhysicsSprite* sprite = stage::PhysicsSprite::create(pictureOf(type));
    addChild(sprite);
    pictureMissing_ = sprite->isPictureMissing();
    const stage::Size& size = sprite->getContentSize();
    // The longer side gives the radius in metres: a 37-pixel picture makes 37 / 118.4 = 0.3125.
    float radius = std::max(size.width, size.height) / 118.4f;

    b2Body* body = createBody(world, position, radius, info_ ? info_->getRestitution() : kDefaultRestitution);
    body->SetLinearVelocity(velocity);
    body->SetAngularVelocity(2.5f);
    setBody(body, sprite);
    setPosition(0, 0);

    if (type_ == kBulletGuiji) body->SetAngularVelocity(3.0f);
    schedule(&Box2dBullet::onExpire, lifetime(type_));
    return true;
}

float Box2dBullet::launchSpeed(Box2dBulletType type) {
    if (type == kBulletGuiji) return 3.0f;
    if (type == kBulletYinshen) return 10.0f;
    return 30.0f;
}

std::string Box2dBullet::pictureOf(Box2dBulletType type) {
    return "GameImages/bullets/" + resourceNameOf(type) + ".png";
}

float Box2dBullet::lifetime(Box2dBulletType type) {
    return type == kBulletGuiji || type == kBulletYinshen ? 15.0f : 5.0f;
}

bool Box2dBullet::isSpecial() const { return type_ == kBulletNainiu || type_ == kBulletMifeng; }

int Box2dBullet::getMaxEventsTime() const {
    if (type_ == kBulletMifeng) return 10;
    if (type_ == kBulletNainiu) return 5;
    return 0;
}

bool Box2dBullet::canAddEnergy() const { return type_ == kBulletLvse || type_ == kBulletLvseda; }

float Box2dBullet::getExplodeRadius() const {
    // The item enlarges this kind alone and takes precedence over the catalogue. The null test
    // must come before count, since a battle may have no item set.
    if (type_ == kBulletLvse && purchasedItems_ && purchasedItems_->count(kBiggerBlastItem)) {
        return kBiggerBlastRadius;
    }
    return info_ ? info_->getExplodeRadius() : kDefaultExplodeRadius;
}

bool Box2dBullet::dash() {
    b2Body* body = getBody();
    if (type_ != kBulletGuiji || status_ != kBulletStatusNormal || !body) return false;
    status_ = kBulletStatusDashed;
    body->SetAngularVelocity(0);
    // A quarter turn anticlockwise from the body's angle: at angle 0 the heading is pi / 2 and the
    // velocity comes out as (0, 30), straight up.
    double heading = body->GetAngle() + std::numbers::pi / 2;
    body->SetLinearVelocity({static_cast<float>(kDashSpeed * std::cos(heading)),
                             static_cast<float>(kDashSpeed * std::sin(heading))});
    return true;
}

void Box2dBullet::destroy() {
    Box2dObject::destroy();
    unscheduleAllCallbacks();
}

void Box2dBullet::onExit() {
    Box2dObject::onExit();
    unscheduleAllCallbacks();
    stopAllActions();
}

void Box2dBullet::onExpire(float) {
    // Cancelling first makes expiry happen once per bullet, and nothing here touches the bullet
    // after the callback, which may take it out of play.
    unscheduleAllCallbacks();
    if (onExpire_) onExpire_(this);
}

}  // namespace zavro
