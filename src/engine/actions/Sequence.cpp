/*
 * Plays child actions back to back by turning the sequence's progress into seconds and comparing
 * that with a table of running end times. init() builds the table, startWithTarget() rewinds to
 * the first child, and update() finishes the children that are due and passes partial progress to
 * the one still running. current_ and currentStarted_ carry the position between updates, so
 * moving back needs a new startWithTarget().
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace stage {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double end = 0;
    for (FiniteTimeAction* action : actions) {
        if (!action) return false;
        end += action->getDuration();
        actions_.emplace_back(action);
        ends_.push_back(end);
    }
    return initWithDuration(static_cast<float>(end));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Once a child has finished, currentStarted_ is false, so it is not stopped twice and actions_
    // is not indexed past its end after the last one.
    if (currentStarted_) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (actions_.empty()) return;
    bool atEnd = t >= 1;
    double time = atEnd ? ends_.back() : t * ends_.back();
    // One update may finish several children: with ends at 1, 2 and 5, a first update at time 3
    // finishes two and gives the third (3 - 2) / 3.
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        // One of no duration is due as soon as its turn comes.
        bool due = atEnd || action->getDuration() <= 0 ||
                   time + kActionEndMargin >= ends_[current_];
        if (!due) {
            action->update(progressOf(current_, time));
            return;
        }
        action->update(1);
        action->stop();
        currentStarted_ = false;
        ++current_;
    }
}

float Sequence::progressOf(std::size_t index, double time) const {
    double duration = actions_[index]->getDuration();
    // update() treats a duration of zero as due and never asks for its progress, so the divisor
    // below is positive.
    double start = ends_[index] - duration;
    return static_cast<float>(std::clamp((time - start) / duration, 0.0, 1.0));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& action : actions_) copies.push_back(action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteTimeAction* action = (*it)->reverse();
        if (!action) return nullptr;
        reversed.push_back(action);
    }
    return create(reversed);
}

}  // namespace stage
