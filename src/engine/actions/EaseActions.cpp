/*
 * Wraps an interval action and bends the progress it is given. The wrapper takes over the inner
 * action's duration, starts and stops it along with itself, and passes each t through the
 * subclass's ease() on the way to the inner update. Reversing fails with null when the inner
 * action has no reverse.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace stage {

bool ActionEase::init(ActionInterval* action, float rate) {
    // Written as a negated test so that a NaN rate is refused too.
    if (!action || !(rate > 0)) return false;
    action_ = action;
    rate_ = rate;
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    action_->startWithTarget(target);
}

void ActionEase::stop() {
    action_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { action_->update(ease(t)); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>(action, rate);
}

float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseIn* EaseIn::clone() const { return create(action_->clone(), rate_); }

ActionEase* EaseIn::reverse() const {
    ActionInterval* reversed = action_->reverse();
    return reversed ? EaseOut::create(reversed, rate_) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>(action, rate);
}

// The inverse of EaseIn's curve: at rate 2, a t of 0.25 already gives 0.5.
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }

EaseOut* EaseOut::clone() const { return create(action_->clone(), rate_); }

ActionEase* EaseOut::reverse() const {
    ActionInterval* reversed = action_->reverse();
    return reversed ? EaseIn::create(reversed, rate_) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>(action, rate);
}

// Both halves meet at 0.5. At rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125, and t = 0.75 gives 1 -
// 0.125 = 0.875.
float EaseInOut::ease(float t) const {
    float twice = t * 2;
    if (twice < 1) return 0.5f * std::pow(twice, rate_);
    return 1 - 0.5f * std::pow(2 - twice, rate_);
}

EaseInOut* EaseInOut::clone() const { return create(action_->clone(), rate_); }

EaseInOut* EaseInOut::reverse() const {
    ActionInterval* reversed = action_->reverse();
    return reversed ? create(reversed, rate_) : nullptr;
}

}  // namespace stage
