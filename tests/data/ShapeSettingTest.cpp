/*
 * Checks how an XML element with size attributes becomes a Box2D box, regular polygon or circle,
 * or gives no shape and a reason. The tests parse attribute text through Element, hand the node to
 * shapeFromElement and cast the result to its concrete type once GetType() has confirmed it. The
 * expected numbers fix the scale at 32 to one Box2D unit, so width 64 spans -1 to 1. The last test
 * goes on to mass, fixtures and a world step.
 */
#include "data/ShapeSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zavro {
namespace {

// tinyxml2 elements belong to their document, so a reference from get() is valid only while this
// object lives. As a temporary inside a call it lasts to the end of the full expression, which
// covers the call.
struct Element {
    tinyxml2::XMLDocument document;
    explicit Element(const std::string& attributes) { document.Parse(("<shape " + attributes + "/>").c_str()); }
    const tinyxml2::XMLElement& get() const { return *document.FirstChildElement(); }
};

// The cast is unchecked, so GetType() must have returned e_polygon first. Only the first m_count
// slots of the vertex array are in use.
std::vector<b2Vec2> verticesOf(const b2Shape& shape) {
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    return {polygon.m_vertices, polygon.m_vertices + polygon.m_count};
}

TEST(ShapeSettingTest, BoxesKeepTheirVertexOrderExactly) {
    struct Row {
        const char* attributes;
        std::vector<b2Vec2> vertices;
    };
    // Half of 64 / 32 is 1 and half of 32 / 32 is 0.5. The corners run counter-clockwise from the
    // top left, whereas b2PolygonShape::SetAsBox starts at the bottom left.
    const Row rows[] = {
        {"name=\"a\" width=\"64\" height=\"32\"", {{-1, 0.5f}, {-1, -0.5f}, {1, -0.5f}, {1, 0.5f}}},
        // "height" makes a box whatever "edge" says, even an unusable edge.
        {"name=\"a\" width=\"64\" height=\"32\" edge=\"6\"", {{-1, 0.5f}, {-1, -0.5f}, {1, -0.5f}, {1, 0.5f}}},
        {"name=\"a\" width=\"64\" height=\"32\" edge=\"20\"", {{-1, 0.5f}, {-1, -0.5f}, {1, -0.5f}, {1, 0.5f}}},
        {"name=\"a\" width=\"1\" height=\"3\"",
         {{-0.015625f, 0.046875f}, {-0.015625f, -0.046875f}, {0.015625f, -0.046875f}, {0.015625f, 0.046875f}}},
    };
    for (const Row& row : rows) {
        Element element(row.attributes);
        std::unique_ptr<b2Shape> shape = shapeFromElement(element.get());
        ASSERT_TRUE(shape) << row.attributes;
        ASSERT_EQ(shape->GetType(), b2Shape::e_polygon) << row.attributes;
        std::vector<b2Vec2> vertices = verticesOf(*shape);
        ASSERT_EQ(vertices.size(), row.vertices.size()) << row.attributes;
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // Exact equality holds because the divisors are powers of two: 3 / 64 is 0.046875 with
            // no rounding.
            EXPECT_EQ(vertices[i].x, row.vertices[i].x) << row.attributes << " vertex " << i;
            EXPECT_EQ(vertices[i].y, row.vertices[i].y) << row.attributes << " vertex " << i;
        }
        const auto& polygon = static_cast<const b2PolygonShape&>(*shape);
        // Normal i belongs to the edge from vertex i to the next one, so the first edge, down the
        // left side, faces -x.
        EXPECT_EQ(polygon.m_normals[0].x, -1.0f);
        EXPECT_EQ(polygon.m_normals[1].y, -1.0f);
        EXPECT_EQ(polygon.m_normals[2].x, 1.0f);
        EXPECT_EQ(polygon.m_normals[3].y, 1.0f);
    }
}

TEST(ShapeSettingTest, RegularPolygonsStartOnThePositiveXAxisAndTurnCounterClockwise) {
    const float pi = 3.14159265f;
    for (int edge = 3; edge <= 8; ++edge) {
        Element element("name=\"p\" width=\"64\" edge=\"" + std::to_string(edge) + "\"");
        std::unique_ptr<b2Shape> shape = shapeFromElement(element.get());
        ASSERT_TRUE(shape) << edge;
        ASSERT_EQ(shape->GetType(), b2Shape::e_polygon);
        std::vector<b2Vec2> vertices = verticesOf(*shape);
        ASSERT_EQ(vertices.size(), static_cast<std::size_t>(edge));
        EXPECT_EQ(vertices[0].x, 1.0f);
        EXPECT_EQ(vertices[0].y, 0.0f);
        for (int i = 0; i < edge; ++i) {
            // Vertex i lies i / edge of a full turn from the x axis: 4 edges give (1, 0), (0, 1),
            // (-1, 0) and (0, -1), a square standing on its corner.
            const float a = 2 * pi * static_cast<float>(i) / static_cast<float>(edge);
            EXPECT_NEAR(vertices[i].x, std::cos(a), 1e-6) << edge << " vertex " << i;
            EXPECT_NEAR(vertices[i].y, std::sin(a), 1e-6) << edge << " vertex " << i;
        }
    }
}

