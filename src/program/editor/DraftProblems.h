#pragma once
// What stands in the way of a draft becoming a good level, found with the
// layout check's rules: per object (outside the playfield or under the top
// bar, overlapping another object, a route leaving the field) and per level
// (it cannot be won, as the last Prove found).
#include <optional>
#include <string>
#include <vector>

namespace zavro::editor {

struct DraftProblem {
    std::optional<std::size_t> object;  // the object's index; nothing for the whole level
    std::string text;                   // "devil 2 reaches outside the playfield"
};

}  // namespace zavro::editor
