/*
 * Builds a button from a stretched picture and an outlined title, and answers whether a world
 * point hits it. The owner of the button calls `contains`, then `press`, which runs the stored
 * callback if there is one.
 */
#include "program/editor/EditorButton.h"

#include "engine/sprites/Sprite.h"
#include "engine/ui/text/Label.h"
#include "program/editor/EditorLook.h"

namespace zavro::editor {

namespace {

// Shown means the button and every node above it are visible.
bool isShown(const stage::Node* node) {
    for (; node; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

}  // namespace

EditorButton* EditorButton::create(const std::string& name, const Look& look, const std::string& title,
                                   const stage::Vec2& centre, std::function<void()> pressed) {
    EditorButton* button = stage::createAutoreleased<EditorButton>();
    button->setName(name);
    button->look_ = look;
    button->pressed_ = std::move(pressed);
    button->setContentSize(look.size);
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(centre);
    // Faded as a whole when it cannot be used.
    button->setCascadeOpacityEnabled(true);
    button->picture_ = stage::Sprite::create(look.picture);
    button->picture_->setAnchorPoint({0, 0});
    button->addChild(button->picture_);
    // Also gives the picture its first scale, so `look_` and `picture_` must be set before this
    // call.
    button->setSelected(false);
    button->title_ = outlinedLabel(title, look.titleSize, {look.size.width / 2, look.size.height / 2}, kWhite,
                                   {0.5f, 0.5f});
    button->addChild(button->title_, 2);
    return button;
}

bool EditorButton::contains(const stage::Vec2& world) const {
    if (!isShown(this)) return false;
    // Measured in the button's own space, so the parents' positions and scales are accounted for;
    // points on the edges count as inside.
    stage::Vec2 local = convertToNodeSpace(world);
    return local.x >= 0 && local.y >= 0 && local.x <= getContentSize().width && local.y <= getContentSize().height;
}

void EditorButton::press() {
    if (pressed_) pressed_();
}

void EditorButton::setSelected(bool selected) {
    selected_ = selected;
    const std::string& file = selected && !look_.selectedPicture.empty() ? look_.selectedPicture : look_.picture;
    picture_->setTexture(file);
    const stage::Size picture = picture_->getContentSize();
    // Scaled again after each texture change, since the two pictures may differ in size. A 50 wide
    // picture on a 100 wide button gets scale 2; one without a size keeps its scale, as dividing
    // by zero would spoil it.
    if (picture.width > 0 && picture.height > 0) {
        picture_->setScaleX(look_.size.width / picture.width);
        picture_->setScaleY(look_.size.height / picture.height);
    }
}

void EditorButton::setTitle(const std::string& title) { title_->setString(title); }

}  // namespace zavro::editor
