/*
 * Replays an inner action by driving its start, update and stop directly. Repeat works out from
 * its own progress how many runs should be finished by now and catches up; RepeatForever gathers
 * frame time itself and takes one duration off for each run. In both, a run is finished and
 * stopped before the next starts, so the next start reads the state the last one left.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// An action that lasts next to nothing would have one frame run it without
// end (for good once it lasts less than the end margin): beyond this many
// runs in a frame, the remaining whole runs are skipped.
constexpr int kMostRunsAStep = 64;

}  // namespace

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    action_ = action;
    times_ = times;
    return initWithDuration(static_cast<float>(double(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_ = 0;
    if (times_ > 0) action_->startWithTarget(target);
}

void Repeat::stop() {
    // After the last run the inner action is already stopped and not started again, so it must not
    // be stopped twice.
    if (finished_ < times_) action_->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double each = action_->getDuration();
    double time = double(t) * each * times_;
    // At t = 1 all runs are due without any division, so rounding can't lose the last one; a zero
    // duration takes the same path.
    unsigned due = times_;
    if (t < 1 && each > 0) {
        // Four runs of 0.5 s at t = 0.6 make time 1.2, so 2 runs are due and the third is updated
        // to 0.4 below. The minimum is taken as double, before the cast to unsigned.
        double runs = std::floor((time + kActionEndMargin) / each);
        due = static_cast<unsigned>(std::min(runs, double(times_)));
    }
    while (finished_ < due) {
        action_->update(1);
        action_->stop();
        if (++finished_ < times_) action_->startWithTarget(target_);
    }
    if (finished_ < times_) {
        // The margin may end a run slightly early, which would make the progress of the next one
        // negative without the clamp. The division is fine here: with a zero duration no run is
        // left.
        action_->update(static_cast<float>(std::clamp(time / each - finished_, 0.0, 1.0)));
    }
}

Repeat* Repeat::clone() const { return create(action_->clone(), times_); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* reversed = action_->reverse();
    return reversed ? create(reversed, times_) : nullptr;
}

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    return createAutoreleased<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action) {
    if (!action) return false;
    action_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    action_->startWithTarget(target);
}

void RepeatForever::stop() {
    action_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    double each = action_->getDuration();
    if (each <= 0) {
        restart();
        return;
    }
    elapsed_ += dt;
    // With runs of 0.5 s and 1.2 s elapsed, this restarts twice and leaves 0.2 s, a progress of
    // 0.4.
    for (int runs = 0; elapsed_ + kActionEndMargin >= each; ++runs) {
        if (runs == kMostRunsAStep) {
            elapsed_ = std::fmod(elapsed_, each);
            break;
        }
        // A run ended within the margin would leave a negative remainder, hence the floor at 0.
        elapsed_ = std::max(elapsed_ - each, 0.0);
        restart();
    }
    action_->update(static_cast<float>(elapsed_ / each));
}

// Leaves the inner action started, so update() or stop() may follow at once.
void RepeatForever::restart() {
    action_->update(1);
    action_->stop();
    action_->startWithTarget(target_);
}

RepeatForever* RepeatForever::clone() const { return create(action_->clone()); }

RepeatForever* RepeatForever::reverse() const {
    FiniteTimeAction* reversed = action_->reverse();
    return reversed ? create(reversed) : nullptr;
}

}  // namespace stage
