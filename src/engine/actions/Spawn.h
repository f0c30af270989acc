#pragma once
// Spawn: runs its actions at the same time, all started together; its
// duration is the longest of theirs. Each one finishes at its own end with
// update(1) and stop() and is left alone after that. The actions are
// retained; a null among them makes create() fail. reverse() plays it
// backwards in time: the reversed actions, the shorter ones after a wait so
// that all end together; null if one of them has no reverse.
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

namespace stage {

class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

private:
    struct Part {
        RefPtr<FiniteTimeAction> action;
        bool running = false;
    };
    std::vector<Part> parts_;
};

}  // namespace stage
