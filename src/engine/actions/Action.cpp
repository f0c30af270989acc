/*
 * Turns frame times into progress for timed actions and completes instant ones on their first
 * step; starting resets both, so an action can run again.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace stage {

bool ActionInterval::initWithDuration(float duration) {
    // NaN fails the test and becomes 0; kept, it would never end.
    duration_ = duration > 0 ? duration : 0.0f;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // A zero duration goes straight to 1 instead of dividing by it.
    double t = duration_ > 0 ? elapsed_ / duration_ : 1.0;
    // The margin can end the action just short of duration_; the last update still gets exactly 1.
    if (isDone()) t = 1.0;
    update(static_cast<float>(std::clamp(t, 0.0, 1.0)));
}

bool ActionInterval::isDone() const { return elapsed_ + kActionEndMargin >= duration_; }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    update(1);
    done_ = true;
}

}  // namespace stage
