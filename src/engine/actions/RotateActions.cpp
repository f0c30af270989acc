/*
 * Turns a node by blending or adding degrees. Starting fixes the angle to turn from, and every
 * update works from that angle and t rather than from the node's current rotation, so rounding
 * doesn't pile up from frame to frame.
 */
#include "engine/actions/RotateActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace stage {

RotateTo* RotateTo::create(float duration, float degrees) {
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

// From a rotation of 10 to an end of 350, the difference 340 has the remainder -20, so start_
// becomes 370 and the node turns back 20 degrees instead of forward 340.
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // remainder() gives the signed turn of at most 180 degrees.
    start_ = end_ - std::remainder(end_ - target->getRotation(), 360.0f);
}

void RotateTo::update(float t) { target_->setRotation(std::lerp(start_, end_, t)); }

RotateTo* RotateTo::clone() const { return create(getDuration(), end_); }

RotateBy* RotateBy::create(float duration, float degrees) {
    return createAutoreleased<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    delta_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) { target_->setRotation(start_ + delta_ * t); }

RotateBy* RotateBy::clone() const { return create(getDuration(), delta_); }

RotateBy* RotateBy::reverse() const { return create(getDuration(), -delta_); }

}  // namespace stage
