#pragma once
// Figure: one filled shape or line of a snapshot, in design pixels (y up).
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace zavro::sim {

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

struct Figure {
    enum class Shape { Polygon, Circle, Line };
    Shape shape = Shape::Polygon;
    // Polygon: its corners in order; Circle: the centre; Line: the two ends.
    std::vector<stage::Vec2> points;
    float radius = 0;  // Circle only
    Colour colour;
};

}  // namespace zavro::sim
