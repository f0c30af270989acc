/*
 * Keeps the scene tree and what follows from it: ownership, order, transforms, inherited opacity
 * and colour, and the enter and exit hooks. A parent retains its children and keeps children_
 * sorted by z, which visit relies on. Opacity and colour are pushed down when they change, whereas
 * transforms are computed on demand by walking up the parents. Actions and timers live in the
 * director's managers with the node as their target; the hooks pause and resume them, and cleanup
 * or the destructor removes them.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"

namespace stage {

namespace {

ActionManager& actionManager() { return Director::getInstance().getActionManager(); }

}  // namespace

Scheduler& Node::scheduler() { return Director::getInstance().getScheduler(); }

Node* Node::create() { return createAutoreleased<Node>(); }

Node::~Node() {
    // Timers such as the one from scheduleUpdate capture this, so they have to go before the node
    // does.
    scheduler().unscheduleAllForTarget(this);
    scheduler().resumeTarget(this);
    actionManager().removeAllActionsFromTarget(this);
    // Every child forgets its parent before any goes: a child's destructor
    // that removes a sibling from its parent then finds none.
    std::vector<Node*> children = std::move(children_);
    children_.clear();
    for (Node* child : children) child->parent_ = nullptr;
    for (Node* child : children) child->release();
}

// --- hierarchy -------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : kInvalidTag); }

void Node::addChild(Node* child, int zOrder, int tag) {
    // A child that has a parent is refused, so moving a node takes removal from the old parent
    // first.
    if (!child || child->parent_ || child == this) return;
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, zOrder);
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    // A running parent has already had its hooks, so a late child gets them here. The second one
    // is passed on only if the transition is over; otherwise the child gets it with the parent's
    // own onEnterTransitionDidFinish.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int zOrder) {
    // After every child of the same z: equal z keeps the order of arrival.
    child->zOrder_ = zOrder;
    // Among z values 0, 0, 1 a new 0 goes to index 2, before the 1.
    auto at = std::upper_bound(children_.begin(), children_.end(), zOrder,
                               [](int z, const Node* other) { return z < other->zOrder_; });
    children_.insert(at, child);
}

// The child is taken out and inserted afresh, so even with an unchanged z it moves after its
// equals: A, B at 0 becomes B, A when A is reordered to 0.
void Node::reorderChild(Node* child, int zOrder) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    children_.erase(it);
    insertChild(child, zOrder);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

// The hooks and cleanup run while the child still has its parent, and release comes last because
// it may destroy the child.
void Node::detachChild(Node* child, bool cleanup) {
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Looked up only now, since the hooks may have changed children_.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

// The list is read again after each removal, so a child that a hook adds meanwhile is removed too.
void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.back(), cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

// --- geometry --------------------------------------------------------------

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

// The translation is chosen so that the anchor lands on the position. For size 100 x 50, anchor
// (0.5, 0.5), no rotation, scale 1 and position (200, 100), the pivot is (-50, -25) and the node's
// origin lands on (150, 75); with the anchor ignored for positioning it lands on (200, 100).
AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float radians = getRotation() * kDegreesToRadians;
    float c = std::cos(radians);
    float s = std::sin(radians);
    AffineTransform t{c * scaleX_, -s * scaleX_, s * scaleY_, c * scaleY_, 0, 0};
    Vec2 position = getPosition();
    Vec2 origin = ignoreAnchorPointForPosition_ ? position + anchor : position;
    // t has no translation yet, so this applies rotation and scale alone.
    Vec2 pivot = t.apply(-anchor);
    t.tx = origin.x + pivot.x;
    t.ty = origin.y + pivot.y;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent goes on the left, so the node's own transform is applied first and the root's
    // last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    AffineTransform t = nodeToParentTransform();
    // Rotation can make a different corner the extreme one, so all four are compared: 100 x 50
    // turned by 90 degrees gives a box 50 wide and 100 high, in the parent's space.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}),
                       t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- appearance ------------------------------------------------------------

void Node::setOpacity(unsigned char opacity) {
    opacity_ = opacity;
    // The parent's displayed value is used, not its own opacity, so that what comes from further
    // up is included; 255 leaves this node's value unchanged.
    unsigned char parentOpacity =
        parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(unsigned char parentOpacity) {
    // Integer division rounds down: 128 under a parent showing 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<unsigned char>(opacity_ * parentOpacity / 255);
    if (!cascadeOpacity_) return;
    for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    cascadeOpacity_ = enabled;
    // Switching off hands the children 255, which gives them back their own opacity.
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    color_ = color;
    Color3B parentColor = parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B{};
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = {static_cast<unsigned char>(color_.r * parentColor.r / 255),
                       static_cast<unsigned char>(color_.g * parentColor.g / 255),
                       static_cast<unsigned char>(color_.b * parentColor.b / 255)};
    if (!cascadeColor_) return;
    for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool enabled) {
    cascadeColor_ = enabled;
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B{});
}

// --- life in the running scene ---------------------------------------------

void Node::onEnter() {
    // Set before the walk: a child added by a hook is entered by addChild and is not in the
    // snapshot.
    running_ = true;
    transitionFinished_ = false;
    if (!paused_) {
        scheduler().resumeTarget(this);
        actionManager().resumeTarget(this);
    }
    // A hook may add or remove children: walk a retained snapshot.
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    // Set first, so that addChild passes this hook on to children added during the walk.
    transitionFinished_ = true;
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    running_ = false;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
    std::vector<RefPtr<Node>> children(children_.begin(), children_.end());
    for (auto& child : children) {
        if (child->parent_ == this) child->onExit();
    }
}

// Goes down the whole subtree, as each descendant has actions and timers under its own address.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (Node* child : children_) child->cleanup();
}

// --- actions ---------------------------------------------------------------

Action* Node::runAction(Action* action) {
    actionManager().addAction(action, this, isPaused());
    return action;
}

void Node::stopAction(Action* action) { actionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager().removeActionByTag(tag, this); }
void Node::stopAllActions() { actionManager().removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const {
    return actionManager().getActionByTag(tag, const_cast<Node*>(this));
}
std::size_t Node::getNumberOfRunningActions() const {
    return actionManager().getNumberOfRunningActionsInTarget(const_cast<Node*>(this));
}

// --- timers ----------------------------------------------------------------

void Node::scheduleUpdate(int priority) {
    scheduler().scheduleUpdate([this](float dt) { update(dt); }, this, priority, isPaused());
}

void Node::unscheduleUpdate() { scheduler().unscheduleUpdate(this); }

void Node::scheduleCallback(std::function<void(float)> callback, const std::string& key,
                            float interval, unsigned repeat, float delay) {
    scheduler().schedule(std::move(callback), this, key, interval, repeat, delay, isPaused());
}

void Node::unscheduleCallback(const std::string& key) { scheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actionManager().pauseTarget(this);
}

void Node::resume() {
    paused_ = false;
    // Outside the running scene only the flag changes; onEnter finds paused_ false and resumes the
    // timers and actions then.
    if (!running_) return;
    scheduler().resumeTarget(this);
    actionManager().resumeTarget(this);
}

// --- drawing ---------------------------------------------------------------

void Node::visit(Renderer& renderer) {
    if (!visible_) return;
    // children_ is sorted by z, so the negative ones form a prefix. i carries on after draw, which
    // puts this node's own picture above those children and below the rest.
    std::size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(renderer);
    draw(renderer);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer);
}

}  // namespace stage
