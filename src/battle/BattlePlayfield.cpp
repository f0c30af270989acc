/*
 * Measures the free area between the battle's two panels. Both layouts are loaded just to be
 * measured: the highest edge of any visible picture in the battery panel gives the lower limit,
 * and the lowest edge in the top bar gives the upper one. These limits are then cut to the physics
 * walls, converted to pixels.
 */
#include "battle/BattlePlayfield.h"

#include <algorithm>
#include <functional>

#include "app/DesignCanvas.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/Box2dMainLayer.h"
#include "data/PhysicsUnits.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/WidgetReader.h"
#include "physics/Box2dBlock.h"  // the battle layer holds objects of both kinds
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro {

namespace {

// The node's content on the canvas.
stage::Rect canvasBox(const stage::Node& node) {
    const stage::Size size = node.getContentSize();
    const stage::Vec2 corners[] = {node.convertToWorldSpace({0, 0}), node.convertToWorldSpace({size.width, 0}),
                                   node.convertToWorldSpace({0, size.height}),
                                   node.convertToWorldSpace({size.width, size.height})};
    // All four corners are compared because a turned or mirrored node has its lower left corner
    // elsewhere: a 100 x 20 picture turned by 90 degrees covers 20 x 100.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const stage::Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Every visible picture of the tree: the widgets that are not layouts,
// which only hold others.
void forEachPicture(const stage::Node& node, const std::function<void(const stage::Rect&)>& use) {
    // A hidden child is skipped with its whole subtree. A layout is not measured itself, but its
    // children are. The root passed in is never measured.
    for (const stage::Node* child : node.getChildren()) {
        if (!child->isVisible()) continue;
        forEachPicture(*child, use);
        if (!dynamic_cast<const stage::ui::Layout*>(child)) use(canvasBox(*child));
    }
}

// The battery's panel stands at the canvas origin.
std::optional<float> batteryTop() {
    stage::RefPtr<stage::ui::Widget> panel(stage::ui::WidgetReader::widgetFromFile(ArtilleryBatteryLayer::kLayoutFile));
    if (!panel) return std::nullopt;
    // A panel without visible pictures leaves this at 0, the canvas's lower edge.
    float top = 0;
    forEachPicture(*panel, [&top](const stage::Rect& box) { top = std::max(top, box.maxY()); });
    return top;
}

std::optional<float> topBarBottom() {
    stage::RefPtr<stage::ui::Widget> bar(stage::ui::WidgetReader::widgetFromFile(Box2dMainLayer::kTopBarLayout));
    if (!bar) return std::nullopt;
    // Placed before measuring, since the world coordinates of its pictures depend on it.
    bar->setPosition({0, Box2dMainLayer::kTopBarY});
    float bottom = static_cast<float>(DesignCanvas::screenHeight);
    forEachPicture(*bar, [&bottom](const stage::Rect& box) { bottom = std::min(bottom, box.minY()); });
    return bottom;
}

}  // namespace

std::optional<stage::Rect> battlePlayfield() {
    const std::optional<float> bottom = batteryTop();
    const std::optional<float> top = topBarBottom();
    if (!bottom || !top) return std::nullopt;
    const stage::Rect canvas{0, 0, static_cast<float>(DesignCanvas::screenWidth),
                             static_cast<float>(DesignCanvas::screenHeight)};
    // The walls come in physics units; multiplying by PTM_RATIO turns them into pixels.
    const stage::Rect walls = Box2dController::worldRectOf(canvas);
    const float low = std::max(*bottom, walls.minY() * PTM_RATIO);
    const float high = std::min(*top, walls.maxY() * PTM_RATIO);
    // If the limits cross, for example low 500 and high 450, the height becomes 0 instead of -50.
    return stage::Rect{walls.minX() * PTM_RATIO, low, walls.size.width * PTM_RATIO, std::max(high - low, 0.0f)};
}

}  // namespace zavro
