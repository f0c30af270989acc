/*
 * Moves an inner container behind a clipping view by one number, its offset along the scroll axis,
 * whose normal range is lowestOffset to 0. Jumps, timed scrolls and drags all end in
 * placeAxisOffset; setAxisOffset clamps first, while a bounce and its spring back may lie outside
 * the range. Touches come through the touch methods, or through the intercept methods when they
 * began on a widget inside, and both feed the same drag state. A new touch, a scroll request or a
 * resize stops a running auto scroll.
 */
#include "engine/ui/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

namespace stage::ui {

namespace {

float eased(float t, bool attenuated) {
    if (!attenuated) return t;
    float rest = 1 - t;
    // Halfway through the time, t = 0.5 gives 1 - 0.125 = 0.875 of the way.
    return 1 - rest * rest * rest;
}

float heldPercent(float percent) { return std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f; }

}  // namespace

ScrollView* ScrollView::create() { return createAutoreleased<ScrollView>(); }

bool ScrollView::init() {
    if (!Layout::init()) return false;
    setClippingEnabled(true);
    setTouchEnabled(true);
    container_ = Layout::create();
    // Layout's own addChild is named because the override would add the container to itself.
    Layout::addChild(container_, 0, kInvalidTag);
    return true;
}

void ScrollView::setDirection(ScrollDirection direction) {
    direction_ = direction;
    setInnerContainerSize(container_->getContentSize());
}

void ScrollView::setContentSize(const Size& size) {
    Layout::setContentSize(size);
    // The container does not exist until init has made it, and a size may be set before that.
    if (container_) setInnerContainerSize(container_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    container_->setContentSize({std::max(size.width, view.width), std::max(size.height, view.height)});
    // A running scroll's end points were worked out for the old size, so it cannot go on.
    stopAutoScroll();
    container_->setPosition(0, 0);
    setAxisOffset(offsetAt(0));
    // This comes last, so that a subclass lays out its items in a container of its final size.
    onContainerResized();
}

void ScrollView::addChild(Node* child, int zOrder, int tag) { container_->addChild(child, zOrder, tag); }

float ScrollView::offsetAt(float percent) const {
    const Size& view = getContentSize();
    const Size& inner = container_->getContentSize();
    // With a view 100 high and a container 300 high, 0 percent is -200 and 100 percent is 0. For
    // the same lengths horizontally the ends swap: 0 percent is 0 and 100 percent is -200.
    if (direction_ == ScrollDirection::Vertical) return (view.height - inner.height) * (1 - percent / 100);
    return (view.width - inner.width) * percent / 100;
}

float ScrollView::axisOffset() const { return axisOf(container_->getPosition()); }

float ScrollView::lowestOffset() const { return std::min(offsetAt(0), offsetAt(100)); }

// The clamp needs lowestOffset to be at most 0, which holds while the container is no smaller than
// the view.
void ScrollView::setAxisOffset(float offset) { placeAxisOffset(std::clamp(offset, lowestOffset(), 0.0f)); }

void ScrollView::placeAxisOffset(float offset) {
    Vec2 p = container_->getPosition();
    container_->setPosition(direction_ == ScrollDirection::Vertical ? Vec2{p.x, offset} : Vec2{offset, p.y});
}

void ScrollView::dragTo(float offset) {
    if (!bounceEnabled_) {
        setAxisOffset(offset);
        return;
    }
    const float low = lowestOffset();
    const float reach = axisOf({getContentSize().width, getContentSize().height}) / 4;
    float beyond = 0;
    // In a view 400 long, a finger 60 past an end shows 30 beyond it; 300 past would give 150 but
    // stops at the reach of 100.
    if (offset > 0) beyond = std::min(offset / 2, reach);
    if (offset < low) beyond = std::max((offset - low) / 2, -reach);
    placeAxisOffset(std::clamp(offset, low, 0.0f) + beyond);
}

void ScrollView::endDrag() {
    dragging_ = false;
    const float offset = axisOffset();
    const float held = std::clamp(offset, lowestOffset(), 0.0f);
    if (offset != held) startAutoScroll(held, kBounceBackTime, true);
}

float ScrollView::axisOf(const Vec2& p) const { return direction_ == ScrollDirection::Vertical ? p.y : p.x; }

float ScrollView::getScrollPercent() const {
    float end = offsetAt(100) - offsetAt(0);
    if (end == 0) return 0;
    return (axisOffset() - offsetAt(0)) / end * 100;
}

void ScrollView::jumpToPercentVertical(float percent) {
    if (direction_ == ScrollDirection::Vertical) scrollTo(percent, 0, false);
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    if (direction_ == ScrollDirection::Horizontal) scrollTo(percent, 0, false);
}

void ScrollView::scrollToPercentVertical(float percent, float time, bool attenuated) {
    if (direction_ == ScrollDirection::Vertical) scrollTo(percent, time, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time, bool attenuated) {
    if (direction_ == ScrollDirection::Horizontal) scrollTo(percent, time, attenuated);
}

void ScrollView::scrollTo(float percent, float time, bool attenuated) {
    stopAutoScroll();
    float target = offsetAt(heldPercent(percent));
    // The negated test catches NaN as well as zero and negative times. update divides by the time,
    // so such values jump straight to the target.
    if (!(time > 0) || !std::isfinite(time)) {
        setAxisOffset(target);
        return;
    }
    startAutoScroll(target, time, attenuated);
}

void ScrollView::startAutoScroll(float target, float time, bool attenuated) {
    autoScrolling_ = true;
    scrollFrom_ = axisOffset();
    scrollTo_ = target;
    scrollTime_ = time;
    scrollElapsed_ = 0;
    attenuated_ = attenuated;
    scheduleUpdate();
}

void ScrollView::stopAutoScroll() {
    if (!autoScrolling_) return;
    autoScrolling_ = false;
    unscheduleUpdate();
}

void ScrollView::update(float dt) {
    if (!autoScrolling_) return;
    scrollElapsed_ += dt;
    // Held at 1, so a long frame cannot overshoot and the last step lands on the target.
    float t = std::min(scrollElapsed_ / scrollTime_, 1.0f);
    // From where a bounce left the container, which may be past an end.
    placeAxisOffset(scrollFrom_ + (scrollTo_ - scrollFrom_) * eased(t, attenuated_));
    if (t >= 1) stopAutoScroll();
}

bool ScrollView::touchBegan(Touch& touch) {
    interceptBegan(touch);
    return Layout::touchBegan(touch);
}

void ScrollView::touchMoved(Touch& touch) {
    interceptMoved(touch);
    Layout::touchMoved(touch);
}

void ScrollView::touchEnded(Touch& touch) {
    endDrag();
    Layout::touchEnded(touch);
}

void ScrollView::touchCancelled(Touch& touch) {
    endDrag();
    Layout::touchCancelled(touch);
}

void ScrollView::interceptBegan(const Touch&) {
    // The scroll stops before the offset is read, so the finger catches the container where it is,
    // even past an end.
    stopAutoScroll();
    dragging_ = false;
    dragStartOffset_ = axisOffset();
}

bool ScrollView::interceptMoved(const Touch& touch) {
    // In the view's own space, so a scaled or turned view follows the finger.
    float moved = axisOf(convertToNodeSpace(touch.getLocation())) -
                  axisOf(convertToNodeSpace(touch.getStartLocation()));
    // Once set, dragging_ stays set until the touch ends, even if the finger comes back within the
    // threshold. Movement counts from the touch's start, so a first drag at 9 units moves the
    // container by the full 9.
    if (!dragging_ && std::fabs(moved) > kDragThreshold) dragging_ = true;
    if (dragging_) dragTo(dragStartOffset_ + moved);
    return dragging_;
}

// Also when the finger did not drag: a touch that stopped a bounce halfway
// lets it finish.
void ScrollView::interceptEnded(const Touch&) { endDrag(); }

}  // namespace stage::ui
