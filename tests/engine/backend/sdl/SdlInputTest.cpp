/*
 * Two tables check helpers of the SDL backend: the name under which a key reaches the game, and
 * the first window size chosen for a display.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/KeyNames.h"
#include "engine/backend/sdl/WindowSize.h"

namespace stage {
namespace {

// An empty name marks a key that is not offered, such as Caps Lock or F13. Two keys may share one
// name.
TEST(KeyNamesTest, NamesTheKeysOfferedToTheGame) {
    const struct {
        SDL_Keycode key;
        const char* name;
    } cases[] = {
        {SDLK_ESCAPE, "Back"}, {SDLK_AC_BACK, "Back"}, {SDLK_RETURN, "Enter"}, {SDLK_KP_ENTER, "Enter"},
        {SDLK_SPACE, "Space"}, {SDLK_LEFT, "Left"},    {SDLK_DOWN, "Down"},    {SDLK_a, "A"},
        {SDLK_z, "Z"},         {SDLK_0, "0"},          {SDLK_9, "9"},          {SDLK_F1, "F1"},
        {SDLK_F12, "F12"},     {SDLK_LSHIFT, ""},      {SDLK_CAPSLOCK, ""},    {SDLK_F13, ""},
        {SDLK_DELETE, "Delete"}, {SDLK_HOME, "Home"},  {SDLK_END, "End"},      {SDLK_PAGEUP, "PageUp"},
        {SDLK_PAGEDOWN, "PageDown"}, {SDLK_LCTRL, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engineKeyName(c.key), c.name);
    }
}

// For 1920 x 1040 the height is 1040 * 0.9 = 936 and the width 936 * 640 / 960 = 624. For 100 x
// 100 the floor of 960 / 6 = 160 applies, and the width 106.67 is cut to 106.
TEST(WindowSizeTest, FitsTheCanvasAspectIntoTheDisplay) {
    const struct {
        Size display;
        Size expected;
    } cases[] = {
        {{1920, 1040}, {624, 936}},   // nine tenths of the height
        {{3840, 2160}, {640, 960}},   // never above the canvas
        {{1000, 600}, {360, 540}},
        {{800, 1280}, {640, 960}},
        {{100, 100}, {106, 160}},     // never below a sixth
        {{0, 0}, {640, 960}},         // unknown display
        {{-5, 300}, {640, 960}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.display.width << " x " << c.display.height);
        EXPECT_EQ(initialWindowSize(c.display, {640, 960}), c.expected);
    }
    // A canvas without width has no aspect to keep, so the result is the empty size.
    EXPECT_EQ(initialWindowSize({1000, 1000}, {0, 960}), Size());
}

}  // namespace
}  // namespace stage
