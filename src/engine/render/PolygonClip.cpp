/*
 * Cuts a convex polygon against the four sides of a pixel rectangle, one side after another with
 * each result feeding the next, and measures the whole pixels a polygon spans. A corner made by a
 * cut gets its image point by the same interpolation as its position, so the picture does not
 * shift on the part that is left. Neither function keeps state, and both answer corners that are
 * not finite with an empty result.
 */
#include "engine/render/PolygonClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

namespace {

// One side of the rectangle: keeps the corners where inside(corner) holds.
template <typename Inside, typename Cross>
std::vector<PolygonCorner> clipSide(const std::vector<PolygonCorner>& in, Inside inside, Cross cross) {
    // Walks the edges a to b, the last one wrapping round to the first corner. The crossing is
    // added after a, which keeps the winding.
    std::vector<PolygonCorner> out;
    out.reserve(in.size() + 2);
    for (std::size_t i = 0; i < in.size(); ++i) {
        const PolygonCorner& a = in[i];
        const PolygonCorner& b = in[(i + 1) % in.size()];
        bool aIn = inside(a), bIn = inside(b);
        if (aIn) out.push_back(a);
        if (aIn != bIn) out.push_back(cross(a, b));
    }
    return out;
}

// Kept well inside int; anything this far out is cut by a clip anyway.
constexpr float kFar = 1e8f;

PolygonCorner lerp(const PolygonCorner& a, const PolygonCorner& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

}  // namespace

std::vector<PolygonCorner> clipPolygon(const std::vector<PolygonCorner>& corners,
                                       const FrameMapping::PixelRect& rect) {
    if (rect.empty()) return {};
    for (const PolygonCorner& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return {};
    }
    const float x0 = rect.x0, x1 = rect.x1, y0 = rect.y0, y1 = rect.y1;
    auto atX = [](float x) {
        // The divisor is never zero, as clipSide asks for a crossing only when a and b lie on
        // different sides. From x -10 to 30, cut at 0, t is 10 / 40 = 0.25.
        return [x](const PolygonCorner& a, const PolygonCorner& b) { return lerp(a, b, (x - a.x) / (b.x - a.x)); };
    };
    auto atY = [](float y) {
        return [y](const PolygonCorner& a, const PolygonCorner& b) { return lerp(a, b, (y - a.y) / (b.y - a.y)); };
    };
    std::vector<PolygonCorner> p = corners;
    p = clipSide(p, [x0](const PolygonCorner& c) { return c.x >= x0; }, atX(x0));
    p = clipSide(p, [x1](const PolygonCorner& c) { return c.x <= x1; }, atX(x1));
    p = clipSide(p, [y0](const PolygonCorner& c) { return c.y >= y0; }, atY(y0));
    p = clipSide(p, [y1](const PolygonCorner& c) { return c.y <= y1; }, atY(y1));
    if (p.size() < 3) return {};
    return p;
}

FrameMapping::PixelRect pixelBounds(const std::vector<PolygonCorner>& corners) {
    if (corners.empty()) return {};
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -minX, maxY = -minX;
    for (const PolygonCorner& c : corners) {
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return {};
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    // Clamped before the cast, because converting a float beyond int's range is undefined.
    // Rounding goes outwards: 2.3 to 5.1 becomes 2 to 6.
    auto down = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -kFar, kFar))); };
    auto up = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -kFar, kFar))); };
    return {down(minX), down(minY), up(maxX), up(maxY)};
}

}  // namespace stage
