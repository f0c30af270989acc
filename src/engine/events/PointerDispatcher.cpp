/*
 * Records each secondary click or wheel turn, then passes it through one shared routine that asks
 * the handlers from newest to oldest and stops at the first true.
 */
#include "engine/events/PointerDispatcher.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"

namespace stage {

void PointerDispatcher::addHandler(PointerHandler* handler) {
    if (handler && !hasHandler(handler)) handlers_.push_back(handler);
}

void PointerDispatcher::removeHandler(PointerHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

bool PointerDispatcher::hasHandler(const PointerHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

// The event comes in as a callable, so order, removal and the enabled check are the same for both
// kinds. With A, B and C added in turn, C is asked first; if it removes B and answers false, A is
// next.
template <typename Ask>
bool PointerDispatcher::offer(Ask ask) {
    if (!enabled_) return false;
    // A snapshot, checked against the live list, as the keyboard does.
    std::vector<PointerHandler*> order(handlers_.rbegin(), handlers_.rend());
    for (PointerHandler* handler : order) {
        if (hasHandler(handler) && ask(*handler)) return true;
    }
    return false;
}

bool PointerDispatcher::secondaryClick(const Vec2& at) {
    if (EngineEvents::isListening()) EngineEvents::record("secondary-click", {{"x", at.x}, {"y", at.y}});
    // Capturing by reference is enough, since the callable is used only before offer() returns.
    return offer([&](PointerHandler& handler) { return handler.onSecondaryClick(at); });
}

bool PointerDispatcher::wheel(const Vec2& at, int steps) {
    if (EngineEvents::isListening()) EngineEvents::record("wheel", {{"x", at.x}, {"y", at.y}, {"steps", steps}});
    return offer([&](PointerHandler& handler) { return handler.onWheel(at, steps); });
}

}  // namespace stage
