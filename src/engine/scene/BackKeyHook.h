#pragma once
// BackKeyHook: lets the back key press the one button a player taps to
// close a panel or to go back. Its button asks for the key while it is in
// the running scene (attach in onEnter, detach in onExit), so the button of
// a panel opened later is asked first. Seen on screen (visible with all its
// ancestors), the button takes the key whether it can answer now or not: a
// panel that cannot close yet, still opening, keeps the key from the screen
// behind it. It is pressed only when `canPress` says a tap would reach it.
#include <functional>
#include <string>

#include "engine/events/KeyboardDispatcher.h"

namespace stage {

class Node;

class BackKeyHook : public KeyboardHandler {
public:
    BackKeyHook(const Node& button, std::function<bool()> canPress, std::function<void()> press);
    ~BackKeyHook() override;
    BackKeyHook(const BackKeyHook&) = delete;
    BackKeyHook& operator=(const BackKeyHook&) = delete;

    void attach();
    void detach();

    bool onKeyPressed(const std::string& key) override;

private:
    bool seen() const;

    const Node& button_;
    std::function<bool()> canPress_;
    std::function<void()> press_;
};

}  // namespace stage
