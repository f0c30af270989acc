#pragma once
// The art recipes: pictures described in a few words of JSON instead of
// drawn by hand. A recipe book is {"pictures": [recipe, ...]}; each recipe
// names its PNG file (a relative path with no "." or ".." parts), its size
// in pixels, its shape and colours. Reading a book gives every recipe or,
// at the first fault, only the reason, so a typo never makes half an asset
// tree. Unknown keys are faults too: a misspelt key would otherwise be
// silently dropped.
#include <cstdint>
#include <string>
#include <vector>

namespace zavro::art {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

// rect fills the picture; circle is the ellipse inscribed in it; ring is
// that ellipse with a hole of half its size in the middle.
enum class Shape { rect, circle, ring };

struct PictureRecipe {
    std::string file;
    int width = 0;
    int height = 0;
    Shape shape = Shape::rect;
    Colour fill;
    Colour border;        // default black
    int borderWidth = 0;  // pixels along every edge of the shape; 0: none
};

inline constexpr int kMaxPictureSide = 4096;

struct RecipeBook {
    std::vector<PictureRecipe> pictures;
    std::string error;  // empty when the whole book reads
};

RecipeBook parseRecipeBook(const std::string& text);

}  // namespace zavro::art
