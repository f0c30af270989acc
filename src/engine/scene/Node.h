#pragma once
// Node: an element of the scene graph. A node retains its children, keeps
// them ordered by z (equal z: in the order they were added or last
// reordered) and places them through its transform: position, anchor point
// (a fraction of the content size), scale and rotation in degrees,
// clockwise positive. Opacity and colour reach the children only when the
// node cascades them.
//
// A node is running while it is in the running scene: between onEnter and
// onExit. Its timers, updates and actions advance only while it runs and is
// not paused. The hooks go down the tree: a node's own state first, then its
// children in z order. Overrides call the base.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/scheduler/Scheduler.h"

namespace stage {

class Action;
class Renderer;

inline constexpr int kInvalidTag = -1;

class Node : public Ref {
public:
    static Node* create();
    Node() = default;
    ~Node() override;
    virtual bool init() { return true; }

    // Hierarchy.
    void addChild(Node* child);
    void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    int getZOrder() const { return zOrder_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Geometry. Position and rotation are virtual so that a node can keep
    // them elsewhere (a physics sprite keeps them in its body); every other
    // member reads them through these.
    virtual Vec2 getPosition() const { return position_; }
    virtual void setPosition(const Vec2& position) { position_ = position; }
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    float getPositionX() const { return getPosition().x; }
    float getPositionY() const { return getPosition().y; }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    virtual void setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
    Vec2 getAnchorPointInPoints() const;
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size) { contentSize_ = size; }
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setScale(float scale) { scaleX_ = scaleY_ = scale; }
    void setScale(float scaleX, float scaleY) { scaleX_ = scaleX; scaleY_ = scaleY; }
    void setScaleX(float scale) { scaleX_ = scale; }
    void setScaleY(float scale) { scaleY_ = scale; }
    virtual float getRotation() const { return rotation_; }
    virtual void setRotation(float degrees) { rotation_ = degrees; }
    // Layers and scenes are placed by their origin, not their anchor point.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }

    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point instead of the origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned hull).
    Rect getBoundingBox() const;

    // Appearance.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    unsigned char getOpacity() const { return opacity_; }
    unsigned char getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setOpacity(unsigned char opacity);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool enabled);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void setColor(const Color3B& color);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool enabled);

    // Life in the running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and timers of this node and of its children.
    virtual void cleanup();

    // Actions.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Timers and the per-frame update.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float) {}
    // Member callbacks of this node, keyed by the member; `repeat` counts the
    // runs after the first.
    template <class T>
    void schedule(void (T::*method)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0) {
        T* self = static_cast<T*>(this);
        scheduleCallback([self, method](float dt) { (self->*method)(dt); }, Scheduler::keyOf(method),
                         interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*method)(float), float delay) {
        schedule(method, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*method)(float)) {
        unscheduleCallback(Scheduler::keyOf(method));
    }
    template <class T>
    bool isScheduled(void (T::*method)(float)) const {
        return scheduler().isScheduled(this, Scheduler::keyOf(method));
    }
    void scheduleCallback(std::function<void(float)> callback, const std::string& key,
                          float interval, unsigned repeat = kRepeatForever, float delay = 0);
    void unscheduleCallback(const std::string& key);
    void unscheduleAllCallbacks();

    // Suspends and resumes the timers, updates and actions of this node only.
    void pause();
    void resume();
    bool isPaused() const { return !running_ || paused_; }

    // Whether the node answers touches itself (an enabled widget or menu
    // item); drivers look such nodes up by name or tag to tap them.
    virtual bool isTouchable() const { return false; }

    // Drawing, from the backend: visits visible nodes in z order.
    virtual void draw(Renderer&) {}
    virtual void visit(Renderer& renderer);

    void setUserObject(Ref* object) { userObject_ = object; }
    Ref* getUserObject() const { return userObject_.get(); }

protected:
    void updateDisplayedOpacity(unsigned char parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);

private:
    static Scheduler& scheduler();
    void insertChild(Node* child, int zOrder);
    void detachChild(Node* child, bool cleanup);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    int zOrder_ = 0;
    int tag_ = kInvalidTag;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1;
    float scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchorPointForPosition_ = false;

    bool visible_ = true;
    unsigned char opacity_ = 255;
    unsigned char displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool paused_ = false;
    bool transitionFinished_ = false;
    RefPtr<Ref> userObject_;
};

}  // namespace stage
