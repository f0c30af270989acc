#include "Painter.h"

namespace zavro::art {

namespace {

constexpr int kSamples = 4;  // per pixel and axis

enum class Region { outside, fill, border };

// An ellipse about the picture's centre with these half axes; one with a
// half axis of zero or less holds no point.
struct Ellipse {
    double rx;
    double ry;

    bool holds(double dx, double dy) const {
        if (rx <= 0 || ry <= 0) return false;
        return (dx / rx) * (dx / rx) + (dy / ry) * (dy / ry) <= 1;
    }
    Ellipse grown(double by) const { return {rx + by, ry + by}; }
};

Region regionAt(const PictureRecipe& recipe, double x, double y) {
    const double w = recipe.width;
    const double h = recipe.height;
    const double b = recipe.borderWidth;
    if (recipe.shape == Shape::rect) {
        const bool edge = x < b || y < b || x > w - b || y > h - b;
        return edge ? Region::border : Region::fill;
    }
    const double dx = x - w / 2;
    const double dy = y - h / 2;
    const Ellipse outer{w / 2, h / 2};
    if (!outer.holds(dx, dy)) return Region::outside;
    const bool nearOuterEdge = !outer.grown(-b).holds(dx, dy);
    if (recipe.shape == Shape::circle) return nearOuterEdge ? Region::border : Region::fill;
    const Ellipse hole{w / 4, h / 4};
    if (hole.holds(dx, dy)) return Region::outside;
    return nearOuterEdge || hole.grown(b).holds(dx, dy) ? Region::border : Region::fill;
}

std::uint8_t mix(std::uint8_t fill, int fillSamples, std::uint8_t border, int borderSamples) {
    const int covered = fillSamples + borderSamples;
    if (covered == 0) return 0;
    return static_cast<std::uint8_t>((fill * fillSamples + border * borderSamples + covered / 2) / covered);
}

}  // namespace

std::vector<std::uint8_t> paint(const PictureRecipe& recipe) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(recipe.width) * recipe.height * 4);
    std::uint8_t* pixel = rgba.data();
    for (int row = 0; row < recipe.height; ++row) {
        for (int column = 0; column < recipe.width; ++column, pixel += 4) {
            int fills = 0;
            int borders = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Region region =
                        regionAt(recipe, column + (sx + 0.5) / kSamples, row + (sy + 0.5) / kSamples);
                    fills += region == Region::fill;
                    borders += region == Region::border;
                }
            }
            pixel[0] = mix(recipe.fill.r, fills, recipe.border.r, borders);
            pixel[1] = mix(recipe.fill.g, fills, recipe.border.g, borders);
            pixel[2] = mix(recipe.fill.b, fills, recipe.border.b, borders);
            constexpr int all = kSamples * kSamples;
            pixel[3] = static_cast<std::uint8_t>(((fills + borders) * 255 + all / 2) / all);
        }
    }
    return rgba;
}

}  // namespace zavro::art
