#pragma once
// Sequence: runs its actions one after the other; its duration is the sum
// of theirs. Each is started when its turn comes, from the state the one
// before left, and finished with update(1) and stop() before the next one
// starts, so the sequence ends in the exact final state of its last action.
// A frame that jumps over several actions still runs each of them once, in
// order; instant actions run exactly once. The actions are retained; a null
// among them makes create() fail. reverse() is the reversed actions in
// reverse order, or null if one of them has no reverse.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace stage {

class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

private:
    float progressOf(std::size_t index, double time) const;

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> ends_;  // seconds from the start to the end of each action
    std::size_t current_ = 0;  // the first action not yet finished
    bool currentStarted_ = false;
};

}  // namespace stage
