#pragma once
// ShakeAction: for its duration, every frame puts its node at a random
// point around a fixed origin, at most strengthX and strengthY away on each
// axis; when it stops (also when it simply ends) the node is back at the
// origin. The origin is given, not taken from the node, so a shake that
// starts while another is still running returns to the true place.
// A shake is its own reverse. Only the node's position setter is used.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace stage {

class ShakeAction : public stage::ActionInterval {
public:
    static ShakeAction* actionWithDuration(float duration, float strengthX, float strengthY,
                                           const stage::Vec2& origin);
    static ShakeAction* actionWithDuration(float duration, float strength,
                                           const stage::Vec2& origin);
    bool init(float duration, float strengthX, float strengthY, const stage::Vec2& origin);

    void update(float t) override;
    void stop() override;
    ShakeAction* clone() const override;
    ShakeAction* reverse() const override;

private:
    float strengthX_ = 0;
    float strengthY_ = 0;
    stage::Vec2 origin_;
};

}  // namespace stage
