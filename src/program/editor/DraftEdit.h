#pragma once
// The changes a designer makes to a level draft, as values: the screen
// builds one and hands it to LevelDraft::apply, which checks it, applies it
// and keeps it undoable. Objects are named by their index in
// LevelDraft::objects(), route points by their index in the route.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/base/Geometry.h"
#include "program/editor/DraftObject.h"

namespace zavro::editor {

// A new object with the given attributes (names as in the layout file); at
// the end of the list unless `at` says where.
struct AddObject {
    DraftObjectKind kind = DraftObjectKind::Devil;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::optional<std::size_t> at;
};

struct RemoveObject {
    std::size_t object = 0;
};

// Puts the object at `to` (file coordinates, without the design-area
// origin); its route or circle centre moves with it, so it keeps its path.
struct MoveObject {
    std::size_t object = 0;
    stage::Vec2 to;
};

// Any attribute of an object; no value removes it (only an optional one).
struct SetAttribute {
    std::size_t object = 0;
    std::string name;
    std::optional<std::string> value;
};

struct SetRoutePoint {
    std::size_t object = 0;
    std::size_t point = 0;
    stage::Vec2 to;
};

// A new point before the one at `point` (at the end when `point` is the
// route's length).
struct InsertRoutePoint {
    std::size_t object = 0;
    std::size_t point = 0;
    stage::Vec2 at;
};

struct RemoveRoutePoint {
    std::size_t object = 0;
    std::size_t point = 0;
};

// Any attribute of the level's record; no value removes it.
struct SetRecordField {
    std::string name;
    std::optional<std::string> value;
};

using DraftEdit = std::variant<AddObject, RemoveObject, MoveObject, SetAttribute, SetRoutePoint, InsertRoutePoint,
                               RemoveRoutePoint, SetRecordField>;

// A devil of the given figure ("imp") and kind (0..6) at `at`, and a block
// of the given picture ("wall_long") and kind (0..6); a bomb block gets the
// usual explosion range.
AddObject newDevil(const std::string& figure, int kind, stage::Vec2 at);
AddObject newBlock(const std::string& picture, int kind, stage::Vec2 at);

}  // namespace zavro::editor
