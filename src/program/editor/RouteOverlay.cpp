/*
 * Draws the outline and path of the selected object as child nodes, and remembers the window
 * points so that the two hit tests can answer later. Each show() discards the previous picture and
 * builds a new one, so what can be picked is what the last call drew; after a change to the draft,
 * show() has to run again. Draft positions pass through FieldView::toWindow() once, on the way in,
 * and everything after that is in window coordinates.
 */
#include "program/editor/RouteOverlay.h"

#include <cmath>

#include "engine/sprites/Sprite.h"
#include "program/editor/EditorLook.h"
#include "program/editor/FieldView.h"

namespace zavro::editor {

namespace {

constexpr float kPickRadius = 16;
constexpr float kRouteWidth = 4;
constexpr float kSelectionWidth = 3;
constexpr float kSelectionMargin = 4;
constexpr int kCircleSegments = 48;
constexpr float kPi = 3.14159265f;

bool near(const stage::Vec2& a, const stage::Vec2& b) { return std::hypot(a.x - b.x, a.y - b.y) <= kPickRadius; }

}  // namespace

RouteOverlay* RouteOverlay::create() { return stage::createAutoreleased<RouteOverlay>(); }

// The old points and centre go before the early returns, so a deselected object leaves nothing to
// pick. Without bounds the outline is skipped but a block's path is still drawn.
void RouteOverlay::show(const DraftObject* selected, const std::optional<stage::Rect>& bounds) {
    removeAllChildren();
    points_.clear();
    centre_.reset();
    if (!selected) return;
    if (bounds) {
        // The margin counts twice in the size: bounds 40 wide at x 100 give an outline 48 wide at
        // x 96.
        stage::Rect around{bounds->origin.x - kSelectionMargin, bounds->origin.y - kSelectionMargin,
                           bounds->size.width + 2 * kSelectionMargin, bounds->size.height + 2 * kSelectionMargin};
        addChild(outlineOf(around, kSelectionWidth, kSelectionColour), 3);
    }
    const BlockElement* block = selected->block();
    if (!block) return;
    // The centre wins: route points of a block that also has one are neither drawn nor pickable.
    if (block->center) {
        showCircle(*selected, *block);
    } else if (!block->roadLinkPoints.empty()) {
        showRoute(*selected, *block);
    }
}

void RouteOverlay::showRoute(const DraftObject& object, const BlockElement& block) {
    // Keeps the order of roadLinkPoints, so an index from routePointAt() is also an index there.
    for (const stage::Vec2& point : block.roadLinkPoints) points_.push_back(FieldView::toWindow(point));
    // The block starts where it stands and goes to the first point.
    stage::Vec2 from = FieldView::toWindow(object.position());
    for (const stage::Vec2& to : points_) {
        addChild(Stroke::create(from, to, kRouteWidth, kRouteColour));
        from = to;
    }
    // The closing line runs from the last point to the first, not to where the block stands.
    if (block.roadLoop && points_.size() > 1) {
        addChild(Stroke::create(points_.back(), points_.front(), kRouteWidth, {kRouteColour.r, kRouteColour.g, kRouteColour.b, 140}));
    }
    for (std::size_t i = 0; i < points_.size(); ++i) {
        stage::Sprite* disc = stage::Sprite::create(kPointPicture);
        disc->setPosition(points_[i]);
        // Names and labels count from 1, routePointAt() from 0: "route.point.1" is index 0.
        disc->setName("route.point." + std::to_string(i + 1));
        addChild(disc, 1);
        addChild(outlinedLabel(std::to_string(i + 1), 14, points_[i], kWhite, {0.5f, 0.5f}), 2);
    }
}

void RouteOverlay::showCircle(const DraftObject& object, const BlockElement& block) {
    const stage::Vec2 centre = FieldView::toWindow(*block.center);
    const stage::Vec2 at = FieldView::toWindow(object.position());
    centre_ = centre;
    // The radius isn't stored in the block; it follows from where the block stands.
    const float radius = std::hypot(at.x - centre.x, at.y - centre.y);
    const stage::Color4B ring{kRouteColour.r, kRouteColour.g, kRouteColour.b, 170};
    for (int i = 0; i < kCircleSegments; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / kCircleSegments;
        const float a1 = 2 * kPi * static_cast<float>(i + 1) / kCircleSegments;
        addChild(Stroke::create({centre.x + radius * std::cos(a0), centre.y + radius * std::sin(a0)},
                                {centre.x + radius * std::cos(a1), centre.y + radius * std::sin(a1)}, 3, ring));
    }
    addChild(Stroke::create(centre, at, 2, ring));
    // An arrowhead a little ahead of the block along its way round.
    if (radius > 1) {
        const float start = std::atan2(at.y - centre.y, at.x - centre.x);
        const float way = block.circleDirection() > 0 ? -1.0f : 1.0f;  // clockwise: angles fall
        const float tipAngle = start + way * 0.7f;
        const stage::Vec2 tip{centre.x + radius * std::cos(tipAngle), centre.y + radius * std::sin(tipAngle)};
        // The unit tangent in the direction of travel: at angle 0 going clockwise it is (0, -1).
        // Each wing starts 20 behind the tip along it and 12 to one side.
        const stage::Vec2 along{-std::sin(tipAngle) * way, std::cos(tipAngle) * way};
        const stage::Vec2 out{std::cos(tipAngle), std::sin(tipAngle)};
        for (float side : {1.0f, -1.0f}) {
            const stage::Vec2 wing{tip.x - 20 * along.x + side * 12 * out.x, tip.y - 20 * along.y + side * 12 * out.y};
            addChild(Stroke::create(wing, tip, 5, kRouteColour), 1);
        }
    }
    stage::Sprite* mark = stage::Sprite::create(kCentrePicture);
    mark->setName("route.centre");
    mark->setPosition(centre);
    addChild(mark, 1);
}

std::optional<std::size_t> RouteOverlay::routePointAt(const stage::Vec2& world) const {
    // Searched from the end, so where pick circles overlap the higher number wins: with indexes 1
    // and 4 both in reach, the answer is 4.
    for (std::size_t i = points_.size(); i-- > 0;) {
        if (near(points_[i], world)) return i;
    }
    return std::nullopt;
}

bool RouteOverlay::centreAt(const stage::Vec2& world) const { return centre_ && near(*centre_, world); }

}  // namespace zavro::editor
