#pragma once
// RotateTo: turns its node to an angle in degrees (clockwise positive) the
// short way, by at most half a turn, and ends at exactly that angle. The
// start is read as the equal angle nearest to it, so the node's rotation
// may jump by whole turns on the first frame; what is drawn does not.
// RotateBy: turns its node by an angle from its rotation at the start.
#include "engine/actions/Action.h"

namespace stage {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

private:
    float end_ = 0;
    float start_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float delta_ = 0;
    float start_ = 0;
};

}  // namespace stage
