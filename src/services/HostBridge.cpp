/*
 * Keeps the installed host in a function-local static, built on first use; installing another
 * destroys the one before, so earlier pointers to it dangle.
 */
#include "services/HostBridge.h"

#include "engine/director/Director.h"

namespace zavro {

namespace {

std::unique_ptr<Host>& installed() {
    static std::unique_ptr<Host> host;
    return host;
}

}  // namespace

void installHost(std::unique_ptr<Host> host) {
    installed() = std::move(host);
}

Host* getInstalledHost() { return installed().get(); }

bool isMainThread() { return stage::Director::getInstance().isMainThread(); }

}  // namespace zavro
