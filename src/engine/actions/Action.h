#pragma once
// Action: something a node does over time, stepped by the action manager.
// startWithTarget() binds it to a node and starts it; step(dt) advances it;
// once isDone() the manager calls stop() and drops it. clone() gives a fresh
// unstarted copy (copy of the configuration, not of the progress); reverse()
// gives the action that undoes it, where that is meaningful, else null.
// create(), clone() and reverse() return autoreleased objects.
#include "engine/base/Ref.h"

namespace stage {

class Node;

inline constexpr int kInvalidActionTag = -1;

// Frame times add up with rounding: an action, or a part of a composite
// action, within this many seconds of its end is at its end.
inline constexpr double kActionEndMargin = 1e-6;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) { target_ = target; }
    virtual void stop() { target_ = nullptr; }
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    virtual Action* clone() const = 0;
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;

private:
    int tag_ = kInvalidActionTag;
};

// An action with a duration: update(t) receives the progress t from 0 to 1.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    // update(t) with 0 <= t <= 1: the state of the action at progress t.
    virtual void update(float t) = 0;
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

protected:
    float duration_ = 0;
};

// The base of every action that runs for a time, including the game's own:
// derive, implement update(t), clone() and startWithTarget() as needed.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float duration);

private:
    double elapsed_ = 0;
};

// An action that happens at once: the first step completes it.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

private:
    bool done_ = false;
};

}  // namespace stage
