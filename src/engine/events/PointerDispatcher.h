#pragma once
// PointerDispatcher: what a desktop pointer does besides touching: a click
// of the secondary (right) button and turns of the wheel, at a point in
// design units. Steps of the wheel are signed: positive away from the
// user. As for keys, the handler added last is asked first and the first
// that answers true takes the event; handlers are not owned, and one
// removed during a dispatch is not asked again. While disabled (a scene
// change fades) nothing reaches a handler. The director queues the events
// and dispatches them after the frame's touches. Main thread only.
#include <vector>

#include "engine/base/Geometry.h"

namespace stage {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // True when the handler used the event.
    virtual bool onSecondaryClick(const Vec2&) { return false; }
    virtual bool onWheel(const Vec2&, int) { return false; }
};

class PointerDispatcher {
public:
    // Adding a handler that is already there changes nothing.
    void addHandler(PointerHandler* handler);
    void removeHandler(PointerHandler* handler);
    void removeAllHandlers() { handlers_.clear(); }
    bool hasHandler(const PointerHandler* handler) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // True when a handler took the event.
    bool secondaryClick(const Vec2& at);
    bool wheel(const Vec2& at, int steps);

private:
    template <typename Ask>
    bool offer(Ask ask);

    std::vector<PointerHandler*> handlers_;  // in the order added
    bool enabled_ = true;
};

}  // namespace stage
