#pragma once
// PhysicsSprite: a sprite bound to a Box2D body. While bound, its position
// and rotation are the body's: position = body position * PTM ratio
// (pixels, in the parent's space; keep the parent at the origin), rotation =
// minus the body angle in degrees (clockwise positive). Setting either sets
// the body's transform, so actions that move or turn the sprite move the
// body. The body is not owned: unbind (setB2Body(nullptr)) before it is
// destroyed; the sprite then keeps the body's last position and rotation.
// Unbound, it behaves as a plain sprite.
#include <string>

#include "engine/sprites/Sprite.h"

class b2Body;

namespace stage {

inline constexpr float kDefaultPtmRatio = 32;

class PhysicsSprite : public Sprite {
public:
    static PhysicsSprite* create(const std::string& file);
    static PhysicsSprite* create();

    b2Body* getB2Body() const { return body_; }
    void setB2Body(b2Body* body);
    float getPTMRatio() const { return ptmRatio_; }
    // A ratio that is not positive and finite is ignored.
    void setPTMRatio(float ratio);

    Vec2 getPosition() const override;
    void setPosition(const Vec2& position) override;
    using Node::setPosition;
    float getRotation() const override;
    void setRotation(float degrees) override;

private:
    b2Body* body_ = nullptr;
    float ptmRatio_ = kDefaultPtmRatio;
};

}  // namespace stage
