#pragma once
// ScrollView: a clipping layout that shows a part of its inner container,
// which is at least as large as the view. Children added to the view go
// into the container. The container moves along one direction only:
// vertically its top edge starts at the view's top (0 percent) and can go
// down to its bottom edge at the view's bottom (100 percent); horizontally
// 0 percent shows its left edge and 100 percent its right edge. It scrolls
// to a percent at once or over a time, evenly or easing out (attenuated:
// 1 - (1 - t)^3 of the way at the fraction t of the time),
// and follows a finger that drags on it or on a widget inside it, within
// those bounds; a drag longer than kDragThreshold takes the touch from the
// widget it began on, which hears it cancelled. A view that bounces lets a
// drag carry the container past its ends, at half the finger's pace and by
// a quarter of the view at most, and springs back within kBounceBackTime
// once the finger lifts.
#include "engine/events/Touch.h"
#include "engine/ui/widgets/Layout.h"

namespace stage::ui {

enum class ScrollDirection { Vertical, Horizontal };

inline constexpr float kDragThreshold = 8;
inline constexpr float kBounceBackTime = 0.3f;

class ScrollView : public Layout {
public:
    static ScrollView* create();
    bool init() override;

    void setDirection(ScrollDirection direction);
    ScrollDirection getDirection() const { return direction_; }

    Layout* getInnerContainer() const { return container_; }
    // Held at least the view's size; the container goes back to 0 percent.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const { return container_->getContentSize(); }
    void setContentSize(const Size& size) override;

    void addChild(Node* child, int zOrder, int tag) override;
    using Layout::addChild;

    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToTop(float time, bool attenuated) { scrollToPercentVertical(0, time, attenuated); }
    void scrollToBottom(float time, bool attenuated) { scrollToPercentVertical(100, time, attenuated); }
    // How far the container is along the view's direction, 0..100.
    float getScrollPercent() const;
    bool isAutoScrolling() const { return autoScrolling_; }
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }

    bool touchBegan(Touch& touch) override;
    void touchMoved(Touch& touch) override;
    void touchEnded(Touch& touch) override;
    void touchCancelled(Touch& touch) override;

    // A touch that began on a widget inside the view; moved answers whether
    // the view is now dragging, that is whether it takes the touch.
    void interceptBegan(const Touch& touch);
    bool interceptMoved(const Touch& touch);
    // That touch lifted or was cancelled.
    void interceptEnded(const Touch& touch);

    void update(float dt) override;

protected:
    // After the container's size changed: its items laid out anew.
    virtual void onContainerResized() {}

private:
    // The container's position on the scrolled axis at a percent, and the range.
    float offsetAt(float percent) const;
    float axisOffset() const;
    float lowestOffset() const;
    // Held within the bounds, or placed as it is.
    void setAxisOffset(float offset);
    void placeAxisOffset(float offset);
    void dragTo(float offset);
    void endDrag();
    void startAutoScroll(float target, float time, bool attenuated);
    float axisOf(const Vec2& p) const;
    void scrollTo(float percent, float time, bool attenuated);
    void stopAutoScroll();

    Layout* container_ = nullptr;
    ScrollDirection direction_ = ScrollDirection::Vertical;

    bool autoScrolling_ = false;
    float scrollFrom_ = 0;
    float scrollTo_ = 0;
    float scrollTime_ = 0;
    float scrollElapsed_ = 0;
    bool attenuated_ = false;

    bool dragging_ = false;
    float dragStartOffset_ = 0;
    bool bounceEnabled_ = false;
};

}  // namespace stage::ui
