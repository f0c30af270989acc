#include "physics/PlayfieldReach.h"

#include <cmath>
#include <memory>
#include <numbers>

#include <box2d/box2d.h>

#include "data/Box2dShapeManager.h"
#include "data/PhysicsUnits.h"
#include "engine/sprites/PictureCache.h"
#include "engine/sprites/Sprite.h"
#include "physics/Box2dBlock.h"

namespace zavro {

namespace {

// Places measured round a circle, one a degree: between two of them a
// body moves less than a thousandth of the radius further out.
constexpr int kCircleSteps = 360;
// Less than this past an edge is not seen.
constexpr float kUnseen = 0.5f;

// The union of a body's boxes at the places it takes, in metres.
class Sweep {
public:
    explicit Sweep(const b2Shape& shape) : shape_(shape) {}

    void add(const stage::Vec2& pixels, float angle) {
        const b2Transform place(b2Vec2(pixels.x / PTM_RATIO, pixels.y / PTM_RATIO), b2Rot(angle));
        b2AABB box;
        shape_.ComputeAABB(&box, place, 0);
        if (empty_) {
            all_ = box;
            empty_ = false;
        } else {
            all_.Combine(box);
        }
    }

    stage::Rect pixels() const {
        const b2Vec2 size = all_.upperBound - all_.lowerBound;
        return {all_.lowerBound.x * PTM_RATIO, all_.lowerBound.y * PTM_RATIO, size.x * PTM_RATIO, size.y * PTM_RATIO};
    }

private:
    const b2Shape& shape_;
    b2AABB all_{};
    bool empty_ = true;
};

// A circling block turns with the circle unless told not to: its x axis
// keeps along the circle's tangent. One that does not turn keeps the turn
// it started with.
void sweepCircle(const BlockElement& block, const stage::Vec2& centre, float turn, Sweep& sweep) {
    const stage::Vec2 start{block.px, block.py};
    const float radius = start.distance(centre);
    const float phi = std::atan2(start.y - centre.y, start.x - centre.x);
    for (int i = 0; i < kCircleSteps; ++i) {
        const float theta = phi + 2 * std::numbers::pi_v<float> * static_cast<float>(i) / kCircleSteps;
        const stage::Vec2 place{centre.x + radius * std::cos(theta), centre.y + radius * std::sin(theta)};
        sweep.add(place, block.rotate ? theta + std::numbers::pi_v<float> / 2 : turn);
    }
}

// A block stands turned by its angle. Blocks on a route move in straight
// lines without turning further, so the boxes at the route's points hold
// every place between them.
std::optional<stage::Rect> blockReach(const BlockElement& block) {
    const std::unique_ptr<b2Shape> shape = Box2dBlock::bodyShape(block.blockType, blockPictureSize(block.blockName));
    const float turn = Box2dBlock::bodyTurn(block.blockAngle);
    Sweep sweep(*shape);
    sweep.add({block.px, block.py}, turn);
    if (block.blockSpeed > 0) {
        if (block.center) {
            sweepCircle(block, *block.center, turn, sweep);
        } else if (block.roadLinkPoints.size() >= 2) {
            for (const stage::Vec2& point : block.roadLinkPoints) sweep.add(point, turn);
        }
    }
    return sweep.pixels();
}

std::optional<stage::Rect> devilReach(const DevilElement& devil, const Box2dShapeManager& shapes) {
    const b2Shape* shape = shapes.getShape(devil.collideName);
    if (!shape) return std::nullopt;
    Sweep sweep(*shape);
    sweep.add({devil.px, devil.py}, 0);
    return sweep.pixels();
}

float seen(float past) { return past >= kUnseen ? past : 0; }

}  // namespace

stage::Size blockPictureSize(const std::string& blockName) {
    const stage::PictureInfo info = stage::PictureCache::getInstance().info(Box2dBlock::pictureOf(blockName));
    if (!info.found) return stage::kMissingPictureSize;
    return {static_cast<float>(info.width), static_cast<float>(info.height)};
}

Overshoot overshootOf(const stage::Rect& reach, const stage::Rect& playfield) {
    return {seen(reach.maxY() - playfield.maxY()), seen(playfield.minY() - reach.minY()),
            seen(playfield.minX() - reach.minX()), seen(reach.maxX() - playfield.maxX())};
}

std::optional<stage::Rect> objectReach(const LayoutObject& object, const Box2dShapeManager& shapes) {
    if (const auto* devil = std::get_if<DevilElement>(&object)) {
        if (!devil->missingRequired.empty()) return std::nullopt;
        return devilReach(*devil, shapes);
    }
    const auto& block = std::get<BlockElement>(object);
    if (!block.missingRequired.empty()) return std::nullopt;
    return blockReach(block);
}

std::vector<ObjectOutside> objectsOutside(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes,
                                          const stage::Rect& playfield) {
    std::vector<ObjectOutside> outside;
    const std::vector<std::string> names = layoutObjectNames(objects);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::optional<stage::Rect> reach = objectReach(objects[i], shapes);
        if (!reach) continue;
        const Overshoot overshoot = overshootOf(*reach, playfield);
        if (!overshoot.any()) continue;
        const stage::Vec2 position = std::visit([](const auto& e) { return stage::Vec2{e.px, e.py}; }, objects[i]);
        outside.push_back({names[i], position, *reach, overshoot});
    }
    return outside;
}

}  // namespace zavro
