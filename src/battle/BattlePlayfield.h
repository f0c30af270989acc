#pragma once
// The part of the design canvas where a battle's devils and blocks can be
// seen and reached: inside the walls, above the battery's panel (its
// buttons and energy bar) and below the top bar. Measured on the battle's
// own layouts as they stand on a screen of the canvas's shape; a taller
// screen moves the top bar up and only gives more room. Pixels, in the
// layout file's coordinates (the canvas before its origin on the screen is
// added). Nothing when the asset root lacks either layout.
#include <optional>

#include "engine/base/Geometry.h"

namespace zavro {

std::optional<stage::Rect> battlePlayfield();

}  // namespace zavro
