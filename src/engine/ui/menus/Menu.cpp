/*
 * Follows one finger from touch-down to lift and turns it into selecting, unselecting and
 * activating items. onTouchBegan() claims the finger and records its id, and the later touch
 * methods act on that id alone. Changes of selection go through select(), so the item being left
 * is told before the new one. The handler is registered in onEnter() and removed in onExit(),
 * which also drops a touch in progress.
 */
#include "engine/ui/menus/Menu.h"

#include "engine/director/Director.h"

namespace stage {

namespace {

TouchDispatcher& dispatcher() { return Director::getInstance().getTouchDispatcher(); }

bool isShownWithAncestors(const Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

Menu* Menu::create(const std::vector<MenuItem*>& items) { return createAutoreleased<Menu>(items); }

Menu::~Menu() { dispatcher().removeHandler(this); }

bool Menu::init(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    for (MenuItem* item : items) addChild(item);
    return true;
}

void Menu::setTouchPriority(int priority) {
    touchPriority_ = priority;
    if (dispatcher().hasHandler(this)) dispatcher().setPriority(this, priority);
}

void Menu::onEnter() {
    Layer::onEnter();
    dispatcher().addTargetedHandler(this, touchPriority_, true);
}

void Menu::onExit() {
    dispatcher().removeHandler(this);
    endTracking();
    Layer::onExit();
}

// Goes from the last child to the first, so the later of two overlapping items wins; a hidden or
// disabled item is passed over and lets one beneath it take the touch.
MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(worldPoint)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Repeated moves over the same item stop here, or each would start its press animation again.
    if (item == selectedItem_.get()) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::endTracking() {
    select(nullptr);
    tracking_ = false;
}

bool Menu::onTouchBegan(Touch& touch) {
    if (tracking_ || !enabled_ || !isShownWithAncestors(this)) return false;
    MenuItem* item = itemAt(touch.getLocation());
    if (!item) return false;
    tracking_ = true;
    touchId_ = touch.getId();
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch& touch) {
    if (!tracking_ || touch.getId() != touchId_) return;
    select(itemAt(touch.getLocation()));
}

void Menu::onTouchEnded(Touch& touch) {
    if (!tracking_ || touch.getId() != touchId_) return;
    // The call-back may remove the menu, or the item, from the scene.
    RefPtr<Menu> self(this);
    // Held before endTracking() clears selectedItem_.
    RefPtr<MenuItem> item = selectedItem_;
    // Tests the lift position afresh, as the finger may have left the item since the last move.
    bool over = item && itemAt(touch.getLocation()) == item.get();
    endTracking();
    if (over) item->activate();
}

void Menu::onTouchCancelled(Touch& touch) {
    // With no touch in progress a matching old id does no harm: there is no selection left to
    // clear.
    if (touch.getId() == touchId_) endTracking();
}

}  // namespace stage
