/*
 * Offers each named key to the first handler, then to the others from newest to oldest, until one
 * answers true. Adding and removing edit the same list that a running dispatch rechecks before
 * each call.
 */
#include "engine/events/KeyboardDispatcher.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"

namespace stage {

KeyboardDispatcher& KeyboardDispatcher::getInstance() {
    static KeyboardDispatcher dispatcher;
    return dispatcher;
}

void KeyboardDispatcher::addHandler(KeyboardHandler* handler) {
    if (handler && !hasHandler(handler)) handlers_.push_back(handler);
}

void KeyboardDispatcher::removeHandler(KeyboardHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
    // The first handler is held apart from the list, so erasing it there would still leave this
    // pointer to a handler that may soon be destroyed.
    if (first_ == handler) first_ = nullptr;
}

bool KeyboardDispatcher::hasHandler(const KeyboardHandler* handler) const {
    return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

bool KeyboardDispatcher::dispatch(const std::string& key) {
    // Recorded ahead of the enabled check, so a listener also sees keys that reach no handler.
    if (EngineEvents::isListening()) EngineEvents::record("key", {{"key", key}});
    if (!enabled_) return false;
    if (first_ && first_->onKeyPressed(key)) return true;
    // A snapshot, checked against the live list, keeps a dispatch sound
    // while handlers come and go.
    std::vector<KeyboardHandler*> order(handlers_.rbegin(), handlers_.rend());
    for (KeyboardHandler* handler : order) {
        if (hasHandler(handler) && handler->onKeyPressed(key)) return true;
    }
    return false;
}

}  // namespace stage
