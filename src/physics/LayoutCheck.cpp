/*
 * Examines the objects of a level layout and lists what is wrong with them, each problem carrying
 * its rule, a line of text and, where one applies, the object's index. One entry point looks for
 * missing attributes, pictures and shapes object by object and then measures everything against
 * the playfield. The other stands each body at its starting place and runs Box2D's collide
 * functions on every pair, without needing a world. Positions and reported distances are in
 * pixels; only the standing bodies and their depth are in metres, converted through PTM_RATIO.
 */
#include "physics/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <sstream>
#include <utility>
#include <variant>

#include <box2d/box2d.h>

#include "data/Box2dShapeManager.h"
#include "data/PhysicsUnits.h"
#include "engine/sprites/PictureCache.h"
#include "physics/Box2dBlock.h"
#include "physics/PlayfieldReach.h"

namespace zavro {

namespace {

// Bodies that meet by less than this (in pixels) only touch.
constexpr float kTouching = 1.0f;

template <class Element>
void reportMissing(const Element& element, std::size_t index, const std::string& what,
                   std::vector<LayoutProblem>& problems) {
    // One problem for each name, so an element lacking two attributes gets two lines.
    for (const std::string& name : element.missingRequired) {
        problems.push_back({LayoutRule::MissingAttribute, index, what + " lacks the required \"" + name + "\"", {}});
    }
}

bool lacks(const BlockElement& block, const std::string& name) {
    const std::vector<std::string>& missing = block.missingRequired;
    return std::find(missing.begin(), missing.end(), name) != missing.end();
}

// A picture is reported once, with the first block that shows it; a block
// without a name already has its line.
void reportPicture(const BlockElement& block, std::size_t index, const std::string& what, std::set<std::string>& seen,
                   std::vector<LayoutProblem>& problems) {
    if (lacks(block, "blockName")) return;
    const std::string picture = Box2dBlock::pictureOf(block.blockName);
    // The insert comes first, so a picture is marked as seen whether or not it exists and the
    // cache is asked about it once. Two blocks showing the same missing picture give one line,
    // which names the first block.
    if (!seen.insert(picture).second || stage::PictureCache::getInstance().info(picture).found) return;
    problems.push_back({LayoutRule::MissingPicture, index, "missing picture " + picture + " (" + what + ")", {}});
}

// A devil without a shape cannot be hit.
void reportShape(const DevilElement& devil, std::size_t index, const std::string& what,
                 const Box2dShapeManager& shapes, std::vector<LayoutProblem>& problems) {
    // An element with any attribute missing is left to reportMissing, since its figure name may be
    // the one that is absent.
    if (!devil.missingRequired.empty() || shapes.getShape(devil.collideName)) return;
    problems.push_back({LayoutRule::NoShape, index,
                        what + "'s figure \"" + devil.collideName + "\" has no shape in " +
                            Box2dShapeManager::kSettingFile,
                        {}});
}

std::string number(float value) {
    std::ostringstream text;
    // Default stream formatting drops trailing zeros: 828.0f becomes "828".
    text << value;
    return text.str();
}

// "devil 1 at 100_860 reaches 64 px above the top bar (y 828)", one part
// for each edge it passes, in whole pixels rounded up.
std::string outsideLine(const ObjectOutside& object, const stage::Rect& field) {
    const Overshoot& past = object.overshoot;
    // The y axis points up, so the top edge is maxY. The order here is the order of the parts in
    // the line.
    const std::pair<float, std::string> edges[] = {
        {past.top, "above the top bar (y " + number(field.maxY()) + ")"},
        {past.bottom, "below the battery's top (y " + number(field.minY()) + ")"},
        {past.left, "past the left wall (x " + number(field.minX()) + ")"},
        {past.right, "past the right wall (x " + number(field.maxX()) + ")"},
    };
    std::string line = object.name + " at " + number(object.position.x) + "_" + number(object.position.y) + " reaches";
    // Becomes " and " after the first part. With 63.2 px past the top and 5 px past the left, the
    // line reads "reaches 64 px above the top bar ... and 5 px past the left wall ...".
    const char* joint = " ";
    for (const auto& [pixels, edge] : edges) {
        if (pixels <= 0) continue;
        line += joint + number(std::ceil(pixels)) + " px " + edge;
        joint = " and ";
    }
    return line;
}

// The object held where it stands: a block that does not move.
LayoutObject standing(const LayoutObject& object) {
    LayoutObject still = object;
    // Changes the copy only; the caller's object keeps its speed.
    if (auto* block = std::get_if<BlockElement>(&still)) block->blockSpeed = 0;
    return still;
}

void reportOutside(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes,
                   const std::optional<stage::Rect>& field, std::vector<LayoutProblem>& problems) {
    // Without a field nothing can be measured, so a single problem that belongs to no object
    // stands in for the whole check.
    if (!field) {
        problems.push_back({LayoutRule::NoPlayfield, {}, "no playfield to measure against: the battle's layouts are missing", {}});
        return;
    }
    const std::vector<ObjectOutside> outside = objectsOutside(objects, shapes, *field);
    const std::vector<std::string> names = layoutObjectNames(objects);
    for (const ObjectOutside& object : outside) {
        // The outside list gives names, not indices, so the index is found by name. This needs
        // distinct names and both lists made from the same objects: a name not found would give
        // objects.size(), one past the last object.
        const std::size_t index = static_cast<std::size_t>(std::find(names.begin(), names.end(), object.name) - names.begin());
        const std::optional<stage::Rect> still = objectReach(standing(objects[index]), shapes);
        // An object that fits while held still leaves the field only by moving, which makes it
        // PathOutside. One that has no reach when still counts as Outside.
        const bool standsInside = still && !overshootOf(*still, *field).any();
        problems.push_back({standsInside ? LayoutRule::PathOutside : LayoutRule::Outside, index,
                            outsideLine(object, *field), {}});
    }
}

// A body where it stands: its shape and its place in metres.
struct StandingBody {
    // Set for blocks only, whose shape is made on the spot. A devil's shape is borrowed from the
    // catalogue, which must outlive this body.
    std::unique_ptr<b2Shape> owned;
    // Points at the owned or the borrowed shape. It stays valid when the struct is moved, because
    // moving a unique_ptr does not move the shape itself.
    const b2Shape* shape = nullptr;
    b2Transform place;
};

std::optional<StandingBody> standingBody(const LayoutObject& object, const Box2dShapeManager& shapes) {
    StandingBody body;
    float angle = 0;
    stage::Vec2 at;
    if (const auto* devil = std::get_if<DevilElement>(&object)) {
        // Incomplete elements give no body, so the overlap check passes over them.
        if (!devil->missingRequired.empty()) return std::nullopt;
        body.shape = shapes.getShape(devil->collideName);
        at = {devil->px, devil->py};
    } else {
        const auto& block = std::get<BlockElement>(object);
        if (!block.missingRequired.empty()) return std::nullopt;
        body.owned = Box2dBlock::bodyShape(block.blockType, blockPictureSize(block.blockName));
        body.shape = body.owned.get();
        at = {block.px, block.py};
        // Only blocks are turned; a devil keeps the angle 0.
        angle = Box2dBlock::bodyTurn(block.blockAngle);
    }
    if (!body.shape) return std::nullopt;
    // The playfield origin is left out: it would shift all bodies alike and change no overlap.
    body.place = b2Transform(b2Vec2(at.x / PTM_RATIO, at.y / PTM_RATIO), b2Rot(angle));
    return body;
}

// How deep two bodies go into each other, in metres; 0 when they do not.
float depth(const StandingBody& a, const StandingBody& b) {
    b2Manifold manifold;
    // Set by hand because b2Manifold does not clear it, and a pair that reaches no collide
    // function must still read as not touching.
    manifold.pointCount = 0;
    // The shape catalogue and the blocks make circles and polygons only.
    const auto* circleA = a.shape->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(a.shape) : nullptr;
    const auto* circleB = b.shape->GetType() == b2Shape::e_circle ? static_cast<const b2CircleShape*>(b.shape) : nullptr;
    const auto* polygonA = a.shape->GetType() == b2Shape::e_polygon ? static_cast<const b2PolygonShape*>(a.shape) : nullptr;
    const auto* polygonB = b.shape->GetType() == b2Shape::e_polygon ? static_cast<const b2PolygonShape*>(b.shape) : nullptr;
    // Box2D's mixed function wants the polygon first, so a circle followed by a polygon calls
    // depth again with the two swapped. That call lands in the polygon and circle branch, so it
    // recurses only once.
    if (circleA && circleB) b2CollideCircles(&manifold, circleA, a.place, circleB, b.place);
    else if (polygonA && circleB) b2CollidePolygonAndCircle(&manifold, polygonA, a.place, circleB, b.place);
    else if (circleA && polygonB) return depth(b, a);
    else if (polygonA && polygonB) b2CollidePolygons(&manifold, polygonA, a.place, polygonB, b.place);
    if (manifold.pointCount == 0) return 0;
    b2WorldManifold world;
    // Turns the manifold into world separations, which are negative where the bodies go into each
    // other. They count both radii, and a polygon's radius is Box2D's thin skin, so two polygons
    // placed edge to edge already show a small depth.
    world.Initialize(&manifold, a.place, a.shape->m_radius, b.place, b.shape->m_radius);
    float deepest = 0;
    // Two polygons can meet at two points; the deeper one counts. Separations of -0.1 and -0.25
    // give 0.25.
    for (int i = 0; i < manifold.pointCount; ++i) deepest = std::max(deepest, -world.separations[i]);
    return deepest;
}

}  // namespace

std::vector<LayoutProblem> layoutProblems(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes,
                                          const std::optional<stage::Rect>& playfield) {
    std::vector<LayoutProblem> problems;
    const std::vector<std::string> names = layoutObjectNames(objects);
    // Shared by the whole loop, so that a picture is reported once per layout and not once per
    // block.
    std::set<std::string> pictures;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (const auto* devil = std::get_if<DevilElement>(&objects[i])) {
            reportMissing(*devil, i, names[i], problems);
            reportShape(*devil, i, names[i], shapes, problems);
        } else if (const auto* block = std::get_if<BlockElement>(&objects[i])) {
            reportMissing(*block, i, names[i], problems);
            reportPicture(*block, i, names[i], pictures, problems);
        }
    }
    // Runs after the loop, so the playfield problems follow those of the single objects.
    reportOutside(objects, shapes, playfield, problems);
    return problems;
}

std::vector<LayoutProblem> overlapProblems(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes) {
    std::vector<LayoutProblem> problems;
    const std::vector<std::string> names = layoutObjectNames(objects);
    std::vector<std::optional<StandingBody>> bodies;
    // Objects without a body keep an empty slot, so that bodies, names and objects share one
    // index.
    for (const LayoutObject& object : objects) bodies.push_back(standingBody(object, shapes));
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        // Starting at i + 1 tests each pair once and never a body against itself; the problem is
        // filed under the earlier object, with the later one as its partner.
        for (std::size_t j = i + 1; j < bodies.size(); ++j) {
            if (!bodies[i] || !bodies[j]) continue;
            const float pixels = depth(*bodies[i], *bodies[j]) * PTM_RATIO;
            // Compared before rounding: 0.9 px is dropped, while 1.2 px is reported as 2 px.
            if (pixels < kTouching) continue;
            problems.push_back({LayoutRule::Overlap, i,
                                names[i] + " overlaps " + names[j] + " by " + number(std::ceil(pixels)) + " px", j});
        }
    }
    return problems;
}

}  // namespace zavro
