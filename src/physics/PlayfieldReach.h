#pragma once
// How far the objects of a level layout reach while a battle runs, and
// which of them reach outside a playfield. An object reaches as far as its
// body goes: a devil's body is its figure's shape from the shape catalogue,
// where it stands; a block's is the body its picture gives it (Box2dBlock),
// where it stands and, while it moves, at every place of its route or all
// round its circle, turned as the circle turns it. Pixels, in the layout's
// own coordinates: the design canvas before its origin on the screen is
// added.
#include <optional>
#include <string>
#include <vector>

#include "data/LevelLayout.h"
#include "engine/base/Geometry.h"

namespace zavro {

class Box2dShapeManager;

// The smallest upright rectangle that holds the object's body wherever it
// goes. Nothing when the body is unknown: a devil whose figure the
// catalogue lacks, or an element without a required attribute. A block
// whose picture is missing has the body the game gives it, that of a
// missing picture's size.
std::optional<stage::Rect> objectReach(const LayoutObject& object, const Box2dShapeManager& shapes);

struct ObjectOutside {
    std::string name;      // as layoutObjectNames names it
    stage::Vec2 position;  // the element's "px" and "py"
    stage::Rect reach;
};

// The objects whose reach passes an edge of the playfield by half a pixel
// or more, in document order; objects without a reach are left out.
std::vector<ObjectOutside> objectsOutside(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes,
                                          const stage::Rect& playfield);

}  // namespace zavro
