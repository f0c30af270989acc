/*
 * Holds an engine LabelAtlas as a child, built by setProperty(), and copies its size to the widget
 * after each change of text. While there is no child, setString() does nothing.
 */
#include "engine/ui/widgets/LabelAtlas.h"

namespace stage::ui {

LabelAtlas* LabelAtlas::create() { return createAutoreleased<LabelAtlas>(); }

bool LabelAtlas::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void LabelAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, int startChar) {
    // The old child must leave the tree before atlas_ is overwritten. If create() then gives null,
    // the widget keeps its earlier size.
    if (atlas_) removeChild(atlas_.get());
    atlas_ = stage::LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, startChar);
    if (!atlas_) return;
    atlas_->setAnchorPoint({0.5f, 0.5f});
    addChild(atlas_.get());
    fitToText();
}

void LabelAtlas::setString(const std::string& text) {
    if (!atlas_) return;
    atlas_->setString(text);
    fitToText();
}

void LabelAtlas::fitToText() {
    Size size = atlas_->getContentSize();
    setContentSize(size);
    atlas_->setPosition(size.width / 2, size.height / 2);
}

}  // namespace stage::ui
