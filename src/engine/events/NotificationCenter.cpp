/*
 * Holds observers in the order added and calls those that match a post. A post works on its own
 * copy of the matching pointers, while every removal goes through removeIf, which marks the
 * observer; the removed flag is how a running post learns of it.
 */
#include "engine/events/NotificationCenter.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"
#include "engine/base/RefPtr.h"

namespace stage {

NotificationCenter& NotificationCenter::getInstance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::add(const void* target, const std::string& name, const Ref* sender,
                             std::function<void(Ref*)> callback) {
    // The sender is not part of the key: a second add with another sender or callback leaves the
    // first as it was.
    if (hasObserver(target, name)) return;
    observers_.push_back(std::make_shared<Observer>(Observer{target, name, sender, std::move(callback)}));
}

template <class Pred>
int NotificationCenter::removeIf(Pred matches) {
    int removed = 0;
    std::erase_if(observers_, [&](const ObserverPtr& observer) {
        if (!matches(*observer)) return false;
        observer->removed = true;
        ++removed;
        return true;
    });
    return removed;
}

void NotificationCenter::removeObserver(const void* target, const std::string& name) {
    removeIf([&](const Observer& o) { return o.target == target && o.name == name; });
}

int NotificationCenter::removeAllObservers(const void* target) {
    return removeIf([&](const Observer& o) { return o.target == target; });
}

void NotificationCenter::clear() {
    removeIf([](const Observer&) { return true; });
}

bool NotificationCenter::hasObserver(const void* target, const std::string& name) const {
    for (const ObserverPtr& o : observers_) {
        if (o->target == target && o->name == name) return true;
    }
    return false;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    if (EngineEvents::isListening()) EngineEvents::record("notification", {{"name", name}});
    RefPtr<Ref> keepAlive(object);
    std::vector<ObserverPtr> listening;
    for (const ObserverPtr& o : observers_) {
        // A post without an object reaches only the observers that named no sender.
        if (o->name == name && (!o->sender || o->sender == object)) listening.push_back(o);
    }
    for (const ObserverPtr& o : listening) {
        // The copied pointer keeps the callback alive even while it removes its own observer.
        if (!o->removed) o->callback(object);
    }
}

}  // namespace stage
