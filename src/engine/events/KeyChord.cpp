/*
 * Brings key chords written in any case to one spelling. The text is cut at each '+'; the last
 * word must be a key and those before it modifiers, and the name is then put together in a fixed
 * order, so "shift+ctrl+z" and "Control+Shift+Z" both give "Ctrl+Shift+Z". An unknown word or a
 * repeated modifier makes the whole chord fail.
 */
#include "engine/events/KeyChord.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace stage {

namespace {

// Every named key but the letters, digits and function keys.
const char* const kNamedKeys[] = {"Back",  "Enter", "Space", "Tab",  "Backspace", "Delete", "Left",
                                  "Right", "Up",    "Down",  "Home", "End",       "PageUp", "PageDown"};

// Other words people use for a key.
const struct {
    // Must be lower case, because it is compared with a lowered word.
    const char* alias;
    const char* key;
} kAliases[] = {{"escape", "Back"}, {"esc", "Back"}, {"return", "Enter"}, {"del", "Delete"}};

// The order of the entries is the order of modifiers in a chord's name.
const struct {
    const char* name;
    unsigned modifier;
} kModifiers[] = {{"Ctrl", kModifierCtrl}, {"Alt", kModifierAlt}, {"Shift", kModifierShift}};

std::string lowered(std::string text) {
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Gives at least one part, so back() is valid on the result. Empty parts are kept, which makes
// "ctrl+" and "ctrl++" fail as keys.
std::vector<std::string> splitOnPlus(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t plus = text.find('+', start);
        // At the last part plus is npos, and substr cuts the oversized length at the end of the
        // text.
        parts.push_back(text.substr(start, plus - start));
        if (plus == std::string::npos) return parts;
        start = plus + 1;
    }
}

std::optional<unsigned> modifierOf(const std::string& word) {
    std::string low = lowered(word);
    if (low == "control") low = "ctrl";
    for (const auto& m : kModifiers) {
        if (low == lowered(m.name)) return m.modifier;
    }
    return std::nullopt;
}

std::optional<std::string> keyOf(const std::string& word) {
    std::string low = lowered(word);
    for (const auto& a : kAliases) {
        if (low == a.alias) return std::string(a.key);
    }
    for (const char* key : kNamedKeys) {
        if (low == lowered(key)) return std::string(key);
    }
    // Letters, digits and function keys have no table; upper case is their proper spelling, as
    // "f5" to "F5".
    std::string upper = word;
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
    if (isKeyName(upper)) return upper;
    return std::nullopt;
}

// Modifiers joined by '+'; nothing when one is unknown or repeated.
std::optional<unsigned> modifiersOf(const std::vector<std::string>& words) {
    unsigned modifiers = kModifierNone;
    for (const std::string& word : words) {
        std::optional<unsigned> modifier = modifierOf(word);
        // A bit already set means a repeat, so "ctrl+control+z" is refused.
        if (!modifier || (modifiers & *modifier)) return std::nullopt;
        modifiers |= *modifier;
    }
    return modifiers;
}

}  // namespace

std::string chordName(const std::string& key, unsigned modifiers) {
    std::string name;
    for (const auto& m : kModifiers) {
        if (modifiers & m.modifier) name += std::string(m.name) + "+";
    }
    return name + key;
}

// Exact in case: "Z" is a key name, "z" is not.
bool isKeyName(const std::string& key) {
    if (key.size() == 1) return (key[0] >= 'A' && key[0] <= 'Z') || (key[0] >= '0' && key[0] <= '9');
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' &&
        std::all_of(key.begin() + 1, key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        int number = std::stoi(key.substr(1));
        // Accepts F1 to F12; the test for a leading zero refuses "F05".
        return number >= 1 && number <= 12 && key[1] != '0';
    }
    return std::find_if(std::begin(kNamedKeys), std::end(kNamedKeys),
                        [&](const char* named) { return key == named; }) != std::end(kNamedKeys);
}

std::optional<std::string> parseChord(const std::string& text) {
    std::vector<std::string> words = splitOnPlus(text);
    std::optional<std::string> key = keyOf(words.back());
    if (!key) return std::nullopt;
    words.pop_back();
    std::optional<unsigned> modifiers = modifiersOf(words);
    if (!modifiers) return std::nullopt;
    return chordName(*key, *modifiers);
}

std::optional<unsigned> parseModifiers(const std::string& text) {
    // Counts only when alone: "none+shift" is refused, and so is empty text.
    if (lowered(text) == "none") return kModifierNone;
    return modifiersOf(splitOnPlus(text));
}

}  // namespace stage
