/*
 * Animates a progress timer's percentage in a straight line between two ends. The target is
 * checked once, when the action starts, and every later update relies on that result.
 * ProgressFromTo reuses the update of ProgressTo and differs only in where from_ comes from.
 */
#include "engine/ui/progress/ProgressActions.h"

#include <cmath>

#include "engine/ui/progress/ProgressTimer.h"

namespace stage {

ProgressTo* ProgressTo::create(float duration, float percentage) {
    return createAutoreleased<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
    to_ = percentage;
    return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null for any other kind of node, which turns update() into a no-op.
    timer_ = dynamic_cast<ProgressTimer*>(target);
    from_ = timer_ ? timer_->getPercentage() : 0;
}

void ProgressTo::update(float t) {
    // From 20 to 80, t = 0.5 sets 50.
    if (timer_) timer_->setPercentage(std::lerp(from_, to_, t));
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    start_ = fromPercentage;
    return ProgressTo::init(duration, toPercentage);
}

void ProgressFromTo::startWithTarget(Node* target) {
    ProgressTo::startWithTarget(target);
    // Must follow the base call, which has just set from_ to the timer's current percentage.
    from_ = start_;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), start_, to_); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, start_); }

}  // namespace stage
