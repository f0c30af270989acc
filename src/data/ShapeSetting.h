#pragma once
// One element of the shape setting file as a Box2D shape, centred on the
// body origin, sizes in integer pixels turned into metres: "width" with
// "height" is a box, "width" with "edge" (and no "height") a regular
// polygon of "edge" vertices on the circle of diameter "width", "width"
// alone a circle of that diameter. Polygon vertices keep a fixed order:
// boxes (-hx, hy), (-hx, -hy), (hx, -hy), (hx, hy); regular polygons from
// the +x axis counter-clockwise.
// An element gives a shape only with a "name" and a usable size: width and
// a present height at least 1 pixel, a used edge count of 3 to 8; anything
// else would make Box2D fail or a fixture degenerate.
#include <memory>
#include <optional>
#include <string>

#include <box2d/box2d.h>
#include <tinyxml2.h>

namespace zavro {

// Why the element gives no shape; nothing when it gives one.
std::optional<std::string> shapeElementProblem(const tinyxml2::XMLElement& element);

// Null exactly when shapeElementProblem has something to say.
std::unique_ptr<b2Shape> shapeFromElement(const tinyxml2::XMLElement& element);

}  // namespace zavro
