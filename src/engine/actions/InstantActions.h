#pragma once
// Actions that happen at once, each the moment its turn comes:
// CallFunc calls a function, CallFuncN calls it with the node. RemoveSelf
// removes the node from its parent with cleanup, which ends the node's
// actions; of a sequence holding it, only what falls due in the same frame
// still runs. Show and Hide set the node's visibility and reverse each
// other. An empty function is not called.
#include <functional>

#include "engine/actions/Action.h"

namespace stage {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;

private:
    std::function<void()> function_;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);

    void update(float t) override;
    CallFuncN* clone() const override;

private:
    std::function<void(Node*)> function_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
    bool init() { return true; }

    void update(float t) override;
    RemoveSelf* clone() const override;
};

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

}  // namespace stage
