/*
 * Keeps updates and timers in two lists and drives both from update(). Removal has two stages: an
 * entry is flagged as cancelled, and sweep() erases it later, doing nothing while a pass is
 * running. A callback can therefore unschedule itself or others without invalidating the pointers
 * the loops hold. Entries added during a pass are marked fresh and skipped until update() clears
 * the mark at its end. The set of paused targets is shared by both lists.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace stage {

namespace {
// Frame times add up with rounding; a timer due within this margin fires now
// rather than a frame late.
constexpr double kDueMargin = 1e-6;
}  // namespace

struct Scheduler::Timer {
    Callback callback;
    const void* target;
    std::string key;
    double interval;
    unsigned repeat;
    double delay;
    double elapsed = 0;
    unsigned timesExecuted = 0;
    bool useDelay;
    bool cancelled = false;
    bool fresh = true;  // created during the current update: waits for the next

    bool runsForever() const { return repeat == kRepeatForever; }
    // The count includes the first run: with repeat 2 the timer is done after its third call, when
    // 3 > 2.
    bool exhausted() const { return !runsForever() && timesExecuted > repeat; }

    // Returns false when the timer is done.
    bool fire(double dt) {
        ++timesExecuted;
        callback(static_cast<float>(dt));
        // The callback may have cancelled this very timer, so the result comes from the flag and
        // not from the count alone.
        if (exhausted()) cancelled = true;
        return !cancelled;
    }

    void advance(double dt) {
        elapsed += dt;
        if (useDelay) {
            if (elapsed + kDueMargin < delay) return;
            // Time beyond the delay counts towards the interval: with delay 1, interval 0.5 and
            // 1.7 elapsed, the first call leaves 0.7, and the loop below fires once more and
            // leaves 0.2.
            elapsed -= delay;
            useDelay = false;
            if (!fire(delay)) return;
        }
        if (interval <= 0) {
            fire(elapsed);
            elapsed = 0;
            return;
        }
        // A long frame is caught up with several calls, each given the interval instead of the
        // frame time. Firing within the margin can leave elapsed slightly negative, so the early
        // start is paid back in the next period.
        while (elapsed + kDueMargin >= interval) {
            elapsed -= interval;
            if (!fire(interval)) return;
        }
    }
};

struct Scheduler::Update {
    Callback callback;
    const void* target;
    int priority;
    unsigned long sequence;
    bool cancelled = false;
    bool fresh = true;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

Scheduler::Timer* Scheduler::findTimer(const void* target, const std::string& key) const {
    for (const auto& timer : timers_) {
        if (!timer->cancelled && timer->target == target && timer->key == key) return timer.get();
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, const void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    if (Timer* existing = findTimer(target, key)) {
        // The other arguments, the new callback included, are dropped. Elapsed time is kept, so a
        // shorter interval may already be due at the next advance.
        existing->interval = interval;
        return;
    }
    // Passing false does not resume a target that is already paused.
    if (paused) paused_.insert(target);
    timers_.push_back(std::make_unique<Timer>(Timer{std::move(callback), target, key, interval,
                                                    repeat, delay, 0, 0, delay > 0}));
    timers_.back()->fresh = running_;
}

void Scheduler::unschedule(const void* target, const std::string& key) {
    if (Timer* timer = findTimer(target, key)) timer->cancelled = true;
    sweep();
}

bool Scheduler::isScheduled(const void* target, const std::string& key) const {
    return findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, int priority, bool paused) {
    for (const auto& update : updates_) {
        // A live update keeps its callback and priority. A cancelled one is passed over, so a
        // target can unschedule and schedule again within one pass.
        if (!update->cancelled && update->target == target) return;
    }
    if (paused) paused_.insert(target);
    auto update = std::make_unique<Update>(
        Update{std::move(callback), target, priority, updateSequence_++, false, running_});
    // upper_bound places the entry after those of equal priority: adding 0 to 0, 0, 5 gives index
    // 2.
    auto position = std::upper_bound(updates_.begin(), updates_.end(), update,
                                     [](const auto& a, const auto& b) {
                                         return a->priority < b->priority;
                                     });
    updates_.insert(position, std::move(update));
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto& update : updates_) {
        if (update->target == target) update->cancelled = true;
    }
    sweep();
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    for (auto& timer : timers_) {
        if (timer->target == target) timer->cancelled = true;
    }
    // The sweep at the end of this call also erases the timers cancelled above.
    unscheduleUpdate(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : timers_) timer->cancelled = true;
    for (auto& update : updates_) update->cancelled = true;
    paused_.clear();
    sweep();
}

void Scheduler::pauseTarget(const void* target) { paused_.insert(target); }
void Scheduler::resumeTarget(const void* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(const void* target) const { return paused_.count(target) != 0; }

void Scheduler::update(float dt) {
    running_ = true;
    runUpdates(dt);
    runTimers(dt);
    running_ = false;
    for (auto& update : updates_) update->fresh = false;
    for (auto& timer : timers_) timer->fresh = false;
    sweep();
}

void Scheduler::runUpdates(float dt) {
    // Callbacks may insert updates anywhere in the list: walk a snapshot.
    // Nothing is erased while running, so the pointers stay valid.
    updateSnapshot_.clear();
    for (const auto& update : updates_) updateSnapshot_.push_back(update.get());
    for (Update* update : updateSnapshot_) {
        // Tested just before each call, so a callback can still cancel or pause an update that
        // comes later in the same frame.
        if (update->cancelled || update->fresh || isTargetPaused(update->target)) continue;
        update->callback(dt);
    }
}

void Scheduler::runTimers(float dt) {
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // Callbacks may append timers and make the vector reallocate, so the loop goes by index.
        // The Timer itself stays put on the heap.
        Timer* timer = timers_[i].get();
        if (timer->cancelled || timer->fresh || isTargetPaused(timer->target)) continue;
        timer->advance(dt);
    }
}

void Scheduler::sweep() {
    if (running_) return;
    std::erase_if(timers_, [](const auto& timer) { return timer->cancelled; });
    std::erase_if(updates_, [](const auto& update) { return update->cancelled; });
}

}  // namespace stage
