/*
 * Scales a node on both axes independently, blending from the scale read at the start. ScaleBy
 * shares the update of ScaleTo and differs in how the end scale is set when it starts.
 */
#include "engine/actions/ScaleActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace stage {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    x_ = scaleX;
    y_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
    // The end scale is kept apart from the configured x_ and y_, which clone() and later starts
    // need unchanged.
    toX_ = x_;
    toY_ = y_;
}

void ScaleTo::update(float t) {
    target_->setScale(std::lerp(fromX_, toX_, t), std::lerp(fromY_, toY_, t));
}

ScaleTo* ScaleTo::clone() const { return create(getDuration(), x_, y_); }

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Must follow the base start, which reads fromX_ and sets toX_ to the bare factor: a factor of
    // 2 on a scale of 1.5 ends at 3.
    toX_ = fromX_ * x_;
    toY_ = fromY_ * y_;
}

ScaleBy* ScaleBy::clone() const { return create(getDuration(), x_, y_); }

// Factors undo each other by reciprocal, not by sign: 4 is reversed by 0.25.
ScaleBy* ScaleBy::reverse() const { return create(getDuration(), 1 / x_, 1 / y_); }

}  // namespace stage
