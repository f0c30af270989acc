/*
 * Builds a Box2D shape from the pixel sizes of an XML element. Both public functions read the
 * attributes into the same struct and run the same check, so the reported problem and the null
 * result cannot disagree. The builders rely on that check: they fill fixed-size vertex arrays
 * without testing the count again.
 */
#include "data/ShapeSetting.h"

#include <cmath>

#include "data/PhysicsUnits.h"
#include "data/RecordAttributes.h"

namespace zavro {

namespace {

// pi / 180 as the data was authored with it, in single precision.
constexpr float kDegreesToRadians = 0.017453292f;

struct ShapeAttributes {
    bool hasName = false;
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> edge;
};

ShapeAttributes readAttributes(const tinyxml2::XMLElement& element) {
    return {element.Attribute("name") != nullptr, intAttribute(&element, "width"),
            intAttribute(&element, "height"), intAttribute(&element, "edge")};
}

// The order matches the choice in shapeFromElement: a present height settles on a box, so edge is
// not looked at. Width 10, height 20 and edge 99 is accepted.
std::optional<std::string> problemOf(const ShapeAttributes& a) {
    if (!a.hasName) return "shape without \"name\"";
    if (!a.width) return "shape without \"width\"";
    if (*a.width < 1) return "shape \"width\" below 1";
    if (a.height) {
        if (*a.height < 1) return "shape \"height\" below 1";
        return std::nullopt;
    }
    // The upper bound is the capacity of the vertex arrays, and fewer than 3 vertices enclose no
    // area.
    if (a.edge && (*a.edge < 3 || *a.edge > b2_maxPolygonVertices)) {
        return "shape \"edge\" outside 3..8";
    }
    return std::nullopt;
}

// 64 pixels give 32 / 32 = 1 metre.
float halfInMetres(int pixels) { return static_cast<float>(pixels) * 0.5f / PTM_RATIO; }

// The vertices are counter-clockwise and convex, so the polygon is filled in
// directly: b2PolygonShape::Set would reorder them into its own hull order.
std::unique_ptr<b2Shape> polygon(const b2Vec2* vertices, int count) {
    auto shape = std::make_unique<b2PolygonShape>();
    shape->m_count = count;
    for (int i = 0; i < count; ++i) {
        shape->m_vertices[i] = vertices[i];
        // The last edge wraps round to vertex 0. Crossing with 1 turns the edge clockwise, which
        // points outwards for counter-clockwise vertices: the left side of a box, (0, -2hy), gives
        // the normal (-1, 0).
        b2Vec2 edge = vertices[(i + 1) % count] - vertices[i];
        shape->m_normals[i] = b2Cross(edge, 1.0f);
        shape->m_normals[i].Normalize();
    }
    shape->m_centroid.SetZero();  // both figures are symmetric about the origin
    return shape;
}

std::unique_ptr<b2Shape> box(int width, int height) {
    const float hx = halfInMetres(width);
    const float hy = halfInMetres(height);
    const b2Vec2 vertices[] = {{-hx, hy}, {-hx, -hy}, {hx, -hy}, {hx, hy}};
    return polygon(vertices, 4);
}

std::unique_ptr<b2Shape> regularPolygon(int width, int count) {
    const float r = halfInMetres(width);
    b2Vec2 vertices[b2_maxPolygonVertices];
    for (int i = 0; i < count; ++i) {
        // With count 4 the angles are 0, 90, 180 and 270 degrees.
        const float a = static_cast<float>(i) * 360.0f / static_cast<float>(count) * kDegreesToRadians;
        vertices[i].Set(r * std::cos(a), r * std::sin(a));
    }
    return polygon(vertices, count);
}

// The centre stays at the origin, where the b2CircleShape constructor puts it.
std::unique_ptr<b2Shape> circle(int width) {
    auto shape = std::make_unique<b2CircleShape>();
    shape->m_radius = halfInMetres(width);
    return shape;
}

}  // namespace

std::optional<std::string> shapeElementProblem(const tinyxml2::XMLElement& element) {
    return problemOf(readAttributes(element));
}

std::unique_ptr<b2Shape> shapeFromElement(const tinyxml2::XMLElement& element) {
    const ShapeAttributes a = readAttributes(element);
    if (problemOf(a)) return nullptr;
    if (a.height) return box(*a.width, *a.height);
    if (a.edge) return regularPolygon(*a.width, *a.edge);
    return circle(*a.width);
}

}  // namespace zavro
