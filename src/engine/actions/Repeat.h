#pragma once
// Repeat: runs an action a number of times; its duration is theirs summed.
// RepeatForever: runs an action again and again until it is stopped; it is
// never done. Between two runs the action is finished with update(1) and
// stop(), then started again from the state it left, and the time a frame
// runs past the end counts in the next run; a frame that spans several runs
// runs each of them, up to 64 (the whole runs beyond are skipped). An
// action of no duration runs once a frame under RepeatForever. The action
// is retained; a null one makes create() fail.
#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace stage {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;

private:
    RefPtr<FiniteTimeAction> action_;
    unsigned times_ = 0;
    unsigned finished_ = 0;  // runs finished since the start
};

class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

private:
    void restart();

    RefPtr<FiniteTimeAction> action_;
    double elapsed_ = 0;  // time into the current run
};

}  // namespace stage
