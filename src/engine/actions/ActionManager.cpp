/*
 * Steps the actions of many nodes, grouped into one Element per target: elements_ owns the groups
 * and fixes their order, byTarget_ finds them. Actions may add or remove actions while update
 * runs, so a removal only empties a slot or marks a group and sets dirty_. sweep then erases what
 * was emptied, at once outside update or at its end.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace stage {

// A group marked removed is no longer found through byTarget_, but it stays in elements_ until the
// sweep.
struct ActionManager::Element {
    Node* target;
    std::vector<RefPtr<Action>> actions;  // null slots: removed while running
    bool paused;
    bool removed = false;
};

ActionManager::ActionManager() = default;
// Defined here because destroying the owned elements needs the complete Element type.
ActionManager::~ActionManager() = default;

ActionManager::Element* ActionManager::find(Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Element* element = find(target);
    if (!element) {
        // paused counts only for a new group; an action joining an existing group follows that
        // group's current state.
        elements_.push_back(std::make_unique<Element>(Element{target, {}, paused}));
        element = elements_.back().get();
        byTarget_[target] = element;
    }
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

// Emptying the slot does not call stop(); only an action that finishes in stepTarget gets that
// call.
void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Element* element = find(action->getTarget());
    if (!element) return;
    for (auto& slot : element->actions) {
        if (slot.get() == action) {
            slot.reset();
            dirty_ = true;
            break;
        }
    }
    sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    // Only the first match in order of adding is removed; others with the same tag keep running.
    for (auto& slot : element->actions) {
        if (slot && slot->getTag() == tag) {
            slot.reset();
            dirty_ = true;
            break;
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (auto& slot : element->actions) slot.reset();
    element->removed = true;
    dirty_ = true;
    // Dropped from the map at once, so an action added to this target later in the same update
    // starts a new group instead of joining the dying one.
    byTarget_.erase(target);
    sweep();
}

void ActionManager::removeAllActions() {
    for (auto& element : elements_) {
        for (auto& slot : element->actions) slot.reset();
        element->removed = true;
    }
    dirty_ = true;
    byTarget_.clear();
    sweep();
}

Action* ActionManager::getActionByTag(int tag, Node* target) const {
    Element* element = find(target);
    if (!element) return nullptr;
    for (const auto& slot : element->actions) {
        if (slot && slot->getTag() == tag) return slot.get();
    }
    return nullptr;
}

bool ActionManager::hasFiniteActionsInTarget(Node* target) const {
    Element* element = find(target);
    if (!element) return false;
    // An emptied slot holds null, for which dynamic_cast gives null, so it does not count.
    return std::any_of(element->actions.begin(), element->actions.end(),
                       [](const auto& slot) { return dynamic_cast<const FiniteTimeAction*>(slot.get()) != nullptr; });
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(Node* target) const {
    Element* element = find(target);
    if (!element) return 0;
    return std::count_if(element->actions.begin(), element->actions.end(),
                         [](const auto& slot) { return bool(slot); });
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

void ActionManager::update(float dt) {
    running_ = true;
    // Elements are only appended while running, and never freed before the
    // sweep, so an index walk sees each one that existed at the start.
    std::size_t count = elements_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The reference stays valid if an action adds a new target and elements_ reallocates,
        // since the vector holds pointers to the elements.
        Element& element = *elements_[i];
        if (element.removed || element.paused) continue;
        stepTarget(element, dt);
    }
    running_ = false;
    sweep();
}

void ActionManager::stepTarget(Element& element, float dt) {
    // The node may drop its last reference from inside an action (remove
    // itself from its parent); keep it alive until its actions are stepped.
    RefPtr<Node> keepTarget(element.target);
    // Actions added to this group during the loop lie past count and wait for the next update.
    // Pausing the target from inside an action does not end the loop; removing all its actions
    // does.
    std::size_t count = element.actions.size();
    for (std::size_t i = 0; i < count && !element.removed; ++i) {
        // A counted copy, not a reference: the step may empty this slot or make the vector
        // reallocate while the action is still executing.
        RefPtr<Action> action = element.actions[i];
        if (!action) continue;
        action->step(dt);
        // The slot is compared again because the step may have removed the action itself, in which
        // case there is nothing left to stop or clear.
        if (action->isDone() && element.actions[i].get() == action.get()) {
            action->stop();
            element.actions[i].reset();
            dirty_ = true;
        }
    }
}

void ActionManager::sweep() {
    // During update the indices in use must not shift, so dirty_ stays set and the call at the end
    // of update does the work.
    if (running_ || !dirty_) return;
    dirty_ = false;
    for (auto& element : elements_) {
        std::erase_if(element->actions, [](const auto& slot) { return !slot; });
        // Groups already marked are skipped: their map entry is gone, and the target may have a
        // new group there that must not be erased.
        if (element->actions.empty() && !element->removed) {
            element->removed = true;
            byTarget_.erase(element->target);
        }
    }
    std::erase_if(elements_, [](const auto& element) { return element->removed; });
}

}  // namespace stage
