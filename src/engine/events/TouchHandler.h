#pragma once
// TouchHandler: what the touch dispatcher talks to. onTouchBegan answers
// whether the handler claims the touch; only a claimer hears the rest of it.
#include "engine/events/Touch.h"

namespace stage {

class TouchHandler {
public:
    virtual ~TouchHandler() = default;

    virtual bool onTouchBegan(Touch& touch) = 0;
    virtual void onTouchMoved(Touch&) {}
    virtual void onTouchEnded(Touch&) {}
    virtual void onTouchCancelled(Touch&) {}
};

}  // namespace stage