TEST(ShapeSettingTest, WidthAloneIsACircleOnTheOrigin) {
    // The radius is width / 64, so 100 gives 1.5625. Naming std::pair in the first entry fixes the
    // type that the bare braces convert to.
    for (auto [width, radius] : {std::pair{64, 1.0f}, {1, 0.015625f}, {100, 1.5625f}}) {
        Element element("name=\"c\" width=\"" + std::to_string(width) + "\"");
        std::unique_ptr<b2Shape> shape = shapeFromElement(element.get());
        ASSERT_TRUE(shape);
        ASSERT_EQ(shape->GetType(), b2Shape::e_circle);
        EXPECT_EQ(shape->m_radius, radius);
        EXPECT_EQ(static_cast<const b2CircleShape&>(*shape).m_p, b2Vec2(0, 0));
    }
}

TEST(ShapeSettingTest, UnusableElementsGiveNoShapeAndSayWhy) {
    struct Row {
        const char* attributes;
        const char* problem;
    };
    // An attribute that is present but empty or not a number counts as out of range, not as
    // absent: an empty height is an error and does not fall back to a circle.
    const Row rows[] = {
        {"width=\"64\"", "shape without \"name\""},
        {"name=\"a\"", "shape without \"width\""},
        {"name=\"a\" height=\"10\" edge=\"4\"", "shape without \"width\""},
        {"name=\"a\" width=\"0\"", "shape \"width\" below 1"},
        {"name=\"a\" width=\"-64\" height=\"32\"", "shape \"width\" below 1"},
        {"name=\"a\" width=\"big\"", "shape \"width\" below 1"},
        {"name=\"a\" width=\"64\" height=\"0\"", "shape \"height\" below 1"},
        {"name=\"a\" width=\"64\" height=\"\"", "shape \"height\" below 1"},
        {"name=\"a\" width=\"64\" edge=\"2\"", "shape \"edge\" outside 3..8"},
        {"name=\"a\" width=\"64\" edge=\"9\"", "shape \"edge\" outside 3..8"},
        {"name=\"a\" width=\"64\" edge=\"\"", "shape \"edge\" outside 3..8"},
        {"name=\"a\" width=\"64\" edge=\"-4\"", "shape \"edge\" outside 3..8"},
    };
    for (const Row& row : rows) {
        Element element(row.attributes);
        EXPECT_EQ(shapeFromElement(element.get()), nullptr) << row.attributes;
        EXPECT_EQ(shapeElementProblem(element.get()), row.problem) << row.attributes;
    }
    // Only a missing name is a problem; an empty one passes.
    EXPECT_EQ(shapeElementProblem(Element("name=\"\" width=\"64\"").get()), std::nullopt);
}

// Every shape the setting can give works as a devil's fixture and, with a
// density, gives a body a positive mass centred on its origin.
TEST(ShapeSettingTest, EveryUsableShapeMakesASoundFixture) {
    std::vector<std::string> attributes = {"width=\"1\"", "width=\"1\" height=\"1\"", "width=\"2147483647\""};
    for (int edge = 3; edge <= 8; ++edge) attributes.push_back("width=\"1\" edge=\"" + std::to_string(edge) + "\"");
    b2World world(b2Vec2(0, 0));
    for (const std::string& text : attributes) {
        std::unique_ptr<b2Shape> shape = shapeFromElement(Element("name=\"s\" " + text).get());
        ASSERT_TRUE(shape) << text;
        if (shape->GetType() == b2Shape::e_polygon) {
            EXPECT_TRUE(static_cast<const b2PolygonShape&>(*shape).Validate()) << text;
        }
        b2MassData mass;
        shape->ComputeMass(&mass, 1.0f);
        EXPECT_GT(mass.mass, 0.0f) << text;
        EXPECT_NEAR(mass.center.x, 0.0f, 1e-6) << text;
        EXPECT_NEAR(mass.center.y, 0.0f, 1e-6) << text;

        b2BodyDef definition;
        definition.type = b2_kinematicBody;
        b2Body* body = world.CreateBody(&definition);
        b2FixtureDef fixture;
        // CreateFixture clones the shape, so the unique_ptr can free its own at the end of the
        // loop body while the fixture lives on in the world.
        fixture.shape = shape.get();
        EXPECT_NE(body->CreateFixture(&fixture), nullptr) << text;
    }
    world.Step(1.0f / 60, 10, 10);
}

}  // namespace
}  // namespace zavro
