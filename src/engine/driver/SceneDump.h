#pragma once
// SceneDump: a node tree as JSON, for drivers and bug reports. Each node is
// an object: "class" (its type, without namespaces), "name", "tag", "x" and
// "y" (position in the parent), "width" and "height" (content size),
// "visible", "text" for labels, "picture" (its file) for sprites, and
// "children" in drawing order when it has any, in z order. The same tree
// gives the same bytes.
#include <nlohmann/json.hpp>

namespace stage {

class Node;

nlohmann::ordered_json dumpTree(const Node& root);

}  // namespace stage
