#pragma once
// TouchGroup: a layer that holds widget layouts and hands them touches.
// While it is in the running scene it is a handler of the director's touch
// dispatcher (at its touch priority, swallowing what it claims). A touch
// goes to the topmost widget under the finger that is touchable (visible,
// enabled and touch enabled along its chain) and not clipped away: the one
// drawn last. A touch that finds none is not claimed and goes on to the
// handlers below. While a touch that began on a widget inside a scroll view
// moves, the nearest such scroll view may take it over (see ScrollView).
#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/Layout.h"

namespace stage::ui {

class ScrollView;

class TouchGroup : public Layer, public TouchHandler {
public:
    static TouchGroup* create();
    bool init() override;

    // The added widgets are children of a root layout of the window's size.
    void addWidget(Widget* widget);
    void removeWidget(Widget* widget);
    void clear();
    Layout* getRootWidget() const { return root_; }
    // Depth first through the added widgets.
    Widget* findWidget(const std::string& name) const;

    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }
    void setTouchEnabled(bool enabled) { touchEnabled_ = enabled; }
    bool isTouchEnabled() const { return touchEnabled_; }

    // The widget a touch at this world point would go to, or null.
    Widget* widgetAt(const Vec2& worldPoint) const;

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

private:
    // The touch's claim forgotten; its widget hears the last phase.
    void finishClaim(Touch& touch, void (Widget::*last)(Touch&));

    struct Claim {
        RefPtr<Widget> widget;          // null once a scroll view took the touch
        RefPtr<ScrollView> scrollView;  // around the widget, or null
    };

    Layout* root_ = nullptr;
    int priority_ = 0;
    bool touchEnabled_ = true;
    std::map<int, Claim> claims_;
};

}  // namespace stage::ui
