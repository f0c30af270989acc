#pragma once
// The level layout document read into plain values, shared by the resource
// loader and the physics controller. The root's first child element is the
// object list; its "collide" children are devils and its "block" children
// blocks, in document order; other elements are ignored. Values are the
// file's own: positions, route points and circle centres are design pixels
// without the design-area origin, which the game adds when it places an
// object (position(zeroPoint)) or uses a point as a move target.
// Points are "x_y" (two atoi values); point lists are points joined by ";",
// where a piece that is not a point is skipped.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/Geometry.h"

namespace zavro {

// A "collide" element. missingRequired names the required attributes the
// element lacks; a level with any is invalid data.
struct DevilElement {
    float px = 0;
    float py = 0;
    std::string collideName;
    int isYing = 0;
    int blood = 1;
    float moveSpeed = 0;
    std::vector<stage::Vec2> roadLinkPoints;
    std::vector<std::string> missingRequired;

    stage::Vec2 position(stage::Vec2 zeroPoint) const { return {px + zeroPoint.x, py + zeroPoint.y}; }
};

// A "block" element. With a center the route is not read; clockwise then
// defaults to -1. blockAngle ("blockAngel") is normalised into 0..359. "rotateSpeed" is
// required while rotateLoop is set.
struct BlockElement {
    std::string blockName;
    float px = 0;
    float py = 0;
    int blockType = 0;
    float blockSpeed = 0;
    float blockExplodeRange = 0;
    std::vector<stage::Vec2> roadLinkPoints;
    bool roadLoop = false;
    std::optional<stage::Vec2> center;
    int clockwise = 0;
    bool rotate = true;
    int blockAngle = 0;
    bool rotateLoop = false;
    float rotateSpeed = 0;
    std::vector<std::string> missingRequired;

    stage::Vec2 position(stage::Vec2 zeroPoint) const { return {px + zeroPoint.x, py + zeroPoint.y}; }
    // 0 without a center, +1 circling clockwise ("clockwise" exactly 1), -1
    // counter-clockwise.
    int circleDirection() const;
};

using LayoutObject = std::variant<DevilElement, BlockElement>;

// Nothing for a null text or one without "_".
std::optional<stage::Vec2> readPoint(const char* text);
// The points of the list in order; empty for a null text.
std::vector<stage::Vec2> readPointList(const char* text);

DevilElement readDevilElement(const tinyxml2::XMLElement& element);
BlockElement readBlockElement(const tinyxml2::XMLElement& element);

// The object list element; null for no document, no root or no list.
const tinyxml2::XMLElement* findObjectList(const tinyxml2::XMLDocument* document);
// The devils and blocks in document order; nothing without an object list.
std::optional<std::vector<LayoutObject>> readLayoutObjects(const tinyxml2::XMLDocument* document);

// How tools and checks name the objects, one name each in order: "devil 2"
// is the second devil ("collide" element) of the list, "block 1" the first
// block.
std::vector<std::string> layoutObjectNames(const std::vector<LayoutObject>& objects);

}  // namespace zavro
