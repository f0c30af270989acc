/*
 * Narrows a box query down to a circle: the world reports fixtures near the square from getBox,
 * and ReportFixture keeps a body once one of its fixtures overlaps the circle itself.
 */
#include "physics/ExplosionQueryCallback.h"

#include <algorithm>

namespace zavro {

ExplosionQueryCallback::ExplosionQueryCallback(const b2Vec2& centre, float radius)
    : centre_(centre), radius_(radius) {}

b2AABB ExplosionQueryCallback::getBox() const {
    b2AABB box;
    box.lowerBound = centre_ - b2Vec2(radius_, radius_);
    box.upperBound = centre_ + b2Vec2(radius_, radius_);
    return box;
}

bool ExplosionQueryCallback::ReportFixture(b2Fixture* fixture) {
    b2Body* body = fixture->GetBody();
    if (std::find(bodies_.begin(), bodies_.end(), body) != bodies_.end()) return true;
    b2CircleShape blast;
    blast.m_radius = radius_;
    b2Transform at(centre_, b2Rot(0));
    if (b2TestOverlap(&blast, 0, fixture->GetShape(), 0, at, body->GetTransform())) bodies_.push_back(body);
    // True asks for the next fixture; false would end the query here.
    return true;
}

}  // namespace zavro
