#pragma once
// What stands in the way of a draft becoming a good level, found with the
// layout check's rules (physics/LayoutCheck): per object, a body outside
// the playfield or under the top bar, a route or circle leaving it, two
// bodies overlapping, a missing attribute, shape or picture; per level,
// that it cannot be won, when the last Prove found no win. Measured with
// the asset root's shape catalogue and the battle's playfield, read once.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "physics/LayoutCheck.h"
#include "program/editor/DraftObject.h"

namespace zavro {
class Box2dShapeManager;
}

namespace zavro::editor {

struct DraftProblem {
    std::optional<std::size_t> object;  // the object's index; nothing for the whole level
    std::string text;                   // "devil 2 at 320_800 reaches 4 px above the top bar (y 828)"
    std::optional<std::size_t> other;   // the second object of an overlap
};

class DraftProblemCheck {
public:
    DraftProblemCheck();
    ~DraftProblemCheck();

    // `won`: what the last Prove found, nothing before the first.
    std::vector<DraftProblem> problemsOf(const std::vector<DraftObject>& objects, std::optional<bool> won) const;

private:
    std::unique_ptr<Box2dShapeManager> shapes_;
    std::optional<stage::Rect> playfield_;
};

}  // namespace zavro::editor
