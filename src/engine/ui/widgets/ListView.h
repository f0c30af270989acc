#pragma once
// ListView: a scroll view whose items are laid out in order, the margin
// apart: vertically from the top down, horizontally from the left, each
// centred across the list. The container grows to hold them all (at least
// the view's size) and goes back to 0 percent whenever the items change.
// Children added with addChild are items too.
#include <cstddef>
#include <vector>

#include "engine/ui/widgets/ScrollView.h"

namespace stage::ui {

class ListView : public ScrollView {
public:
    static ListView* create();

    void pushBackCustomItem(Widget* item);
    // Out of range: at the end.
    void insertCustomItem(Widget* item, std::size_t index);
    void removeItem(std::size_t index);
    void removeLastItem();
    void removeAllItems();
    // Null when out of range.
    Widget* getItem(std::size_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    // The item's place, or getItems().size() when it is none of them.
    std::size_t getIndex(const Widget* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }

    // Lays the items out again (after an item changed its size).
    void refreshView();

    void addChild(Node* child, int zOrder, int tag) override;
    using ScrollView::addChild;

protected:
    void onContainerResized() override { placeItems(); }

private:
    void placeItems();

    std::vector<Widget*> items_;  // children of the container, which retains them
    float margin_ = 0;
};

}  // namespace stage::ui
