/*
 * Shows one of up to three child nodes, chosen from the item's enabled and selected state. State
 * changes go to MenuItem first and then to showLook(), which reads the flags that MenuItem has
 * just set. The image setters go through replace(), which also refreshes the look.
 */
#include "engine/ui/menus/MenuItemSprite.h"

namespace stage {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, MenuItemCallback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       MenuItemCallback callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, MenuItemCallback callback) {
    if (!MenuItem::init(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replace(normal_, image);
    // Touches are tested against this size, so a larger selected look does not widen the touch
    // area.
    setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void MenuItemSprite::setSelectedImage(Node* image) { replace(selected_, image); }

void MenuItemSprite::setDisabledImage(Node* image) { replace(disabled_, image); }

void MenuItemSprite::replace(Node*& slot, Node* image) {
    // Setting the same node again must stop here, as removeChild() could drop the last reference
    // to it.
    if (image == slot) return;
    if (slot) removeChild(slot);
    slot = nullptr;
    // A node that already has a parent is refused and the slot stays empty. Passing one node as
    // both normal and selected look therefore fills only the normal slot.
    if (image && !image->getParent()) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image);
        slot = image;
    }
    showLook();
}

void MenuItemSprite::setEnabled(bool enabled) {
    // This may call unselected(), and so showLook(), while the item still counts as enabled; the
    // call after it settles the final look.
    MenuItem::setEnabled(enabled);
    showLook();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showLook();
}

void MenuItemSprite::showLook() {
    Node* shown = normal_;
    if (!isEnabled() && disabled_) shown = disabled_;
    else if (isEnabled() && isSelected() && selected_) shown = selected_;
    for (Node* look : {normal_, selected_, disabled_}) {
        if (look) look->setVisible(look == shown);
    }
}

}  // namespace stage
