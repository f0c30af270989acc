#pragma once
// BandWorkers: the threads that draw a frame's bands besides the caller's,
// kept for the renderer's life. Starting threads anew every frame costs
// more than waking these, and they are at work while the caller still
// starts its own share.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace stage {

class BandWorkers {
public:
    explicit BandWorkers(int helpers);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    // Runs `job` on every helper and on the calling thread at once, and
    // returns when all of them have finished it.
    void run(const std::function<void()>& job);

private:
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    const std::function<void()>* job_ = nullptr;
    unsigned long round_ = 0;
    int busy_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> helpers_;
};

}  // namespace stage
