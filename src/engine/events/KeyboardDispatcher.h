#pragma once
// KeyboardDispatcher: key presses offered to the game, so screens can add
// shortcuts and answer the device's back key. Keys are named: "Back" (the
// back key; Escape on the desktop), "Enter", "Space", "Tab", "Backspace",
// "Left", "Right", "Up", "Down", "A".."Z", "0".."9", "F1".."F12". The
// handler added last is asked first, so what opened later sits on top; the
// first that answers true takes the key. Handlers are not owned: remove one
// before it dies. A handler added during a dispatch is asked from the next
// key on; one removed during it is not asked again. While disabled (a
// scene change fades, as for touches) no key reaches a handler. Main
// thread only.
#include <string>
#include <vector>

namespace stage {

class KeyboardHandler {
public:
    virtual ~KeyboardHandler() = default;
    // True when the handler used the key.
    virtual bool onKeyPressed(const std::string& key) = 0;
};

class KeyboardDispatcher {
public:
    static KeyboardDispatcher& getInstance();

    // Adding a handler that is already there changes nothing.
    void addHandler(KeyboardHandler* handler);
    void removeHandler(KeyboardHandler* handler);
    void removeAllHandlers() { handlers_.clear(); }
    bool hasHandler(const KeyboardHandler* handler) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // True when a handler took the key.
    bool dispatch(const std::string& key);

private:
    std::vector<KeyboardHandler*> handlers_;  // in the order added
    bool enabled_ = true;
};

}  // namespace stage
