#pragma once
// Box2dShapeManager: the named collision shapes of the devil figures, read
// from the shape setting file, whose root holds "collide" groups of shape
// elements (ShapeSetting.h). The first usable definition of a name wins;
// unusable elements are skipped. Loading happens at most once: init() does
// nothing while the catalogue holds a shape, so an empty or missing file is
// looked for again. Shapes are shared by every fixture made from them (Box2D
// copies a shape into each fixture) and live as long as the catalogue; the
// game's catalogue is the process-wide sharedInstance().
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <box2d/box2d.h>

namespace zavro {

class Box2dShapeManager {
public:
    using ShapeMap = std::map<std::string, std::unique_ptr<b2Shape>>;

    static constexpr const char* kSettingFile = "xml_data/ShapeSetting.xml.en";

    static Box2dShapeManager* sharedInstance();

    // A catalogue of its own, for tools and tests.
    Box2dShapeManager() = default;
    Box2dShapeManager(const Box2dShapeManager&) = delete;
    Box2dShapeManager& operator=(const Box2dShapeManager&) = delete;

    void init();
    // Any data file name (read as readDataDocument reads it), for tools.
    void init(const std::string& file);

    // Null for a name the catalogue lacks: the figure then has no shape.
    const b2Shape* getShape(const std::string& name) const;
    const ShapeMap& getShapes() const { return shapes_; }

    // What a data check reports about the file: one line per problem, empty
    // when the file is sound.
    static std::vector<std::string> check(const std::string& file);

private:
    ShapeMap shapes_;
};

}  // namespace zavro
