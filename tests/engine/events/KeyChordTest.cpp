/*
 * Checks the two directions of key naming: chordName builds a name from a key and modifier flags,
 * and parseChord turns loosely written text into that same form or refuses it. parseModifiers is
 * tested on text that holds modifiers without a key.
 */
#include <gtest/gtest.h>

#include "engine/events/KeyChord.h"

namespace stage {
namespace {

TEST(KeyChordTest, NamesModifiersInOneOrderBeforeTheKey) {
    EXPECT_EQ(chordName("Z", kModifierNone), "Z");
    // The flags are combined with |, so the order they are written in is lost and the name's order
    // has to come from chordName.
    EXPECT_EQ(chordName("Z", kModifierShift | kModifierCtrl), "Ctrl+Shift+Z");
    EXPECT_EQ(chordName("Delete", kModifierAlt | kModifierShift | kModifierCtrl), "Ctrl+Alt+Shift+Delete");
}

TEST(KeyChordTest, ReadsChordsAsPeopleWriteThem) {
    const struct {
        const char* text;
        const char* chord;  // null: refused
    } cases[] = {
        {"ctrl+z", "Ctrl+Z"},        {"CTRL+Y", "Ctrl+Y"},          {"control+s", "Ctrl+S"},
        {"shift+ctrl+z", "Ctrl+Shift+Z"}, {"alt+f4", "Alt+F4"},     {"delete", "Delete"},
        {"del", "Delete"},           {"escape", "Back"},            {"back", "Back"},
        {"pagedown", "PageDown"},    {"f12", "F12"},                {"7", "7"},
        {"f13", nullptr},            {"f0", nullptr},               {"ctrl", nullptr},
        {"", nullptr},               {"+", nullptr},                {"ctrl++z", nullptr},
        {"shift+shift+a", nullptr},  {"meta+a", nullptr},           {"zz", nullptr},
    };
    // A null chord selects the refusal check. Refused are a modifier without a key, empty parts as
    // in "ctrl++z", a repeated modifier, and unknown names.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::optional<std::string> chord = parseChord(c.text);
        if (c.chord) {
            ASSERT_TRUE(chord);
            EXPECT_EQ(*chord, c.chord);
        } else {
            EXPECT_FALSE(chord);
        }
    }
}

TEST(KeyChordTest, ReadsModifiersAlone) {
    EXPECT_EQ(parseModifiers("none"), kModifierNone);
    EXPECT_EQ(parseModifiers("Shift"), kModifierShift);
    EXPECT_EQ(parseModifiers("alt+ctrl"), kModifierAlt | kModifierCtrl);
    // Refused text tests false, whereas "none" above is a valid answer that equals kModifierNone.
    EXPECT_FALSE(parseModifiers(""));
    EXPECT_FALSE(parseModifiers("shift+z"));
    EXPECT_FALSE(parseModifiers("ctrl+ctrl"));
}

}  // namespace
}  // namespace stage
