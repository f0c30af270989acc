/*
 * Searches widget trees, tests whether a point hits a widget, and turns touch phases into
 * highlight changes and handler calls. Each touch method updates the highlight before it reports,
 * so a handler sees the new state. The report comes last because the handler may release the
 * widget, and the reference held during the call ends with it.
 */
#include "engine/ui/widgets/Widget.h"

#include "engine/base/RefPtr.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/LayoutActionManager.h"

namespace stage::ui {

namespace {

template <class Match>
Widget* findDepthFirst(Node* node, const Match& match) {
    // Plain nodes never match but are searched through, so widgets beneath them are found. A node
    // is tested before its children, so the outermost match on a branch wins. The node must not be
    // null.
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget && match(widget)) return widget;
    for (Node* child : node->getChildren()) {
        if (Widget* found = findDepthFirst(child, match)) return found;
    }
    return nullptr;
}

bool insideContent(const Node& node, const Vec2& worldPoint) {
    Vec2 p = node.convertToNodeSpace(worldPoint);
    const Size& size = node.getContentSize();
    // The edges count as inside, so two widgets side by side both contain the line they share.
    return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

}  // namespace

Widget* Widget::create() { return createAutoreleased<Widget>(); }

Widget::~Widget() {
    if (actionRoot_) LayoutActionManager::getInstance().forgetRoot(this);
}

bool Widget::init() {
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return Node::init();
}

bool Widget::isTouchable() const {
    // Touch enabled is asked of this widget alone, while a hidden node or a disabled widget
    // anywhere up the chain rules it out.
    if (!touchEnabled_) return false;
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
        auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->enabled_) return false;
    }
    return true;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    if (!insideContent(*this, worldPoint)) return false;
    for (const Node* node = getParent(); node; node = node->getParent()) {
        auto* layout = dynamic_cast<const Layout*>(node);
        if (layout && layout->isClippingEnabled() && !insideContent(*layout, worldPoint)) return false;
    }
    return true;
}

Widget* Widget::findWidget(const std::string& name) {
    return findDepthFirst(this, [&](Widget* w) { return w->getName() == name; });
}

Widget* Widget::findWidgetByTag(int tag) {
    return findDepthFirst(this, [&](Widget* w) { return w->getTag() == tag; });
}

bool Widget::touchBegan(Touch&) {
    setHighlighted(true);
    report(TouchEventType::Began);
    return true;
}

void Widget::touchMoved(Touch& touch) {
    // Sliding off the widget ends the highlight and sliding back restores it; Moved is reported
    // either way.
    setHighlighted(hitTest(touch.getLocation()));
    report(TouchEventType::Moved);
}

void Widget::touchEnded(Touch& touch) {
    bool inside = hitTest(touch.getLocation());
    setHighlighted(false);
    report(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Widget::touchCancelled(Touch&) {
    setHighlighted(false);
    report(TouchEventType::Cancelled);
}

void Widget::setHighlighted(bool highlighted) {
    // Moves call this repeatedly, so the hook runs on a real change and not for each move.
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    onHighlightChanged();
}

void Widget::report(TouchEventType type) {
    if (!callback_) return;
    // The handler may drop the last reference to this widget or replace
    // itself; both must outlive the call.
    RefPtr<Widget> self(this);
    TouchCallback callback = callback_;
    callback(this, type);
}

Color4B Widget::displayedTint() const {
    const Color3B& c = getDisplayedColor();
    return {c.r, c.g, c.b, getDisplayedOpacity()};
}

}  // namespace stage::ui
