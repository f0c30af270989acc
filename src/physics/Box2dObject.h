#pragma once
// Box2dObject: a devil, block or bullet of a battle: a scene node that
// points at one Box2D body and owns a hit counter. The body belongs to the
// world; only the controller destroys it, after telling the object
// (releaseBody). Objects are numbered in creation order, and sets of them
// are ordered by that number (ByCreation), so every walk over a set is the
// same from run to run.
#include <cstdint>
#include <memory>
#include <set>

#include "engine/scene/Node.h"
#include "physics/Box2dEvent.h"

class b2Body;
class b2Shape;
class b2World;

namespace stage {
class PhysicsSprite;
}

namespace zavro {

class Box2dObject : public stage::Node {
public:
    ~Box2dObject() override;

    // Called when the object leaves the physics registry.
    virtual void destroy();
    // 0 for bullets (and the base), 1 for devils, 2 for blocks.
    virtual int getObjectType() const { return 0; }

    b2Body* getBody() const { return body_; }
    Box2dEvent* getEvent() const { return event_.get(); }
    // Pixels. Once the body is gone: where the object was last shown.
    stage::Vec2 getPositionInBox2dWorld() const;
    std::uint64_t getSerial() const { return serial_; }
    // The child that draws at and moves the body; null for devils.
    stage::PhysicsSprite* getSprite() const { return sprite_; }

    // The body is about to be destroyed: forget it; a sprite that drew at
    // it stays where the body was.
    void releaseBody();

protected:
    Box2dObject();
    // sprite: the child that draws at and moves the body, if any.
    void setBody(b2Body* body, stage::PhysicsSprite* sprite = nullptr);
    // The kinematic body that devils and blocks stand on, at a position in
    // pixels, with one solid fixture of `shape` (none for a null shape).
    static b2Body* createStandingBody(b2World* world, const stage::Vec2& position, const b2Shape* shape);

private:
    b2Body* body_ = nullptr;
    stage::PhysicsSprite* sprite_ = nullptr;
    std::unique_ptr<Box2dEvent> event_;
    std::uint64_t serial_;
};

struct ByCreation {
    bool operator()(const Box2dObject* a, const Box2dObject* b) const {
        return a->getSerial() < b->getSerial();
    }
};

template <class T>
using ObjectSet = std::set<T*, ByCreation>;

}  // namespace zavro
