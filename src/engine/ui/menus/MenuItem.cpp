/*
 * Drives a button through selection, activation and the back key. selected() and unselected() flip
 * the flag and start a scaling towards the pressed or the resting scale, whose tag lets later
 * calls find and replace it. The back key hook ends in the same activate() the menu uses; it is
 * attached after the node enters the scene and detached before it leaves.
 */
#include "engine/ui/menus/MenuItem.h"

#include "engine/actions/ScaleActions.h"

namespace stage {

namespace {

constexpr int kPressActionTag = 0x4d49;  // "MI"

}  // namespace

MenuItem* MenuItem::create(MenuItemCallback callback) {
    return createAutoreleased<MenuItem>(std::move(callback));
}

bool MenuItem::init(MenuItemCallback callback) {
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return Node::init();
}

void MenuItem::setEnabled(bool enabled) {
    if (!enabled && selected_) unselected();
    enabled_ = enabled;
}

void MenuItem::setPressAnimationEnabled(bool enabled) {
    // The action goes first, or its next step would overwrite the scale set here. An unselected
    // item still shrinking is left to finish.
    if (!enabled && pressAnimation_ && selected_) {
        stopActionByTag(kPressActionTag);
        setScale(restScaleX_, restScaleY_);
    }
    pressAnimation_ = enabled;
}

void MenuItem::selected() {
    if (!enabled_) return;
    selected_ = true;
    if (!pressAnimation_) return;
    // A press that comes while the last one is still shrinking back keeps
    // the resting scale it already knows.
    if (!getActionByTag(kPressActionTag)) {
        // Read anew at 1.1 on the way back to 1, the rest would become 1.1 and the press would
        // grow to 1.32.
        restScaleX_ = getScaleX();
        restScaleY_ = getScaleY();
    }
    animatePress(kMenuItemPressScale);
}

void MenuItem::unselected() {
    if (!selected_) return;
    selected_ = false;
    if (pressAnimation_) animatePress(1);
}

void MenuItem::animatePress(float factor) {
    stopActionByTag(kPressActionTag);
    Action* scale = ScaleTo::create(kMenuItemPressTime, restScaleX_ * factor, restScaleY_ * factor);
    scale->setTag(kPressActionTag);
    runAction(scale);
}

void MenuItem::activate() {
    if (enabled_ && callback_) callback_(this);
}

void MenuItem::setBackKey(bool enabled) {
    if (!enabled) {
        backKey_.reset();
        return;
    }
    if (backKey_) return;
    backKey_ = std::make_unique<BackKeyHook>(*this, [this] { return isTouchable(); }, [this] {
        // Holds a reference through the call, so a callback that lets go of the item does not
        // destroy it while activate() runs.
        RefPtr<MenuItem> keep(this);
        activate();
    });
    backKey_->attach();
}

void MenuItem::onEnter() {
    Node::onEnter();
    if (backKey_) backKey_->attach();
}

void MenuItem::onExit() {
    if (backKey_) backKey_->detach();
    Node::onExit();
}

bool MenuItem::containsWorldPoint(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool MenuItem::isTouchable() const {
    if (!enabled_) return false;
    // Starts at the item itself; ancestors are asked for visibility only, so one hidden panel
    // makes the buttons in it untouchable.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace stage
