#pragma once
// Easing: runs an interval action over the same time with its progress
// bent by a power curve of the given rate (> 0; otherwise create() fails):
//   EaseIn     t^rate                 starts slow
//   EaseOut    t^(1/rate)             ends slow
//   EaseInOut  (2t)^rate / 2 in the first half, mirrored in the second
// Each starts at 0 and ends at exactly 1. The reverse of EaseIn is EaseOut
// of the reversed action and the other way round; EaseInOut keeps its curve.
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace stage {

class ActionEase : public ActionInterval {
public:
    bool init(ActionInterval* action, float rate);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return action_.get(); }
    float getRate() const { return rate_; }

protected:
    virtual float ease(float t) const = 0;

    RefPtr<ActionInterval> action_;
    float rate_ = 1;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* action, float rate);

    EaseIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* action, float rate);

    EaseOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    float ease(float t) const override;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;

protected:
    float ease(float t) const override;
};

}  // namespace stage
