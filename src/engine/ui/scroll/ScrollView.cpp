/*
 * Scrolls a container node inside a clipped window by changing the container's position, which is
 * the only place the content offset is stored. Direct calls, animation frames and finger drags all
 * end in moveContainer(), which applies the bounds rule and tells the delegate. A drag runs from
 * onTouchBegan() through onTouchMoved() to endDrag(), which may hand over to the same timed
 * animation that code can start. The init code must have installed a container before any offset
 * is read, since the offset methods use it unchecked.
 */
#include "engine/ui/scroll/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/scene/Renderer.h"

namespace stage {

namespace {

const char* const kAnimationKey = "ScrollView.animation";

TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }

// Walks up to the root, because a hidden ancestor hides the view while the view's own flag stays
// true.
bool isShownWithAncestors(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createAutoreleased<ScrollView>(viewSize, container);
}

ScrollView::~ScrollView() { dispatcher().removeHandler(this); }

bool ScrollView::init() { return init(Director::getInstance().getWinSize(), nullptr); }

bool ScrollView::init(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);
    return true;
}

void ScrollView::setContainer(Node* container) {
    // Null, the present container and a node that already has a parent are ignored, so the old
    // container stays in place.
    if (!container || container == container_ || container->getParent()) return;
    if (container_) removeChild(container_);
    // With the anchor at the lower left corner and honoured, the position is that corner at any
    // scale, as the offset arithmetic expects.
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint({0, 0});
    container->setPosition(0, 0);
    addChild(container);
    container_ = container;
}

// --- offsets ---------------------------------------------------------------

Vec2 ScrollView::getContentOffset() const { return container_->getPosition(); }

Vec2 ScrollView::maxContainerOffset() const {
    Vec2 min = minContainerOffset();
    return {0, std::max(min.y, 0.0f)};
}

// Scaled content 300 high in a view 100 high gives y from -200 to 0. Content 60 high gives 40 here
// and 40 as the maximum, which pins it to the top. The cap on x pins narrow content to the left
// instead, and keeps each minimum at or below its maximum, as std::clamp requires.
Vec2 ScrollView::minContainerOffset() const {
    const Size& view = getViewSize();
    const Size& content = container_->getContentSize();
    float x = view.width - content.width * container_->getScaleX();
    float y = view.height - content.height * container_->getScaleY();
    return {std::min(x, 0.0f), y};
}

Vec2 ScrollView::clamped(const Vec2& offset) const {
    Vec2 min = minContainerOffset();
    Vec2 max = maxContainerOffset();
    return {std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)};
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kScrollBounceTime);
        return;
    }
    stopAnimation();
    moveContainer(offset);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    // The negated test also catches a NaN duration. The call below leaves animated false, so the
    // two setters cannot call each other endlessly.
    if (!(seconds > 0)) {
        setContentOffset(offset);
        return;
    }
    animation_ = {true, getContentOffset(), offset, seconds, 0};
    scheduleCallback([this](float dt) { stepAnimation(dt); }, kAnimationKey, 0);
}

void ScrollView::moveContainer(const Vec2& offset) {
    container_->setPosition(bounceable_ ? offset : clamped(offset));
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::stepAnimation(float dt) {
    animation_.elapsed += dt;
    // Capped at 1, so a late frame cannot overshoot: 0.17 s elapsed of 0.15 s ends exactly at the
    // target.
    float t = std::min(animation_.elapsed / animation_.duration, 1.0f);
    Vec2 at = t >= 1 ? animation_.to
                     : Vec2{std::lerp(animation_.from.x, animation_.to.x, t),
                            std::lerp(animation_.from.y, animation_.to.y, t)};
    // Stopped before the last move, so an animation the delegate starts from its callback is not
    // cancelled here.
    if (t >= 1) stopAnimation();
    moveContainer(at);
}

void ScrollView::stopAnimation() {
    if (!animation_.running) return;
    animation_.running = false;
    unscheduleCallback(kAnimationKey);
}

// --- drawing ---------------------------------------------------------------

Rect ScrollView::getViewRect() const {
    AffineTransform t = nodeToWorldTransform();
    const Size& size = getViewSize();
    // All four corners are needed, as under rotation any of them can be the extreme one.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({size.width, 0}), t.apply({0, size.height}),
                       t.apply({size.width, size.height})};
    Vec2 low = corners[0];
    Vec2 high = corners[0];
    for (const Vec2& p : corners) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

void ScrollView::visit(Renderer& renderer) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(renderer);
        return;
    }
    renderer.pushClip(getViewRect());
    Layer::visit(renderer);
    renderer.popClip();
}

// --- touches ---------------------------------------------------------------

void ScrollView::onEnter() {
    Layer::onEnter();
    registerTouches();
}

void ScrollView::onExit() {
    dispatcher().removeHandler(this);
    // The handler is gone, so no touch end would clear the drag, and a stale flag would refuse
    // every later finger.
    dragging_ = false;
    Layer::onExit();
}

void ScrollView::registerTouches() {
    if (touchEnabled_ && isRunning()) dispatcher().addTargetedHandler(this, touchPriority_, false);
}

void ScrollView::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerTouches();
    } else {
        dispatcher().removeHandler(this);
        dragging_ = false;
    }
}

void ScrollView::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (dispatcher().hasHandler(this)) dispatcher().setPriority(this, priority);
}

bool ScrollView::onTouchBegan(Touch& touch) {
    if (dragging_ || !touchEnabled_ || !isShownWithAncestors(this)) return false;
    Vec2 local = convertToNodeSpace(touch.getLocation());
    const Size& view = getViewSize();
    if (!Rect(0, 0, view.width, view.height).containsPoint(local)) return false;
    dragging_ = true;
    moved_ = false;
    touchId_ = touch.getId();
    return true;
}

void ScrollView::onTouchMoved(Touch& touch) {
    if (!dragging_ || touch.getId() != touchId_) return;
    // Both points are converted to the view's space, so in a view scaled by 2 a finger moving 10
    // world units shifts the content by 5.
    Vec2 delta = convertToNodeSpace(touch.getLocation()) - convertToNodeSpace(touch.getPreviousLocation());
    if (direction_ == ScrollViewDirection::Horizontal) delta.y = 0;
    if (direction_ == ScrollViewDirection::Vertical) delta.x = 0;
    // Tested after the direction filter: a purely vertical move on a horizontal view neither stops
    // an animation nor counts as a drag.
    if (delta == Vec2{0, 0}) return;
    // The finger takes over from an animated scroll once it moves the content.
    stopAnimation();
    moved_ = true;
    moveContainer(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch& touch) {
    if (touch.getId() == touchId_) endDrag();
}

void ScrollView::onTouchCancelled(Touch& touch) {
    if (touch.getId() == touchId_) endDrag();
}

void ScrollView::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    // A tap leaves the content where it is, even out of the bounds.
    if (!moved_) return;
    Vec2 offset = getContentOffset();
    Vec2 inside = clamped(offset);
    // Each effective move stops the animation, so one still running began after the last move and
    // is left to finish. Otherwise, with a maximum y of 0, content released at 30 glides back to
    // 0.
    if (!animation_.running && !(inside == offset)) setContentOffsetInDuration(inside, kScrollBounceTime);
}

}  // namespace stage
