/*
 * Fills a map from names to Box2D shapes and answers lookups in it, leaving it to shapeFromElement
 * to build or reject each one. A catalogue starts empty, so init() has to run before getShape can
 * find anything. The check walks the same elements but collects the messages of
 * shapeElementProblem instead of shapes.
 */
#include "data/Box2dShapeManager.h"

#include "data/DataFile.h"
#include "data/ShapeSetting.h"

namespace zavro {

namespace {

// Visits each child of a "collide" group whatever its tag; judging the element is left to the
// visitor.
template <class Visit>
void forEachShapeElement(const tinyxml2::XMLDocument* document, Visit visit) {
    forEachRecord(document, [&](const tinyxml2::XMLElement* group) {
        if (!group->Name() || std::string(group->Name()) != "collide") return;
        for (const tinyxml2::XMLElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement()) {
            visit(*e);
        }
    });
}

}  // namespace

Box2dShapeManager* Box2dShapeManager::sharedInstance() {
    static Box2dShapeManager instance;
    return &instance;
}

void Box2dShapeManager::init() { init(kSettingFile); }

void Box2dShapeManager::init(const std::string& file) {
    if (!shapes_.empty()) return;
    auto document = readDataDocument(file);
    forEachShapeElement(document.get(), [&](const tinyxml2::XMLElement& e) {
        std::unique_ptr<b2Shape> shape = shapeFromElement(e);
        // emplace leaves an existing entry alone, which is what makes the first definition win;
        // the shape of a duplicate is freed.
        if (shape) shapes_.emplace(e.Attribute("name"), std::move(shape));
    });
}

const b2Shape* Box2dShapeManager::getShape(const std::string& name) const {
    auto found = shapes_.find(name);
    return found == shapes_.end() ? nullptr : found->second.get();
}

std::vector<std::string> Box2dShapeManager::check(const std::string& file) {
    auto document = readDataDocument(file);
    if (!document) return {"no such file"};
    if (!document->FirstChildElement()) return {"not an XML document"};
    std::vector<std::string> problems;
    forEachShapeElement(document.get(), [&](const tinyxml2::XMLElement& e) {
        if (auto problem = shapeElementProblem(e)) {
            problems.push_back("line " + std::to_string(e.GetLineNum()) + ": " + *problem);
        }
    });
    return problems;
}

}  // namespace zavro
