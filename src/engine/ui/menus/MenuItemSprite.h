#pragma once
// MenuItemSprite: a menu item shown by up to three nodes, usually sprites:
// the normal look, the selected look and the disabled look. Only one shows
// at a time; a missing selected or disabled look shows the normal one. The
// item takes the normal look's content size, and each look is placed at the
// item's origin by its lower left corner. The looks are the item's children.
#include "engine/ui/menus/MenuItem.h"

namespace stage {

class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, MenuItemCallback callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, MenuItemCallback callback);
    bool init() override { return init(nullptr, nullptr, nullptr, nullptr); }
    bool init(Node* normal, Node* selected, Node* disabled, MenuItemCallback callback);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);

    void setEnabled(bool enabled) override;
    void selected() override;
    void unselected() override;

private:
    void replace(Node*& slot, Node* image);
    void showLook();

    Node* normal_ = nullptr;  // children, retained as such
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace stage
