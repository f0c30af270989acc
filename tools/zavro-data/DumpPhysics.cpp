// Dumps of the physics catalogues and of a level layout.
#include <charconv>
#include <cstdlib>
#include <memory>

#include "Dumpers.h"
#include "data/Box2dBulletManager.h"
#include "data/Box2dShapeManager.h"
#include "data/DataFile.h"
#include "data/LevelLayout.h"

namespace zavro::tool {

namespace {

// The shortest decimal that reads back as the same float, so 0.9f prints as
// 0.9 rather than as its double expansion.
Json floatValue(float value) {
    // The shortest form of a float fits easily in 32 characters. to_chars writes no terminator, so
    // one place is held back for the zero that strtod needs.
    char text[32];
    auto written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    // Widening 0.9f directly would give 0.8999999761581421; reading the text "0.9" gives the
    // double nearest to 0.9, which prints as 0.9. An infinity or NaN passes through and the JSON
    // writer prints it as null.
    return std::strtod(text, nullptr);
}

Json pointJson(const stage::Vec2& point) { return Json::array({floatValue(point.x), floatValue(point.y)}); }

Json pointsJson(const std::vector<stage::Vec2>& points) {
    Json result = Json::array();
    for (const stage::Vec2& point : points) result.push_back(pointJson(point));
    return result;
}

// The reader makes boxes with their corners in a fixed order starting at
// the top left; a regular polygon starts on the +x axis, so it never
// matches.
bool isBox(const b2PolygonShape& polygon) {
    // Neighbouring corners must share x, y, x, y in turn, compared exactly. (-1,1), (-1,-1),
    // (1,-1), (1,1) is a box; the same corners starting from (-1,-1) fail at the first comparison
    // and are called a polygon.
    if (polygon.m_count != 4) return false;
    const b2Vec2* v = polygon.m_vertices;
    return v[0].x == v[1].x && v[1].y == v[2].y && v[2].x == v[3].x && v[3].y == v[0].y;
}

Json shapeJson(const std::string& name, const b2Shape& shape) {
    Json result = {{"name", name}};
    if (shape.GetType() == b2Shape::e_circle) {
        result["shape"] = "circle";
        result["radius"] = floatValue(shape.m_radius);
        return result;
    }
    // Whatever is not a circle is taken for a polygon without a further test, so a new shape type
    // in the reader needs its own branch before this cast. The polygon's m_radius is left out,
    // being Box2D's collision skin and not a size.
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    result["shape"] = isBox(polygon) ? "box" : "polygon";
    Json& vertices = result["vertices"] = Json::array();
    for (int i = 0; i < polygon.m_count; ++i) {
        vertices.push_back({floatValue(polygon.m_vertices[i].x), floatValue(polygon.m_vertices[i].y)});
    }
    return result;
}

Json devilJson(const DevilElement& devil) {
    return {{"px", floatValue(devil.px)},
            {"py", floatValue(devil.py)},
            {"collideName", devil.collideName},
            {"isYing", devil.isYing},
            {"blood", devil.blood}};
}

Json blockJson(const BlockElement& block) {
    return {
        {"blockName", block.blockName},
        {"px", floatValue(block.px)},
        {"py", floatValue(block.py)},
        {"blockType", block.blockType},
        {"blockSpeed", floatValue(block.blockSpeed)},
        {"blockExplodeRange", floatValue(block.blockExplodeRange)},
        {"roadLinkPoints", pointsJson(block.roadLinkPoints)},
        {"roadLoop", block.roadLoop},
        {"center", block.center ? pointJson(*block.center) : Json(nullptr)},
        {"clockwise", block.clockwise},
        {"rotate", block.rotate},
        {"blockAngel", block.blockAngle},
        {"rotateLoop", block.rotateLoop},
        {"rotateSpeed", floatValue(block.rotateSpeed)},
    };
}

}  // namespace

Json dumpBullets(const std::string& file) {
    // The deleter is a plain function pointer, so it must be handed over along with the manager;
    // create has already read the file by then.
    std::unique_ptr<Box2dBulletManager, decltype(&Box2dBulletManager::destroy)> bullets(
        Box2dBulletManager::create(file), &Box2dBulletManager::destroy);
    Json result = Json::array();
    for (const auto& [type, info] : bullets->getBulletInfos()) {
        result.push_back({{"type", static_cast<int>(info->getType())},
                          {"explodeRadius", floatValue(info->getExplodeRadius())},
                          {"delayExplodeTime", floatValue(info->getDelayExplodeTime())},
                          {"restitution", floatValue(info->getRestitution())},
                          {"childrenCount", info->getChildrenCount()},
                          {"childrenAngle", floatValue(info->getChildrenAngle())}});
    }
    return result;
}

Json dumpShapes(const std::string& file) {
    // The map is walked while shapes is still alive, and shapeJson copies the numbers out, so the
    // result does not depend on the manager.
    Box2dShapeManager shapes;
    shapes.init(file);
    Json result = Json::array();
    for (const auto& [name, shape] : shapes.getShapes()) result.push_back(shapeJson(name, *shape));
    return result;
}

Json dumpLayout(const std::string& file) {
    // Both lists are there from the start, so a layout without objects still prints them, empty.
    Json result = {{"devils", Json::array()}, {"blocks", Json::array()}};
    auto document = readDataDocument(file);
    auto objects = readLayoutObjects(document.get());
    if (!objects) return result;
    for (const LayoutObject& object : *objects) {
        // Splitting by kind keeps the order within each list but not how devils and blocks were
        // mixed in the file. Counting matches the check command's messages: its "devil 2" is
        // devils[1] here. Objects of another kind are passed over.
        if (const auto* devil = std::get_if<DevilElement>(&object))
            result["devils"].push_back(devilJson(*devil));
        if (const auto* block = std::get_if<BlockElement>(&object))
            result["blocks"].push_back(blockJson(*block));
    }
    return result;
}

}  // namespace zavro::tool
