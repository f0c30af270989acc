/*
 * Reads the bodies of a physics world and turns their fixtures into coloured figures in pixels.
 * worldFigures collects the static bodies, then blocks, devils and bullets; addBody makes one
 * figure for each fixture of a body, and figureOf converts its shape. The order of the list
 * matters to a drawer that paints later figures on top: bullets end up above devils, devils above
 * blocks and blocks above walls.
 */
#include "WorldFigures.h"

#include <box2d/box2d.h>

#include "data/PhysicsUnits.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro::sim {

namespace {

constexpr Colour kWallColour{230, 230, 230};
constexpr Colour kDevilColour{230, 100, 170};
constexpr Colour kBulletColour{250, 240, 110};
// Wall, deadly, bomb, sprint, collectible, time bonus, time penalty.
constexpr Colour kBlockColours[] = {{140, 140, 155}, {220, 55, 55},  {245, 150, 40}, {60, 200, 225},
                                    {240, 215, 80},  {90, 200, 100}, {165, 90, 210}};

// b2Mul rotates the body-local point and adds the body's position, giving metres; PTM_RATIO then
// scales them to pixels.
stage::Vec2 pixels(const b2Transform& transform, const b2Vec2& local) {
    const b2Vec2 world = b2Mul(transform, local);
    return {world.x * PTM_RATIO, world.y * PTM_RATIO};
}

Figure figureOf(const b2Transform& transform, const b2Shape& shape, Colour colour) {
    // Starts as a polygon without points and stays so for a shape the switch does not convert; the
    // snapshot then draws nothing for it, as a fill needs three corners.
    Figure figure{Figure::Shape::Polygon, {}, 0, colour};
    switch (shape.GetType()) {
        case b2Shape::e_circle: {
            const auto& circle = static_cast<const b2CircleShape&>(shape);
            figure.shape = Figure::Shape::Circle;
            figure.points.push_back(pixels(transform, circle.m_p));
            // A radius is a length, so only the scale applies to it, not the transform.
            figure.radius = circle.m_radius * PTM_RATIO;
            break;
        }
        case b2Shape::e_polygon: {
            const auto& polygon = static_cast<const b2PolygonShape&>(shape);
            for (int i = 0; i < polygon.m_count; ++i) {
                figure.points.push_back(pixels(transform, polygon.m_vertices[i]));
            }
            break;
        }
        case b2Shape::e_edge: {
            const auto& edge = static_cast<const b2EdgeShape&>(shape);
            figure.shape = Figure::Shape::Line;
            figure.points = {pixels(transform, edge.m_vertex1), pixels(transform, edge.m_vertex2)};
            break;
        }
        default: break;  // chains: no fixture of the game has one
    }
    return figure;
}

void addBody(std::vector<Figure>& figures, const b2Body* body, Colour colour) {
    if (!body) return;
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        const b2Shape* shape = fixture->GetShape();
        if (shape) figures.push_back(figureOf(body->GetTransform(), *shape, colour));
    }
}

Colour blockColour(int kind) {
    const int count = static_cast<int>(std::size(kBlockColours));
    // Kinds 0 to 6 index the table; anything else, such as 7 or -1, gets entry 0 instead of
    // reading outside the array.
    return kind >= 0 && kind < count ? kBlockColours[kind] : kBlockColours[0];
}

}  // namespace

std::vector<Figure> worldFigures(const Box2dController& controller) {
    std::vector<Figure> figures;
    if (const b2World* world = controller.getWorld()) {
        for (const b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
            // Bodies that can move are left to the lists below. A block with a static body is
            // added here and again there, where its own colour covers the wall colour.
            if (body->GetType() == b2_staticBody) addBody(figures, body, kWallColour);
        }
    }
    if (const auto* blocks = controller.allBlocks()) {
        for (const auto& block : *blocks) addBody(figures, block->getBody(), blockColour(block->getType()));
    }
    if (const auto* devils = controller.allDevils()) {
        for (const auto& devil : *devils) addBody(figures, devil->getBody(), kDevilColour);
    }
    if (const auto* bullets = controller.allBullets()) {
        for (const auto& bullet : *bullets) addBody(figures, bullet->getBody(), kBulletColour);
    }
    return figures;
}

}  // namespace zavro::sim
