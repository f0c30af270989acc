#pragma once
// Paths written as in SVG's "d" attribute, a subset: M, L, H, V, C, Q and
// Z, upper case absolute and lower case relative to the current point,
// numbers apart by spaces or commas. Quadratic curves become cubic ones.
#include <optional>
#include <string>

#include "Model.h"

namespace zavro::art {

// Nothing when the text is not such a path (or draws nothing).
std::optional<Path> parsePathText(const std::string& text);

}  // namespace zavro::art
