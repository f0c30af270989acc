/*
 * Builds the JSON of a node tree by recursion, a parent's object taking in those of its children.
 * The ordered JSON type keeps keys in the order they are assigned, so reordering the assignments
 * changes the output.
 */
#include "engine/driver/SceneDump.h"

#include <typeinfo>

#include "engine/base/TypeName.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/LabelAtlas.h"

namespace stage {

nlohmann::ordered_json dumpTree(const Node& root) {
    nlohmann::ordered_json node;
    // typeid on a reference to a polymorphic class gives the object's actual type, not Node.
    node["class"] = typeName(typeid(root));
    node["name"] = root.getName();
    node["tag"] = root.getTag();
    Vec2 position = root.getPosition();
    node["x"] = position.x;
    node["y"] = position.y;
    node["width"] = root.getContentSize().width;
    node["height"] = root.getContentSize().height;
    node["visible"] = root.isVisible();
    if (const auto* label = dynamic_cast<const Label*>(&root)) node["text"] = label->getString();
    if (const auto* atlas = dynamic_cast<const LabelAtlas*>(&root)) node["text"] = atlas->getString();
    if (const auto* sprite = dynamic_cast<const Sprite*>(&root)) node["picture"] = sprite->getTextureFile();
    // A leaf gets no "children" key at all, rather than an empty array.
    if (!root.getChildren().empty()) {
        nlohmann::ordered_json children = nlohmann::ordered_json::array();
        for (const Node* child : root.getChildren()) children.push_back(dumpTree(*child));
        node["children"] = std::move(children);
    }
    return node;
}

}  // namespace stage
