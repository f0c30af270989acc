#pragma once
// Scheduler: per-frame updates and timers, run by the director once a frame.
// Updates run first, in priority order (lower first, then in the order they
// were scheduled); timers run after, in the order they were created. A timer
// is keyed by (target, callback): scheduling it again only changes its
// interval. Pausing a target suspends its updates and timers; their time
// does not advance while paused. Targets are not retained: whoever schedules
// on a target unschedules it before the target goes away. Callbacks may
// schedule and unschedule anything; what they add starts on the next frame.
// The same sequence of dt values always gives the same sequence of calls.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace stage {

inline constexpr unsigned kRepeatForever = 0xffffffffu;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Fires after `delay`, then every `interval` (0: every frame), `repeat`
    // more times after the first (kRepeatForever: until unscheduled).
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat, float delay, bool paused);

    template <class T>
    void schedule(void (T::*method)(float), T* target, float interval, unsigned repeat, float delay,
                  bool paused) {
        schedule([target, method](float dt) { (target->*method)(dt); }, target, keyOf(method),
                 interval, repeat, delay, paused);
    }
    template <class T>
    void unschedule(void (T::*method)(float), const T* target) {
        unschedule(target, keyOf(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float), const T* target) const {
        return isScheduled(target, keyOf(method));
    }

    void unschedule(const void* target, const std::string& key);
    bool isScheduled(const void* target, const std::string& key) const;

    void scheduleUpdate(Callback callback, const void* target, int priority, bool paused);
    void unscheduleUpdate(const void* target);

    // Timers and the update of the target; its paused state is kept.
    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void update(float dt);

    // The key under which a member callback is scheduled: its bytes.
    template <class M>
    static std::string keyOf(M method) {
        std::string key(sizeof(M), '\0');
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }

private:
    struct Timer;
    struct Update;

    Timer* findTimer(const void* target, const std::string& key) const;
    void runTimers(float dt);
    void runUpdates(float dt);
    void sweep();

    std::vector<std::unique_ptr<Update>> updates_;
    std::vector<Update*> updateSnapshot_;
    std::vector<std::unique_ptr<Timer>> timers_;
    std::unordered_set<const void*> paused_;
    unsigned long updateSequence_ = 0;
    bool running_ = false;
};

}  // namespace stage
