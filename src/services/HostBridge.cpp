#include "services/HostBridge.h"

#include <atomic>
#include <thread>

namespace zavro {

namespace {

std::unique_ptr<Host>& installed() {
    static std::unique_ptr<Host> host;
    return host;
}

// A default id stands for "no main thread yet".
std::atomic<std::thread::id> mainThread;

}  // namespace

void installHost(std::unique_ptr<Host> host) {
    mainThread = std::this_thread::get_id();
    installed() = std::move(host);
}

Host* getInstalledHost() { return installed().get(); }

bool isMainThread() {
    std::thread::id main = mainThread;
    return main == std::thread::id() || main == std::this_thread::get_id();
}

}  // namespace zavro
