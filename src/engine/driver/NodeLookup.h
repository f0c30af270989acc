#pragma once
// NodeLookup: finds the nodes a driver acts on in a tree. A node is seen
// when it and every node above it are visible; the topmost of several is
// the one drawn last (children below z 0, the node, the other children).
// touchCentre is the centre of a node's content in world (design) space.
#include "engine/base/Geometry.h"
#include "engine/driver/Script.h"

namespace stage {

class Node;

// The topmost seen, touchable node that `ref` names under `root` (root
// included), or null.
Node* findTouchable(Node& root, const NodeRef& ref);
// The topmost seen node that `ref` names, touchable or not, or null.
Node* findSeen(Node& root, const NodeRef& ref);

Vec2 touchCentre(const Node& node);

}  // namespace stage
