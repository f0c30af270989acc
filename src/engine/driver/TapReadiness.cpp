/*
 * Judges whether a tap would be answered by running four checks in order, the first that fails
 * settling the matter. Each walks up the parent chain from the node, and nothing is stored between
 * calls, so the question can be asked afresh every frame.
 */
#include "engine/driver/TapReadiness.h"

#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"

namespace stage {

namespace {

bool inRunningScene(const Node& node) {
    Director& director = Director::getInstance();
    const Scene* scene = director.getRunningScene();
    if (!scene || !scene->isRunning() || !director.getTouchDispatcher().isEnabled()) return false;
    const Node* top = &node;
    while (top->getParent()) top = top->getParent();
    // A node that is detached, or part of another scene, has a different top.
    return top == scene;
}

bool seenAndTouchable(const Node& node) {
    for (const Node* up = &node; up; up = up->getParent()) {
        if (!up->isVisible()) return false;
    }
    return node.isTouchable();
}

bool beingBroughtIn(Node& node) {
    ActionManager& actions = Director::getInstance().getActionManager();
    for (Node* up = &node; up; up = up->getParent()) {
        if (actions.hasFiniteActionsInTarget(up)) return true;
    }
    auto* widget = dynamic_cast<const ui::Widget*>(&node);
    // Nodes that are not widgets skip this check.
    return widget && ui::LayoutActionManager::getInstance().isPlayingOnceAround(*widget);
}

bool takesTouchAtCentre(Node& node) {
    auto* widget = dynamic_cast<ui::Widget*>(&node);
    if (!widget) return true;
    for (Node* up = node.getParent(); up; up = up->getParent()) {
        if (auto* group = dynamic_cast<ui::TouchGroup*>(up)) {
            // The nearest group above decides; groups further up are not asked. A widget with no
            // group passes.
            return group->isTouchEnabled() && group->widgetAt(touchCentre(node)) == widget;
        }
    }
    return true;
}

}  // namespace

bool isReadyForTap(Node& node) {
    return inRunningScene(node) && seenAndTouchable(node) && !beingBroughtIn(node) && takesTouchAtCentre(node);
}

}  // namespace stage
