#pragma once
// TouchDispatcher: hands each finger to targeted handlers. Lower priority
// values are asked first and, among equal priorities, the handler registered
// last, so what opened later sits on top. On began every handler in order
// may claim the touch, until a claimer that swallows; moved and ended go to
// the claimers in the same order and stop after a swallowing one, while
// cancelled reaches every claimer. Handlers are not owned: remove one before
// it dies. Registering during a dispatch takes effect from the next event;
// a handler removed during one is not called again, and a removed handler
// loses its claims. While disabled every event is dropped, and a finger that
// went down meanwhile stays unknown until it lifts.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/events/Touch.h"
#include "engine/events/TouchHandler.h"

namespace stage {

class TouchDispatcher {
public:
    // Registering a handler that is already registered changes nothing.
    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows);
    void removeHandler(TouchHandler* handler);
    void removeAllHandlers();
    void setPriority(TouchHandler* handler, int priority);
    bool hasHandler(const TouchHandler* handler) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void touchBegan(int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id, Vec2 location);

private:
    // A registration; the serial orders equal priorities and tells a handler
    // that was removed and registered again from its former self.
    struct Entry {
        TouchHandler* handler;
        int priority;
        bool swallows;
        std::uint64_t serial;
    };
    struct ActiveTouch {
        Touch touch;
        std::vector<std::uint64_t> claims;
    };
    using Callback = void (TouchHandler::*)(Touch&);

    bool isRegistered(std::uint64_t serial) const;
    void sortEntries();
    void deliver(Touch& touch, const std::vector<std::uint64_t>& claims, Callback callback,
                 bool stopAtSwallower);
    void finish(int id, Vec2 location, Callback callback, bool stopAtSwallower);

    std::vector<Entry> entries_;
    std::map<int, ActiveTouch> touches_;
    std::uint64_t nextSerial_ = 0;
    bool enabled_ = true;
};

}  // namespace stage
