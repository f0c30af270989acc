#pragma once
// RouteOverlay: the selected object's outline and, for a block, its path
// over the field: the route as a line through numbered points (closed back
// to the first on a loop), or the circle round its centre with the centre's
// mark and an arrow for the direction. Points and the centre are picked
// here for dragging; window coordinates throughout.
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "program/editor/DraftObject.h"

namespace zavro::editor {

class RouteOverlay : public stage::Node {
public:
    static RouteOverlay* create();

    // Nothing selected: shows nothing.
    void show(const DraftObject* selected, const std::optional<stage::Rect>& bounds);
    std::optional<std::size_t> routePointAt(const stage::Vec2& world) const;
    bool centreAt(const stage::Vec2& world) const;

private:
    void showRoute(const DraftObject& object, const BlockElement& block);
    void showCircle(const DraftObject& object, const BlockElement& block);

    std::vector<stage::Vec2> points_;  // window points of the route shown
    std::optional<stage::Vec2> centre_;
};

}  // namespace zavro::editor
