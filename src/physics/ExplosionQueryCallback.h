#pragma once
// ExplosionQueryCallback: finds the bodies an explosion reaches: those
// with a fixture that a circle of the radius round the centre overlaps.
// Run it through b2World::QueryAABB with getBox(). Each body is listed
// once, in the order the query met it.
#include <vector>

#include <box2d/box2d.h>

namespace zavro {

class ExplosionQueryCallback : public b2QueryCallback {
public:
    // Metres.
    ExplosionQueryCallback(const b2Vec2& centre, float radius);

    bool ReportFixture(b2Fixture* fixture) override;

    b2AABB getBox() const;
    const std::vector<b2Body*>& getQueryBodies() const { return bodies_; }

private:
    b2Vec2 centre_;
    float radius_;
    std::vector<b2Body*> bodies_;
};

}  // namespace zavro
