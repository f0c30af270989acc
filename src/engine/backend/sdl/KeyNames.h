#pragma once
// KeyNames: the engine's name of a desktop key (see KeyboardDispatcher):
// Escape and the keyboard's back key are "Back". Keys without a name give
// an empty one and are not offered to the game.
#include <SDL_keycode.h>

#include <string>

namespace stage {

std::string engineKeyName(SDL_Keycode key);

}  // namespace stage
