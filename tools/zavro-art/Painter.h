#pragma once
// Paints a recipe's picture: width * height RGBA quadruples, rows from the
// top, straight (not premultiplied) alpha. Outside the shape is fully
// transparent. Each pixel is sampled on a 4 x 4 grid, so curved edges are
// smooth and a picture's colours depend on nothing but its recipe.
#include <cstdint>
#include <vector>

#include "Recipe.h"

namespace zavro::art {

std::vector<std::uint8_t> paint(const PictureRecipe& recipe);

}  // namespace zavro::art
