#pragma once
// The layout check's rules: what keeps a level layout from playing as it
// was drawn. Shared by the data tool's "check layout" and the level
// editor, so both say the same about the same layout. Positions and the
// playfield are in the layout's own pixels (see PlayfieldReach).
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "data/LevelLayout.h"
#include "engine/base/Geometry.h"

namespace zavro {

class Box2dShapeManager;

enum class LayoutRule {
    MissingAttribute,  // a required attribute is absent
    NoShape,           // a devil's figure has no collision shape
    MissingPicture,    // a block's picture cannot be shown (named once, with its first block)
    NoPlayfield,       // the battle's layouts are missing, so nothing is measured
    Outside,           // the body reaches outside the playfield where it stands
    PathOutside,       // it stands inside, but its route or circle takes it outside
    Overlap,           // two bodies overlap where they stand
};

struct LayoutProblem {
    LayoutRule rule;
    std::optional<std::size_t> object;  // index in the object list; none for the whole layout
    std::string text;                   // "devil 2 at 320_800 reaches 4 px above the top bar (y 828)"
    std::optional<std::size_t> other;   // the second object of an overlap
};

// The rules of "check layout", in its order: each object's attributes,
// shape and picture, then the objects reaching outside the playfield (none
// measured without a playfield).
std::vector<LayoutProblem> layoutProblems(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes,
                                          const std::optional<stage::Rect>& playfield);

// Pairs of objects whose bodies overlap where they stand, turned as the
// battle turns them; a body merely touching another is not an overlap.
std::vector<LayoutProblem> overlapProblems(const std::vector<LayoutObject>& objects, const Box2dShapeManager& shapes);

}  // namespace zavro
