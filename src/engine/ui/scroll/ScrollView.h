#pragma once
// ScrollView: a window of viewSize onto a container node, placed by its
// origin. The container sits at the content offset (its lower left corner in
// the view's space); offsets between minContainerOffset() and
// maxContainerOffset(), normally (0, 0), keep the view covered by the
// container. Within the bounds a container narrower than the view stays at
// the left, one lower than the view at the top.
// Drawing is clipped to the view's rectangle unless clipping is switched
// off.
//
// Offsets set by code are taken as they are (a view that is not bounceable
// keeps them within the bounds); an animated change moves linearly over its
// time, frame by frame, and any later change replaces it. The delegate hears
// of every change.
//
// Touch handling, on unless switched off: while in the running scene the view
// is a targeted, non-swallowing handler at its touch priority (0 unless
// set), so the layer that owns it can watch the same finger. It takes one
// finger that goes down inside its rectangle and lets the content follow the
// finger along its direction; the first move stops any animated scroll. Out
// of the bounds when a finger that moved the content lifts, and with no
// animated scroll started meanwhile, it bounces back in kScrollBounceTime
// seconds; a tap that moved nothing leaves the content and any animated
// scroll as they are. A view that is not bounceable never leaves the bounds.
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/scroll/ScrollViewDelegate.h"

namespace stage {

enum class ScrollViewDirection { Horizontal, Vertical, Both };

inline constexpr float kScrollBounceTime = 0.15f;

class ScrollView : public Layer, public TouchHandler {
public:
    // Without a container the view makes an empty node of the view's size.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;
    bool init() override;
    bool init(const Size& viewSize, Node* container);

    Node* getContainer() const { return container_; }
    void setContainer(Node* container);
    // The view's size is its content size.
    Size getViewSize() const { return getContentSize(); }
    void setViewSize(const Size& size) { setContentSize(size); }
    ScrollViewDirection getDirection() const { return direction_; }
    void setDirection(ScrollViewDirection direction) { direction_ = direction; }

    Vec2 getContentOffset() const;
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    bool isScrollAnimating() const { return animation_.running; }
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    bool isBounceable() const { return bounceable_; }
    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isClippingToBounds() const { return clipping_; }
    void setClippingToBounds(bool clipping) { clipping_ = clipping; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchEnabled(bool enabled);
    int getTouchPriority() const { return touchPriority_; }
    void setTouchPriority(int priority);
    bool isDragging() const { return dragging_; }
    // Whether the finger down, or the last one lifted, moved the content:
    // an owner that watches the same finger tells a tap from a drag by it.
    bool hasFingerMovedContent() const { return moved_; }

    // The view's rectangle in world space (its axis-aligned hull).
    Rect getViewRect() const;

    void visit(Renderer& renderer) override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

private:
    struct Animation {
        bool running = false;
        Vec2 from;
        Vec2 to;
        float duration = 0;
        float elapsed = 0;
    };

    Vec2 clamped(const Vec2& offset) const;
    void moveContainer(const Vec2& offset);
    void stepAnimation(float dt);
    void stopAnimation();
    void registerTouches();
    void endDrag();

    Node* container_ = nullptr;  // a child, retained as such
    ScrollViewDirection direction_ = ScrollViewDirection::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    Animation animation_;
    bool bounceable_ = true;
    bool clipping_ = true;
    bool touchEnabled_ = true;
    int touchPriority_ = 0;
    bool dragging_ = false;
    bool moved_ = false;  // the finger down has moved the content
    int touchId_ = 0;
};

}  // namespace stage
