/*
 * Moves a node along a cubic Bezier curve. Starting records where the node stands, and each update
 * evaluates the curve afresh from the progress t, so uneven frames don't distort the path.
 * BezierTo passes its points to the curve as positions; BezierBy evaluates the curve from zero and
 * adds the start afterwards, so that the start can shift while it runs.
 */
#include "engine/actions/BezierActions.h"

#include "engine/scene/Node.h"

namespace stage {

namespace {

// In this form every term but the last vanishes at t = 1, so the curve ends
// exactly on p3.
Vec2 cubic(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void BezierTo::update(float t) {
    target_->setPosition(
        cubic(start_, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t));
}

BezierTo* BezierTo::clone() const { return create(getDuration(), config_); }

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config) {
    config_ = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void BezierBy::update(float t) {
    // What moved the node since the last update shows as its distance from previous_, so this must
    // come before previous_ is overwritten. If the action left the node at x = 10 and it now
    // stands at 13, start_ moves by 3.
    start_ = start_ + (target_->getPosition() - previous_);
    Vec2 offset = cubic({}, config_.controlPoint1, config_.controlPoint2, config_.endPosition, t);
    previous_ = start_ + offset;
    target_->setPosition(previous_);
}

BezierBy* BezierBy::clone() const { return create(getDuration(), config_); }

BezierBy* BezierBy::reverse() const {
    // The same curve walked back, seen from its end.
    const Vec2& end = config_.endPosition;
    // With an end of (10, 0), a controlPoint1 of (2, 5) becomes the second control point (-8, 5).
    return create(getDuration(), {config_.controlPoint2 - end, config_.controlPoint1 - end, -end});
}

}  // namespace stage
