/*
 * Runs child actions side by side within one interval as long as the longest child.
 * startWithTarget() starts them all and marks them running, and update() converts the shared
 * progress to seconds and then to each running child's own progress. The running flag ensures that
 * a child is stopped once, either by update() at its own end or by stop() when the spawn is cut
 * short.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace stage {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float duration = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) return false;
        duration = std::max(duration, action->getDuration());
        parts_.push_back({action});
    }
    return initWithDuration(duration);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Part& part : parts_) {
        part.action->startWithTarget(target);
        part.running = true;
    }
}

void Spawn::stop() {
    for (Part& part : parts_) {
        if (part.running) part.action->stop();
        part.running = false;
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    bool atEnd = t >= 1;
    // With children of 1 and 4 seconds, t = 0.5 gives time 2: the first is finished and the second
    // gets 2 / 4 = 0.5.
    double time = double(t) * getDuration();
    for (Part& part : parts_) {
        if (!part.running) continue;
        FiniteTimeAction* action = part.action.get();
        double duration = action->getDuration();
        if (atEnd || duration <= 0 || time + kActionEndMargin >= duration) {
            // Cleared before the calls below, so a stop() of the spawn made from inside them does
            // not stop this child again.
            part.running = false;
            action->update(1);
            action->stop();
        } else {
            action->update(static_cast<float>(time / duration));
        }
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Part& part : parts_) copies.push_back(part.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const Part& part : parts_) {
        FiniteTimeAction* action = part.action->reverse();
        if (!action) return nullptr;
        // For children of 1 and 3 seconds, the reversed short one waits 2 seconds, so that both
        // end at 3.
        float wait = getDuration() - action->getDuration();
        if (wait > 0) action = Sequence::create({DelayTime::create(wait), action});
        reversed.push_back(action);
    }
    return create(reversed);
}

}  // namespace stage
