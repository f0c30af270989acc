/*
 * Turns a parsed layout document into DevilElement and BlockElement values. readLayoutObjects
 * takes the list from findObjectList and hands each child, by tag, to its element reader, which
 * draws its values through the small attribute helpers. An absent attribute does not stop the
 * reading: the field gets a default, and if the attribute is required its name goes into
 * missingRequired for the caller to judge. Nothing is kept between calls.
 */
#include "data/LevelLayout.h"

#include <cstring>
#include <initializer_list>
#include <string_view>

#include "data/RealAttributes.h"
#include "data/RecordAttributes.h"

namespace zavro {

namespace {

// The fields between the delimiters, the last one included; an empty text
// has none.
std::vector<std::string> fields(std::string_view text, char delimiter) {
    std::vector<std::string> out;
    if (text.empty()) return out;
    std::size_t start = 0;
    // A trailing delimiter still yields a last, empty field: "3_" gives "3" and "", which
    // readPoint turns into (3, 0).
    for (std::size_t end; (end = text.find(delimiter, start)) != std::string_view::npos; start = end + 1) {
        out.emplace_back(text.substr(start, end - start));
    }
    out.emplace_back(text.substr(start));
    return out;
}

float realOf(const tinyxml2::XMLElement& element, const char* name) {
    // The cast cannot overflow, since realAttribute already gives 0 for values that do not fit a
    // float.
    return static_cast<float>(realAttribute(&element, name).value_or(0));
}

int intOf(const tinyxml2::XMLElement& element, const char* name, int fallback = 0) {
    return intAttribute(&element, name).value_or(fallback);
}

bool flagOf(const tinyxml2::XMLElement& element, const char* name, bool fallback) {
    return intOf(element, name, fallback ? 1 : 0) != 0;
}

std::string textOf(const tinyxml2::XMLElement& element, const char* name) {
    const char* text = element.Attribute(name);
    return text ? text : "";
}

// Checks presence only: an attribute written as "" counts as there. Names are appended, so several
// calls can add to the same list.
void require(const tinyxml2::XMLElement& element, std::initializer_list<const char*> names,
             std::vector<std::string>& missing) {
    for (const char* name : names) {
        if (!element.Attribute(name)) missing.emplace_back(name);
    }
}

// The % operator keeps the sign of the dividend, so negative remainders are shifted up: -90 gives
// 270, 725 gives 5, -360 gives 0.
int normalisedDegrees(int degrees) {
    int remainder = degrees % 360;
    return remainder < 0 ? remainder + 360 : remainder;
}

bool named(const tinyxml2::XMLElement& element, const char* name) {
    return element.Name() && std::strcmp(element.Name(), name) == 0;
}

}  // namespace

// With a center, any clockwise value other than 1 circles the other way, 0 and 2 included.
int BlockElement::circleDirection() const {
    if (!center) return 0;
    return clockwise == 1 ? 1 : -1;
}

// Fields after the second are ignored, and one without digits reads as 0: "120_-45_7" gives (120,
// -45), "abc_5" gives (0, 5).
std::optional<stage::Vec2> readPoint(const char* text) {
    if (!text) return std::nullopt;
    std::vector<std::string> xy = fields(text, '_');
    if (xy.size() < 2) return std::nullopt;
    return stage::Vec2(static_cast<float>(readInt(xy[0].c_str())),
                       static_cast<float>(readInt(xy[1].c_str())));
}

std::vector<stage::Vec2> readPointList(const char* text) {
    std::vector<stage::Vec2> points;
    if (!text) return points;
    // An empty piece has no fields and so is no point: "10_20;;30_40" gives two points.
    for (const std::string& piece : fields(text, ';')) {
        if (auto point = readPoint(piece.c_str())) points.push_back(*point);
    }
    return points;
}

DevilElement readDevilElement(const tinyxml2::XMLElement& element) {
    DevilElement devil;
    devil.px = realOf(element, "px");
    devil.py = realOf(element, "py");
    devil.collideName = textOf(element, "collideName");
    devil.isYing = intOf(element, "isYing");
    devil.blood = intOf(element, "blood", 1);
    devil.moveSpeed = realOf(element, "moveSpeed");
    devil.roadLinkPoints = readPointList(element.Attribute("roadLinkPoints"));
    // A missing number and a written 0 look alike in the fields, so absence is recorded here from
    // the element itself.
    require(element, {"px", "py", "collideName", "isYing"}, devil.missingRequired);
    return devil;
}

BlockElement readBlockElement(const tinyxml2::XMLElement& element) {
    BlockElement block;
    block.blockName = textOf(element, "blockName");
    block.px = realOf(element, "px");
    block.py = realOf(element, "py");
    block.blockType = intOf(element, "blockType");
    block.blockSpeed = realOf(element, "blockSpeed");
    block.blockExplodeRange = realOf(element, "blockExplodeRange");
    // Must be read before the route and clockwise, which both depend on it. A center text without
    // "_" counts as no center, so the route is read after all.
    block.center = readPoint(element.Attribute("center"));
    if (!block.center) block.roadLinkPoints = readPointList(element.Attribute("roadLinkPoints"));
    block.roadLoop = flagOf(element, "roadLoop", false);
    block.clockwise = intOf(element, "clockwise", block.center ? -1 : 0);
    block.rotate = flagOf(element, "rotate", true);
    // The files spell the attribute "blockAngel"; the name here has to match them, not the field.
    block.blockAngle = normalisedDegrees(intOf(element, "blockAngel"));
    block.rotateLoop = flagOf(element, "rotateLoop", false);
    block.rotateSpeed = realOf(element, "rotateSpeed");
    require(element, {"blockName", "px", "py", "blockType"}, block.missingRequired);
    if (block.rotateLoop) require(element, {"rotateSpeed"}, block.missingRequired);
    return block;
}

// Both steps go by position: neither the root's tag nor the list's is checked.
const tinyxml2::XMLElement* findObjectList(const tinyxml2::XMLDocument* document) {
    if (!document) return nullptr;
    const tinyxml2::XMLElement* root = document->FirstChildElement();
    return root ? root->FirstChildElement() : nullptr;
}

std::optional<std::vector<LayoutObject>> readLayoutObjects(const tinyxml2::XMLDocument* document) {
    const tinyxml2::XMLElement* list = findObjectList(document);
    // Nothing means there is no list at all; a list without devils or blocks gives an empty vector
    // instead.
    if (!list) return std::nullopt;
    std::vector<LayoutObject> objects;
    for (const tinyxml2::XMLElement* e = list->FirstChildElement(); e; e = e->NextSiblingElement()) {
        if (named(*e, "collide")) objects.emplace_back(readDevilElement(*e));
        else if (named(*e, "block")) objects.emplace_back(readBlockElement(*e));
    }
    return objects;
}

std::vector<std::string> layoutObjectNames(const std::vector<LayoutObject>& objects) {
    std::vector<std::string> names;
    int devils = 0;
    int blocks = 0;
    // Each kind has its own counter, while names stay at the index of their object: devil, block,
    // devil gives "devil 1", "block 1", "devil 2".
    for (const LayoutObject& object : objects) {
        names.push_back(std::holds_alternative<DevilElement>(object) ? "devil " + std::to_string(++devils)
                                                                     : "block " + std::to_string(++blocks));
    }
    return names;
}

}  // namespace zavro
