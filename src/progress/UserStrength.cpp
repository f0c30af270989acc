/*
 * Keeps a small counter that refills with wall-clock time. The work centres on check(), which
 * turns the seconds since the last update time into points and hands them to addStrength(), which
 * tells the observers and stops the timer at the maximum. Creation below full, startTimer() and
 * the one-second callback all go through check(), so points earned while nothing ran are added the
 * same way as live ones. Spending from full begins a new cycle.
 */
#include "progress/UserStrength.h"

#include <algorithm>

#include "engine/director/Director.h"
#include "progress/Clock.h"
#include "progress/UserStrengthObserver.h"

namespace zavro {
namespace {

constexpr float kTimerInterval = 1.0f;

stage::Scheduler& scheduler() { return stage::Director::getInstance().getScheduler(); }

int clampStrength(long long value) {
    return static_cast<int>(std::clamp<long long>(value, 0, UserStrength::kMaxStrength));
}

}  // namespace

UserStrength* UserStrength::create(int strength, long lastUpdateTime) {
    return new UserStrength(strength, lastUpdateTime);
}

void UserStrength::destroy(UserStrength* counter) {
    if (counter) counter->release();
}

UserStrength::UserStrength(int strength, long lastUpdateTime)
    : strength_(clampStrength(strength)), lastUpdateTime_(lastUpdateTime) {
    if (strength_ == kMaxStrength) {
        lastUpdateTime_ = 0;
        return;
    }
    if (lastUpdateTime_ <= kLatestMissingTime) lastUpdateTime_ = Clock::now();
    startTimer();
}

// The scheduler does not retain its targets.
UserStrength::~UserStrength() { scheduler().unscheduleAllForTarget(this); }

void UserStrength::registerObserver(UserStrengthObserver* observer) {
    if (observer) observers_.insert(observer);
}

void UserStrength::unregisterObserver(UserStrengthObserver* observer) {
    observers_.erase(observer);
}

// Iterates over a copy so that an observer may unregister itself from
// inside its notification; one unregistered meanwhile is skipped.
template <class Call>
void UserStrength::notify(Call call) {
    const std::set<UserStrengthObserver*> observers = observers_;
    for (UserStrengthObserver* observer : observers) {
        if (observers_.count(observer)) call(*observer);
    }
}

void UserStrength::addStrength(int n) {
    // Widened before the sum, so a huge n cannot overflow int ahead of the clamp.
    strength_ = clampStrength(static_cast<long long>(strength_) + std::max(n, 0));
    notify([this](UserStrengthObserver& o) { o.onAddStrength(strength_); });
    if (strength_ == kMaxStrength) stopTimer();
}

void UserStrength::minusStrength(int n) {
    strength_ = clampStrength(static_cast<long long>(strength_) - std::max(n, 0));
    notify([this](UserStrengthObserver& o) { o.onMinusStrength(strength_); });
    // Spending nothing from full must not leave a cycle time without a timer.
    if (lastUpdateTime_ == 0 && strength_ < kMaxStrength) {
        // The time is set before the timer starts: startTimer() runs check() at once, and a last
        // update time of 0 would refill the counter. Spending while a cycle runs leaves its time
        // alone, so progress towards the next point is kept.
        lastUpdateTime_ = Clock::now();
        startTimer();
    }
}

long UserStrength::getRemainingTime() const {
    if (strength_ == kMaxStrength) return 0;
    long rest = std::max(Clock::now() - lastUpdateTime_, 0L) % kSecondsPerPoint;
    long toNextPoint = rest > 0 ? kSecondsPerPoint - rest : 0;
    // With strength 3 and 600 seconds into a cycle, 1200 seconds remain to the next point and (5 -
    // 1 - 3) * 1800 = 1800 for the one after it, 3000 in all.
    return toNextPoint + (kMaxStrength - 1 - strength_) * kSecondsPerPoint;
}

// A full counter has nothing to regain; its last update time of 0 would
// otherwise count as decades of points due.
long UserStrength::check() {
    if (strength_ == kMaxStrength) return 0;
    long now = Clock::now();
    long elapsed = now - lastUpdateTime_;
    if (elapsed < 0) {
        lastUpdateTime_ = now;
        elapsed = 0;
    }
    long rest = elapsed % kSecondsPerPoint;
    if (elapsed >= kSecondsPerPoint) {
        // The remainder carries over: 4000 seconds give 2 points, move the time to now - 400 and
        // return 1400. The time is written before addStrength(), which may reach the maximum and
        // reset it to 0 through stopTimer().
        lastUpdateTime_ = now - rest;
        long points = std::min<long>(elapsed / kSecondsPerPoint, kMaxStrength);
        addStrength(static_cast<int>(points));
    }
    return rest > 0 ? kSecondsPerPoint - rest : 0;
}

void UserStrength::startTimer() {
    check();
    // check() may just have filled the counter and run stopTimer(); scheduling now would leave a
    // timer on a full counter.
    if (strength_ == kMaxStrength) return;
    scheduler().schedule(&UserStrength::updateTime, this, kTimerInterval, stage::kRepeatForever, 0,
                         false);
    notify([](UserStrengthObserver& o) { o.onStartTimer(); });
}

void UserStrength::stopTimer() {
    scheduler().unscheduleAllForTarget(this);
    lastUpdateTime_ = 0;
    notify([](UserStrengthObserver& o) { o.onStopTimer(); });
}

void UserStrength::updateTime(float) {
    long secondsToNextPoint = check();
    if (strength_ == kMaxStrength) return;
    notify([this, secondsToNextPoint](UserStrengthObserver& o) {
        o.onUpdatingTime(lastUpdateTime_, secondsToNextPoint);
    });
}

}  // namespace zavro
