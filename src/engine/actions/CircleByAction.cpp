#include "engine/actions/CircleByAction.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace stage {

namespace {

// The constants and the mix of float and double below are fixed on purpose:
// block routes replay byte for byte only if every build rounds alike.
constexpr float kRadiansPerDegree = 0.0174533f;
constexpr double kDegreesPerRadian = 57.2958;

}  // namespace

CircleByAction* CircleByAction::create(float duration, const stage::Vec2& centre, float angle,
                                       bool turnWithCircle) {
    return stage::createAutoreleased<CircleByAction>(duration, centre, angle, turnWithCircle);
}

bool CircleByAction::init(float duration, const stage::Vec2& centre, float angle,
                          bool turnWithCircle) {
    centre_ = centre;
    angle_ = angle;
    turnWithCircle_ = turnWithCircle;
    return initWithDuration(duration);
}

void CircleByAction::startWithTarget(stage::Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition_ = lastPosition_ = target->getPosition();
    radius_ = startPosition_.distance(centre_);
}

void CircleByAction::update(float t) {
    float phi = static_cast<float>(std::atan2(double(startPosition_.y) - centre_.y,
                                              double(startPosition_.x) - centre_.x));
    float theta = phi - t * angle_ * kRadiansPerDegree;
    stage::Vec2 p{static_cast<float>(centre_.x + double(radius_) * std::cos(double(theta))),
                  static_cast<float>(centre_.y + double(radius_) * std::sin(double(theta)))};
    if (turnWithCircle_) {
        // theta runs counter-clockwise, node rotations clockwise: the node's
        // x axis then keeps along the circle (tangent at theta + 90 degrees).
        target_->setRotation(static_cast<float>(-(theta * kDegreesPerRadian + 90)));
    }
    stage::Vec2 drift = target_->getPosition() - lastPosition_;
    centre_ = centre_ + drift;
    startPosition_ = startPosition_ + drift;
    p = p + drift;
    target_->setPosition(p);
    lastPosition_ = p;
}

CircleByAction* CircleByAction::clone() const {
    return create(getDuration(), centre_, angle_, turnWithCircle_);
}

CircleByAction* CircleByAction::reverse() const {
    return create(getDuration(), centre_, -angle_, turnWithCircle_);
}

}  // namespace stage
