#pragma once
// MoveTo: moves its node in a straight line from where it is at the start to
// an end position, which it reaches exactly.
// MoveBy: moves its node by an offset. Moves that others make meanwhile
// (another MoveBy, a position set by hand) are kept and add up with it.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace stage {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;

private:
    Vec2 end_;
    Vec2 start_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace stage
