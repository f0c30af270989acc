#pragma once
// KeyChord: a key pressed together with modifier keys, as one name for the
// keyboard dispatcher: the modifiers held, in the order Ctrl, Alt, Shift,
// each followed by '+', then the key's own name ("Ctrl+Z", "Ctrl+Shift+Z",
// "Delete"). A key pressed alone keeps its plain name, so handlers that
// answer "Space" are not reached by Ctrl+Space.
#include <optional>
#include <string>

namespace stage {

enum KeyModifier : unsigned {
    kModifierNone = 0,
    kModifierShift = 1,
    kModifierCtrl = 2,
    kModifierAlt = 4,
};

// The dispatcher's name of `key` pressed with `modifiers`.
std::string chordName(const std::string& key, unsigned modifiers);

// True for the names of the keys the engine offers (see KeyboardDispatcher).
bool isKeyName(const std::string& key);

// A chord as people write it, in any case ("ctrl+z", "Shift+Delete",
// "escape"), as the dispatcher names it; nothing for an unknown key or
// modifier, or a modifier given twice.
std::optional<std::string> parseChord(const std::string& text);

// Modifiers alone ("shift", "ctrl+shift", "none"); nothing for anything else.
std::optional<unsigned> parseModifiers(const std::string& text);

}  // namespace stage
