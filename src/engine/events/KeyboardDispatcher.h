#pragma once
// KeyboardDispatcher: key presses offered to the game, so screens can add
// shortcuts and answer the device's back key. Keys are named: "Back" (the
// back key; Escape on the desktop), "Enter", "Space", "Tab", "Backspace",
// "Delete", "Left", "Right", "Up", "Down", "Home", "End", "PageUp",
// "PageDown", "A".."Z", "0".."9", "F1".."F12", with the modifiers held
// before them when there are any ("Ctrl+Z", see KeyChord.h). The
// handler added last is asked first, so what opened later sits on top; the
// first that answers true takes the key. Handlers are not owned: remove one
// before it dies. A handler added during a dispatch is asked from the next
// key on; one removed during it is not asked again. While disabled (a
// scene change fades, as for touches) no key reaches a handler. Main
// thread only. The modifiers held at the moment (for a click with Shift)
// are told by the backend or the script driver.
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
    void removeAllHandlers() {
        handlers_.clear();
        first_ = nullptr;
    }
    // A handler asked before all the others, whenever they were added: a
    // screen that runs another inside it (the level editor over its battle)
    // keeps a key of its own. Null: none. Removing it clears the place.
    void setFirstHandler(KeyboardHandler* handler) { first_ = handler; }
    KeyboardHandler* firstHandler() const { return first_; }
    bool hasHandler(const KeyboardHandler* handler) const;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // True when a handler took the key.
    bool dispatch(const std::string& key);

    // The KeyModifier bits held down now.
    void setHeldModifiers(unsigned modifiers) { heldModifiers_ = modifiers; }
    unsigned heldModifiers() const { return heldModifiers_; }

private:
    std::vector<KeyboardHandler*> handlers_;  // in the order added
    KeyboardHandler* first_ = nullptr;
    bool enabled_ = true;
    unsigned heldModifiers_ = 0;
};

}  // namespace stage
