/*
 * Moves a node in a straight line. MoveTo blends between two fixed positions, so a position set by
 * others is overwritten at the next update. MoveBy remembers the position it last set and shifts
 * its start by any difference it finds.
 */
#include "engine/actions/MoveActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace stage {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    // lerp is exact at t = 1, where start + (end - start) need not be.
    target_->setPosition(std::lerp(start_.x, end_.x, t), std::lerp(start_.y, end_.y, t));
}

MoveTo* MoveTo::clone() const { return create(getDuration(), end_); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Equal at first, so that the first update sees no outside move.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    // With a delta of 10 in x from 0, t = 0.5 sets 5. If others then push the node to 7, start_
    // becomes 2 and the move ends at 12.
    start_ = start_ + (target_->getPosition() - previous_);
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

MoveBy* MoveBy::clone() const { return create(getDuration(), delta_); }

MoveBy* MoveBy::reverse() const { return create(getDuration(), -delta_); }

}  // namespace stage
