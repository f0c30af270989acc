#pragma once
// DelayTime: does nothing for its duration; a pause inside a sequence.
#include "engine/actions/Action.h"

namespace stage {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    void update(float) override {}
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace stage
