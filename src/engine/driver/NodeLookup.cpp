/*
 * Searches a node tree for the topmost match of a name or tag. walk() visits nodes in drawing
 * order and overwrites its result at each match, so the last one drawn remains.
 */
#include "engine/driver/NodeLookup.h"

#include "engine/scene/Node.h"

namespace stage {

namespace {

bool names(const Node& node, const NodeRef& ref) {
    return ref.tag ? node.getTag() == *ref.tag : node.getName() == ref.name;
}

// Walks the seen nodes in drawing order, keeping the last match.
void walk(Node& node, const NodeRef& ref, bool touchableOnly, Node*& found) {
    if (!node.isVisible()) return;
    const auto& children = node.getChildren();
    std::size_t i = 0;
    // Relies on children being sorted by z: the first child at 0 or above ends this loop and
    // starts the later one.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) {
        walk(*children[i], ref, touchableOnly, found);
    }
    if (names(node, ref) && (!touchableOnly || node.isTouchable())) found = &node;
    for (; i < children.size(); ++i) walk(*children[i], ref, touchableOnly, found);
}

Node* find(Node& root, const NodeRef& ref, bool touchableOnly) {
    // walk() tests visibility only from root downwards, so hidden ancestors are ruled out here.
    for (const Node* up = root.getParent(); up; up = up->getParent()) {
        if (!up->isVisible()) return nullptr;
    }
    Node* found = nullptr;
    walk(root, ref, touchableOnly, found);
    return found;
}

}  // namespace

Node* findTouchable(Node& root, const NodeRef& ref) { return find(root, ref, true); }

Node* findSeen(Node& root, const NodeRef& ref) { return find(root, ref, false); }

Vec2 touchCentre(const Node& node) {
    const Size& size = node.getContentSize();
    return node.convertToWorldSpace({size.width / 2, size.height / 2});
}

}  // namespace stage
