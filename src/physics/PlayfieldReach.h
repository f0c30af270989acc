#pragma once
// How far the objects of a level layout reach while a battle runs, and
// which of them reach outside a playfield. An object reaches as far as its
// body goes: a devil's body is its figure's shape from the shape catalogue,
// where it stands; a block's is the body its picture gives it (Box2dBlock),
// where it stands turned by its angle and, while it moves, at every place
// of its route or all round its circle, turned as the circle turns it. Pixels, in the layout's
// own coordinates: the design canvas before its origin on the screen is
// added.
#include <optional>
#include <string>
#include <vector>

#include "data/LevelLayout.h"
#include "engine/base/Geometry.h"

namespace zavro {

class Box2dShapeManager;

// The size of the body the game gives a block of that picture: the
// picture's, or a missing picture's when it cannot be shown.
stage::Size blockPictureSize(const std::string& blockName);

// The smallest upright rectangle that holds the object's body wherever it
// goes. Nothing when the body is unknown: a devil whose figure the
// catalogue lacks, or an element without a required attribute. A block
// whose picture is missing has the body the game gives it, that of a
// missing picture's size.
std::optional<stage::Rect> objectReach(const LayoutObject& object, const Box2dShapeManager& shapes);

// How far a reach goes past each edge of the playfield, in pixels; 0 for
// an edge it stays within or passes by less than half a pixel, which no
// one sees.
struct Overshoot {
    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;

    bool any() const { return top > 0 || bottom > 0 || left > 0 || right > 0; }
};

Overshoot overshootOf(const stage::Rect& reach, const stage::Rect& playfield);

struct ObjectOutside {
    std::string name;      // as layoutObjectNames names it
    stage::Vec2 position;  // the element's "px" and "py"
    stage::Rect reach;
    Overshoot overshoot;
};

// The objects with an overshoot, in document order; objects without a
// reach are left out.
std::vector<ObjectOutside> objectsOutside(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes,
                                          const stage::Rect& playfield);

}  // namespace zavro
