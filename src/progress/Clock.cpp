/*
 * Gives the current time from a replaceable source, falling back to the system clock while none is
 * installed.
 */
#include "progress/Clock.h"

#include <ctime>
#include <utility>

namespace zavro {
namespace {

// A static inside a function is built on first use, so the slot is ready even for callers that run
// during static initialisation.
std::function<long()>& installedSource() {
    static std::function<long()> slot;
    return slot;
}

}  // namespace

long Clock::now() {
    const std::function<long()>& source = installedSource();
    return source ? source() : static_cast<long>(std::time(nullptr));
}

void Clock::setForTesting(std::function<long()> source) { installedSource() = std::move(source); }

}  // namespace zavro
