/*
 * Carries out one-off effects from update(), whose progress argument is ignored, so an effect
 * happens once for each update call. The node-related ones act on target_ and therefore need to
 * have been started on a node first. Clones carry the same function or effect.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace stage {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float) {
    // Calling an empty std::function would throw, so an empty one makes this a step without
    // effect.
    if (function_) function_();
}

// Copies the std::function with its captures: values captured by copy are duplicated, while
// captured pointers and references still lead to the same objects.
CallFunc* CallFunc::clone() const { return create(function_); }

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    function_ = std::move(function);
    return true;
}

void CallFuncN::update(float) {
    if (function_) function_(target_);
}

CallFuncN* CallFuncN::clone() const { return create(function_); }

RemoveSelf* RemoveSelf::create() { return createAutoreleased<RemoveSelf>(); }

void RemoveSelf::update(float) { target_->removeFromParent(true); }

RemoveSelf* RemoveSelf::clone() const { return create(); }

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::update(float) { target_->setVisible(true); }

Show* Show::clone() const { return create(); }

ActionInstant* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::update(float) { target_->setVisible(false); }

Hide* Hide::clone() const { return create(); }

ActionInstant* Hide::reverse() const { return Show::create(); }

}  // namespace stage
