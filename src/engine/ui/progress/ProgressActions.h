#pragma once
// ProgressTo: moves a ProgressTimer's percentage from its value at the start
// to the given one. ProgressFromTo: from one given percentage to another;
// its reverse runs back. On a node that is not a progress timer both do
// nothing.
#include "engine/actions/Action.h"

namespace stage {

class ProgressTimer;

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    bool init(float duration, float percentage);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

protected:
    ProgressTimer* timer_ = nullptr;
    float from_ = 0;
    float to_ = 0;
};

class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    void startWithTarget(Node* target) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

private:
    float start_ = 0;
};

}  // namespace stage
