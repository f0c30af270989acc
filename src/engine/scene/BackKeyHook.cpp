/*
 * Registers a button's hook with the keyboard dispatcher while the button is running, and answers
 * "Back" by running the press callback if the button is visible and canPress_ agrees.
 */
#include "engine/scene/BackKeyHook.h"

#include <utility>

#include "engine/scene/Node.h"

namespace stage {

BackKeyHook::BackKeyHook(const Node& button, std::function<bool()> canPress, std::function<void()> press)
    : button_(button), canPress_(std::move(canPress)), press_(std::move(press)) {}

// Covers a hook destroyed while still attached, whose raw pointer the dispatcher was given.
BackKeyHook::~BackKeyHook() { detach(); }

void BackKeyHook::attach() {
    if (button_.isRunning()) KeyboardDispatcher::getInstance().addHandler(this);
}

void BackKeyHook::detach() { KeyboardDispatcher::getInstance().removeHandler(this); }

bool BackKeyHook::seen() const {
    for (const Node* node = &button_; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

bool BackKeyHook::onKeyPressed(const std::string& key) {
    if (key != "Back" || !seen()) return false;
    if (canPress_()) press_();
    return true;
}

}  // namespace stage
