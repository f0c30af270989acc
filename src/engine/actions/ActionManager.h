#pragma once
// ActionManager: runs the actions of every node, once a frame, before the
// scheduler's updates and timers. Targets are visited in the order they
// first got an action, and a target's actions in the order they were added.
// Actions are retained while they run; targets are not (a node removes its
// actions when it goes away). An action that finishes is stopped and
// dropped. Actions may add and remove actions, and remove their own node,
// while they run.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"

namespace stage {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(Node* target) const;
    // True while an action that ends by itself runs on `target` (one that
    // repeats for ever never does).
    bool hasFiniteActionsInTarget(Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Element;

    Element* find(Node* target) const;
    void stepTarget(Element& element, float dt);
    void sweep();

    std::vector<std::unique_ptr<Element>> elements_;
    std::unordered_map<Node*, Element*> byTarget_;
    bool running_ = false;
    bool dirty_ = false;  // something was removed since the last sweep
};

}  // namespace stage
