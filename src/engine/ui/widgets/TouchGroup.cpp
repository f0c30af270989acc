/*
 * Turns the dispatcher's touches into widget touches. Began picks the topmost widget and stores a
 * claim under the touch's id; moved, ended and cancelled look the claim up and do nothing without
 * one. A scroll view around the widget is told of these phases first and can take the touch over,
 * after which the claim's widget is null. Handlers may close the panel or release widgets, so
 * these methods hold references to the group and the claimed objects, and update claims_ before
 * calling a widget.
 */
#include "engine/ui/widgets/TouchGroup.h"

#include "engine/director/Director.h"
#include "engine/ui/widgets/ScrollView.h"

namespace stage::ui {

namespace {

TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }

bool clipsAway(const Node& node, const Vec2& worldPoint) {
    auto* layout = dynamic_cast<const Layout*>(&node);
    return layout && layout->isClippingEnabled() && !layout->clippingRect().containsPoint(worldPoint);
}

// The reverse of drawing order: children above the node (z >= 0) from the
// last, the node, then the children below it.
Widget* topmostAt(Node& node, const Vec2& worldPoint) {
    // A hidden, clipped or disabled branch is cut off here with everything below it, whereas a
    // widget that is merely not touch enabled still lets its children be found.
    if (!node.isVisible() || clipsAway(node, worldPoint)) return nullptr;
    auto* widget = dynamic_cast<Widget*>(&node);
    if (widget && !widget->isEnabled()) return nullptr;
    const auto& children = node.getChildren();
    auto it = children.rbegin();
    // Relies on the children being ordered by z: this loop stops at the first negative one, and
    // the loop below resumes there.
    for (; it != children.rend() && (*it)->getZOrder() >= 0; ++it) {
        if (Widget* found = topmostAt(**it, worldPoint)) return found;
    }
    if (widget && widget->isTouchEnabled() && widget->hitTest(worldPoint)) return widget;
    for (; it != children.rend(); ++it) {
        if (Widget* found = topmostAt(**it, worldPoint)) return found;
    }
    return nullptr;
}

ScrollView* scrollViewAround(const Widget& widget) {
    // The search starts at the parent, since a scroll view that was itself touched handles the
    // drag in its own touch methods.
    for (Node* node = widget.getParent(); node; node = node->getParent()) {
        if (auto* view = dynamic_cast<ScrollView*>(node)) return view;
    }
    return nullptr;
}

}  // namespace

TouchGroup* TouchGroup::create() { return createAutoreleased<TouchGroup>(); }

bool TouchGroup::init() {
    if (!Layer::init()) return false;
    root_ = Layout::create();
    root_->setContentSize(getContentSize());
    addChild(root_);
    return true;
}

void TouchGroup::addWidget(Widget* widget) { root_->addChild(widget); }

void TouchGroup::removeWidget(Widget* widget) { root_->removeChild(widget); }

void TouchGroup::clear() { root_->removeAllChildren(); }

Widget* TouchGroup::findWidget(const std::string& name) const {
    for (Node* child : root_->getChildren()) {
        auto* widget = dynamic_cast<Widget*>(child);
        if (Widget* found = widget ? widget->findWidget(name) : nullptr) return found;
    }
    return nullptr;
}

void TouchGroup::setTouchPriority(int priority) {
    priority_ = priority;
    // Without a registered handler the priority is just remembered, and onEnter registers with it.
    if (dispatcher().hasHandler(this)) dispatcher().setPriority(this, priority);
}

Widget* TouchGroup::widgetAt(const Vec2& worldPoint) const {
    if (!isVisible()) return nullptr;
    // topmostAt checks visibility from the root down, so the nodes above the group are checked
    // here.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (!node->isVisible()) return nullptr;
    }
    return topmostAt(*root_, worldPoint);
}

void TouchGroup::onEnter() {
    Layer::onEnter();
    dispatcher().addTargetedHandler(this, priority_, true);
}

void TouchGroup::onExit() {
    dispatcher().removeHandler(this);
    // The dispatcher forgets the claims with the handler; the widgets let go too.
    std::map<int, Claim> claims = std::move(claims_);
    claims_.clear();
    for (auto& [id, claim] : claims) {
        Touch touch(id, {});
        if (claim.widget) claim.widget->touchCancelled(touch);
    }
    Layer::onExit();
}

bool TouchGroup::onTouchBegan(Touch& touch) {
    // Asked at the start of a touch only: one already claimed runs to its end after touches are
    // disabled.
    if (!touchEnabled_) return false;
    RefPtr<Widget> widget(widgetAt(touch.getLocation()));
    if (!widget) return false;
    RefPtr<TouchGroup> self(this);  // a handler may close the panel that holds this group
    Claim claim{widget, scrollViewAround(*widget)};
    if (claim.scrollView) claim.scrollView->interceptBegan(touch);
    // Stored before the widget hears of the touch: if its handler takes the group out of the
    // scene, onExit finds the claim and cancels it.
    claims_[touch.getId()] = claim;
    widget->touchBegan(touch);
    return true;
}

void TouchGroup::onTouchMoved(Touch& touch) {
    auto it = claims_.find(touch.getId());
    if (it == claims_.end()) return;
    RefPtr<TouchGroup> self(this);
    Claim claim = it->second;
    if (claim.scrollView && claim.scrollView->interceptMoved(touch)) {
        if (!claim.widget) return;
        // Cleared before the call, so the widget hears cancelled once and later moves go to the
        // scroll view alone.
        it->second.widget.reset();
        claim.widget->touchCancelled(touch);
        return;
    }
    if (claim.widget) claim.widget->touchMoved(touch);
}

void TouchGroup::onTouchEnded(Touch& touch) { finishClaim(touch, &Widget::touchEnded); }

void TouchGroup::onTouchCancelled(Touch& touch) { finishClaim(touch, &Widget::touchCancelled); }

void TouchGroup::finishClaim(Touch& touch, void (Widget::*last)(Touch&)) {
    auto it = claims_.find(touch.getId());
    if (it == claims_.end()) return;
    RefPtr<TouchGroup> self(this);
    Claim claim = std::move(it->second);
    // Erased before the calls, so a handler that leads to onExit does not get the same touch
    // cancelled again.
    claims_.erase(it);
    if (claim.scrollView) claim.scrollView->interceptEnded(touch);
    if (claim.widget) (claim.widget.get()->*last)(touch);
}

}  // namespace stage::ui
