#pragma once
// BezierTo: moves its node along the cubic Bezier curve that starts where
// the node is and ends at the configured end position, which it reaches
// exactly; the control points are positions too.
// BezierBy: the same with every point an offset from the start. Like MoveBy,
// it keeps moves that others make meanwhile.
#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace stage {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierTo : public ActionInterval {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierTo* clone() const override;

private:
    BezierConfig config_;
    Vec2 start_;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* clone() const override;
    BezierBy* reverse() const override;

private:
    BezierConfig config_;
    Vec2 start_;
    Vec2 previous_;
};

}  // namespace stage
