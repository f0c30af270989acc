/*
 * Offers a new finger to the handlers in priority order and remembers in touches_ which of them
 * claimed it; later events of that finger go to those claimers alone. Claims hold registration
 * serials rather than handler pointers, so a handler that is removed and added again in mid-touch
 * does not inherit its old claim.
 */
#include "engine/events/TouchDispatcher.h"

#include <algorithm>
#include <utility>

namespace stage {

void TouchDispatcher::addTargetedHandler(TouchHandler* handler, int priority, bool swallows) {
    if (!handler || hasHandler(handler)) return;
    entries_.push_back({handler, priority, swallows, nextSerial_++});
    sortEntries();
}

void TouchDispatcher::removeHandler(TouchHandler* handler) {
    std::erase_if(entries_, [&](const Entry& e) { return e.handler == handler; });
}

void TouchDispatcher::removeAllHandlers() { entries_.clear(); }

void TouchDispatcher::setPriority(TouchHandler* handler, int priority) {
    for (Entry& e : entries_) {
        if (e.handler != handler) continue;
        // The serial stays, so the handler keeps the fingers it has claimed.
        e.priority = priority;
        sortEntries();
        return;
    }
}

bool TouchDispatcher::hasHandler(const TouchHandler* handler) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.handler == handler; });
}

bool TouchDispatcher::isRegistered(std::uint64_t serial) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.serial == serial; });
}

void TouchDispatcher::sortEntries() {
    std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        // Lower priority values come first, and among equals the later registration: priorities 0,
        // 0 and -1 added in that order are asked third, second, first.
        return a.priority != b.priority ? a.priority < b.priority : a.serial > b.serial;
    });
}

void TouchDispatcher::touchBegan(int id, Vec2 location) {
    // A new finger with a known id means the old one's end was lost.
    touches_.erase(id);
    if (!enabled_) return;
    Touch touch(id, location);
    std::vector<std::uint64_t> claims;
    // The copy keeps the order fixed while handlers register or leave.
    const std::vector<Entry> order = entries_;
    for (const Entry& e : order) {
        // isRegistered comes first so that a handler removed earlier in this loop is not called.
        if (!isRegistered(e.serial) || !e.handler->onTouchBegan(touch)) continue;
        claims.push_back(e.serial);
        if (e.swallows) break;
    }
    // A finger nobody claimed is not stored, so its later moves and its end are dropped at the
    // lookup.
    if (!claims.empty()) touches_.insert_or_assign(id, ActiveTouch{Touch(id, location), std::move(claims)});
}

void TouchDispatcher::touchMoved(int id, Vec2 location) {
    if (!enabled_) return;
    auto found = touches_.find(id);
    if (found == touches_.end()) return;
    found->second.touch.moveTo(location);
    // A copy, since a handler may end or restart this very finger.
    ActiveTouch active = found->second;
    deliver(active.touch, active.claims, &TouchHandler::onTouchMoved, true);
}

void TouchDispatcher::touchEnded(int id, Vec2 location) {
    finish(id, location, &TouchHandler::onTouchEnded, true);
}

void TouchDispatcher::touchCancelled(int id, Vec2 location) {
    // Every claimer hears a cancel, so each can undo its half-done gesture.
    finish(id, location, &TouchHandler::onTouchCancelled, false);
}

void TouchDispatcher::finish(int id, Vec2 location, Callback callback, bool stopAtSwallower) {
    auto found = touches_.find(id);
    if (found == touches_.end()) return;
    ActiveTouch active = std::move(found->second);
    // Forgotten before the callbacks run, so one of them may begin a new touch with the same id.
    // While disabled the finger is forgotten too, only without callbacks.
    touches_.erase(found);
    if (!enabled_) return;
    active.touch.moveTo(location);
    deliver(active.touch, active.claims, callback, stopAtSwallower);
}

void TouchDispatcher::deliver(Touch& touch, const std::vector<std::uint64_t>& claims, Callback callback,
                              bool stopAtSwallower) {
    const std::vector<Entry> order = entries_;
    for (const Entry& e : order) {
        bool claimed = std::find(claims.begin(), claims.end(), e.serial) != claims.end();
        if (!claimed || !isRegistered(e.serial)) continue;
        (e.handler->*callback)(touch);
        // touchBegan stops claiming at a swallower, so this cuts off a claimer only when
        // priorities have changed since.
        if (stopAtSwallower && e.swallows) break;
    }
}

}  // namespace stage
