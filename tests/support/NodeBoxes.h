#pragma once
// Boxes of nodes on the screen, for tests of what covers what.
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace zavro::test {

// The node's box in world space, its own transform included.
inline stage::Rect worldBox(const stage::Node& node) {
    const stage::Size size = node.getContentSize();
    const stage::Vec2 low = node.convertToWorldSpace({0, 0});
    const stage::Vec2 high = node.convertToWorldSpace({size.width, size.height});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// True when the two boxes share some area (touching edges do not count).
inline bool overlap(const stage::Rect& a, const stage::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

inline bool inside(const stage::Rect& inner, const stage::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

}  // namespace zavro::test
