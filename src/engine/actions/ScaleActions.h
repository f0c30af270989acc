#pragma once
// ScaleTo: scales its node from its scale at the start to the given x and y
// scales, which it reaches exactly.
// ScaleBy: multiplies the node's scale at the start by the given factors.
#include "engine/actions/Action.h"

namespace stage {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    // The configured values: scales for ScaleTo, factors for ScaleBy.
    float x_ = 1;
    float y_ = 1;
    float fromX_ = 1;
    float fromY_ = 1;
    float toX_ = 1;
    float toY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);

    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;
};

}  // namespace stage
