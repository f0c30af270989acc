/*
 * Keeps an ordered list of the widgets to lay out, beside the inner container that holds them as
 * children. Each change to the list ends in refreshView, which adds up the items' lengths and sets
 * the container's size. The scroll view then returns to 0 percent and calls onContainerResized,
 * which places the items. Code that edits items_ must therefore call refreshView afterwards, or
 * positions and scroll range go stale.
 */
#include "engine/ui/widgets/ListView.h"

#include <algorithm>

namespace stage::ui {

ListView* ListView::create() { return createAutoreleased<ListView>(); }

void ListView::addChild(Node* child, int zOrder, int tag) {
    auto* item = dynamic_cast<Widget*>(child);
    // A plain node, or a widget that already has a parent, is passed on to the scroll view but
    // does not become an item, so it takes no room in the layout.
    if (!item || item->getParent()) {
        ScrollView::addChild(child, zOrder, tag);
        return;
    }
    ScrollView::addChild(item, zOrder, tag);
    items_.push_back(item);
    refreshView();
}

void ListView::pushBackCustomItem(Widget* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Widget* item, std::size_t index) {
    if (!item || item->getParent()) return;
    ScrollView::addChild(item, item->getZOrder(), item->getTag());
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(std::min(index, items_.size())), item);
    refreshView();
}

void ListView::removeItem(std::size_t index) {
    if (index >= items_.size()) return;
    Widget* item = items_[index];
    // The entry goes first, because removeChild may drop the last reference and leave a dangling
    // pointer in the list.
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    getInnerContainer()->removeChild(item);
    refreshView();
}

void ListView::removeLastItem() {
    if (!items_.empty()) removeItem(items_.size() - 1);
}

void ListView::removeAllItems() {
    while (!items_.empty()) {
        // Items are taken out one by one, so children of the container that are not items stay.
        getInnerContainer()->removeChild(items_.back());
        items_.pop_back();
    }
    refreshView();
}

Widget* ListView::getItem(std::size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

std::size_t ListView::getIndex(const Widget* item) const {
    return static_cast<std::size_t>(std::find(items_.begin(), items_.end(), item) - items_.begin());
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    refreshView();
}

void ListView::refreshView() {
    // Items removed behind the list's back are forgotten.
    std::erase_if(items_, [this](Widget* item) { return item->getParent() != getInnerContainer(); });
    float length = 0;
    for (const Widget* item : items_) {
        const Size& size = item->getContentSize();
        length += getDirection() == ScrollDirection::Vertical ? size.height : size.width;
    }
    // There is one gap fewer than items; on an empty list the unsigned size() - 1 would wrap round
    // to a huge number.
    if (!items_.empty()) length += margin_ * static_cast<float>(items_.size() - 1);
    const Size& view = getContentSize();
    setInnerContainerSize(getDirection() == ScrollDirection::Vertical ? Size{view.width, length}
                                                                      : Size{length, view.height});
}

void ListView::placeItems() {
    const Size& inner = getInnerContainerSize();
    // Vertically the first item sits at the highest y: with an inner height of 300, a margin of 10
    // and items 100 and 50 high, the bottom edges land at 200 and 140. Adding the anchor turns
    // each lower left corner into the position that puts it there.
    float along = getDirection() == ScrollDirection::Vertical ? inner.height : 0;
    for (Widget* item : items_) {
        const Size& size = item->getContentSize();
        Vec2 anchor = item->getAnchorPointInPoints();
        if (getDirection() == ScrollDirection::Vertical) {
            along -= size.height;
            item->setPosition((inner.width - size.width) / 2 + anchor.x, along + anchor.y);
            along -= margin_;
        } else {
            item->setPosition(along + anchor.x, (inner.height - size.height) / 2 + anchor.y);
            along += size.width + margin_;
        }
    }
}

}  // namespace stage::ui
