#pragma once
// Every attribute a devil, a block and a level record may carry, with the
// kind of its text and its limits, in the order the shipped files write
// them. The inspector lists them from here; LevelDraft refuses a value
// outside them with the message valueProblem gives.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "program/editor/DraftObject.h"

namespace zavro::editor {

enum class AttributeType {
    Integer,    // whole number in [min, max]
    Real,       // decimal number in [min, max]
    Flag,       // 0 or 1
    Text,       // a name, not empty
    Point,      // "x_y", whole numbers
    PointList,  // points joined by ";"
    ItemList,   // item ids joined by "/"
};

struct AttributeSpec {
    std::string_view name;
    AttributeType type;
    double min = 0;
    double max = 0;
    bool required = false;
    std::string_view meaning;  // a few words for the inspector
};

const std::vector<AttributeSpec>& devilAttributes();
const std::vector<AttributeSpec>& blockAttributes();
const std::vector<AttributeSpec>& recordAttributes();
const std::vector<AttributeSpec>& attributesOf(DraftObjectKind kind);

// Null for a name the list does not hold.
const AttributeSpec* findAttribute(const std::vector<AttributeSpec>& specs, std::string_view name);
// The names in file order, for placing a new attribute.
std::vector<std::string_view> attributeOrder(const std::vector<AttributeSpec>& specs);

// Why `value` does not fit `spec` ("blood must be a whole number from 1 to
// 999"); nothing when it fits.
std::optional<std::string> valueProblem(const AttributeSpec& spec, const std::string& value);

// How a number is written in a file: whole numbers without a point, others
// with at most two decimals ("320", "1.5").
std::string numberText(double value);
std::string pointText(stage::Vec2 point);
std::string pointListText(const std::vector<stage::Vec2>& points);

}  // namespace zavro::editor
