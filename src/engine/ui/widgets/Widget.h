#pragma once
// Widget: a node of a UI layout. It has everything a node has (name, tag,
// position, anchor, size, scale, rotation, visibility, opacity, z) and
// answers touches: a touch group hands it the touches that begin on it when
// it is visible, enabled and touch enabled along its chain, and it reports
// began, moved, ended and cancelled to its handler. It stays highlighted
// while the finger is on it; a touch lifted outside it ends as cancelled.
// Widgets cascade opacity and colour, so fading a panel fades its content.
#include <functional>
#include <string>

#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace stage::ui {

enum class TouchEventType { Began, Moved, Ended, Cancelled };

class Widget;
using TouchCallback = std::function<void(Widget*, TouchEventType)>;

class Widget : public Node {
public:
    static Widget* create();
    ~Widget() override;
    bool init() override;

    // Size is the node's content size; the hit area is (0, 0, size).
    void setSize(const Size& size) { setContentSize(size); }
    const Size& getSize() const { return getContentSize(); }

    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget and everything in it ignore touches.
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Visible and enabled up the chain, and touch enabled.
    bool isTouchable() const override;
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchCallback callback) { callback_ = std::move(callback); }

    // Whether a world point lies on the widget and inside every clipping
    // layout around it.
    bool hitTest(const Vec2& worldPoint) const;

    // Depth first, this widget included: the first widget of that name or tag.
    Widget* findWidget(const std::string& name);
    Widget* findWidgetByTag(int tag);

    // From the touch group. Began claims the touch when it returns true.
    virtual bool touchBegan(Touch& touch);
    virtual void touchMoved(Touch& touch);
    virtual void touchEnded(Touch& touch);
    virtual void touchCancelled(Touch& touch);

    // The widget is the root of a layout whose actions refer to it; the
    // action manager is told when it goes.
    void markActionRoot() { actionRoot_ = true; }

protected:
    virtual void onHighlightChanged() {}
    void setHighlighted(bool highlighted);
    void report(TouchEventType type);
    // The displayed colour and opacity, as drawing wants them.
    Color4B displayedTint() const;

private:
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool actionRoot_ = false;
    TouchCallback callback_;
};

}  // namespace stage::ui
