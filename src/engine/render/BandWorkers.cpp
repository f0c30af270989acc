/*
 * Hands one job per round to waiting threads: run() publishes it under the mutex and raises the
 * round number, serve() runs it unlocked, and the last helper to finish wakes run().
 */
#include "engine/render/BandWorkers.h"

namespace stage {

BandWorkers::BandWorkers(int helpers) {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { serve(); });
}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

void BandWorkers::run(const std::function<void()>& job) {
    if (helpers_.empty()) {
        job();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        job_ = &job;
        busy_ = static_cast<int>(helpers_.size());
        ++round_;
    }
    wake_.notify_all();
    job();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    job_ = nullptr;
}

void BandWorkers::serve() {
    unsigned long seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        // Comparing round numbers keeps a helper from running one job twice, and lets a helper
        // that reaches the wait late still take the round already announced.
        wake_.wait(lock, [this, seen] { return stopping_ || round_ != seen; });
        if (stopping_) return;
        seen = round_;
        const std::function<void()>* job = job_;
        lock.unlock();
        (*job)();
        lock.lock();
        if (--busy_ == 0) finished_.notify_one();
    }
}

}  // namespace stage
