#pragma once
// CircleByAction: moves its node around a centre, sweeping `angle` degrees
// over the duration from the node's angle at the start; positive angles
// turn clockwise (y up). The radius is the node's distance from the centre
// at the start. With turnWithCircle the node turns with the circle: its
// rotation (clockwise, as every node's) keeps its x axis along the circle.
// Moves that others make meanwhile (another action, a body pushed by the
// physics) shift the whole circle with the node instead of being undone;
// the shifted centre stays for later runs of the same action, as under a
// RepeatForever. Only the node's position and rotation accessors are used,
// so the node may keep them in a physics body.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace stage {

class CircleByAction : public stage::ActionInterval {
public:
    static CircleByAction* create(float duration, const stage::Vec2& centre, float angle,
                                  bool turnWithCircle);
    bool init(float duration, const stage::Vec2& centre, float angle, bool turnWithCircle);

    void startWithTarget(stage::Node* target) override;
    void update(float t) override;
    CircleByAction* clone() const override;
    CircleByAction* reverse() const override;

private:
    stage::Vec2 centre_;
    float angle_ = 0;
    bool turnWithCircle_ = false;
    float radius_ = 0;
    stage::Vec2 startPosition_;
    stage::Vec2 lastPosition_;
};

}  // namespace stage
