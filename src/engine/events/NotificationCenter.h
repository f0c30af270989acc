#pragma once
// NotificationCenter: named broadcasts to member call-backs, one observer per
// (target, name). A post is synchronous and calls the observers of its name
// in the order they were added, keeping the posted object alive until the
// last one returns. Observers may be added and removed from inside a post:
// one removed before its turn is skipped, one added is first called by the
// next post. An observer given a sender hears only posts of that very
// object; the sender is compared, never used. Targets and senders are not
// retained: remove a target's observers before it dies. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Ref.h"

namespace stage {

class NotificationCenter {
public:
    static NotificationCenter& getInstance();

    // Adding a (target, name) pair that is already observed changes nothing.
    template <class T>
    void addObserver(T* target, void (std::type_identity_t<T>::*callback)(Ref*),
                     const std::string& name, Ref* sender = nullptr) {
        add(target, name, sender, [target, callback](Ref* object) { (target->*callback)(object); });
    }
    void removeObserver(const void* target, const std::string& name);
    int removeAllObservers(const void* target);
    bool hasObserver(const void* target, const std::string& name) const;
    void clear();

    void postNotification(const std::string& name, Ref* object = nullptr);

private:
    struct Observer {
        const void* target;
        std::string name;
        const Ref* sender;
        std::function<void(Ref*)> callback;
        bool removed = false;
    };
    // Shared so that a post can hold on to its observers while they are
    // removed from the list underneath it.
    using ObserverPtr = std::shared_ptr<Observer>;

    void add(const void* target, const std::string& name, const Ref* sender,
             std::function<void(Ref*)> callback);
    template <class Pred>
    int removeIf(Pred matches);

    std::vector<ObserverPtr> observers_;
};

}  // namespace stage
