/*
 * Draws one picture at whatever size the widget has. Loading a picture sets that size, and a later
 * setContentSize() stretches the picture, because draw() passes the current size.
 */
#include "engine/ui/widgets/ImageView.h"

namespace stage::ui {

ImageView* ImageView::create() { return createAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& file) { return createAutoreleased<ImageView>(file); }

bool ImageView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool ImageView::init(const std::string& file) {
    if (!init()) return false;
    loadTexture(file);
    return true;
}

void ImageView::loadTexture(const std::string& file) {
    // Naming the current file again does nothing, so a size set since then stays.
    if (file == picture_.file()) return;
    picture_.load(file);
    if (picture_.isLoaded()) setContentSize(picture_.size());
}

void ImageView::draw(Renderer& renderer) {
    picture_.draw(renderer, nodeToWorldTransform(), getContentSize(), displayedTint());
}

}  // namespace stage::ui
