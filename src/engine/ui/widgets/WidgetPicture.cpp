/*
 * Takes the size and the found flag from PictureCache on loading, and fetches the pixels by name
 * again at each draw, so no pixels are held here.
 */
#include "engine/ui/widgets/WidgetPicture.h"

#include "engine/sprites/PictureCache.h"

namespace stage::ui {

void WidgetPicture::load(const std::string& file) {
    file_ = file;
    // Cleared first, so an empty name returns with nothing left of the previous picture.
    found_ = false;
    size_ = {};
    if (file.empty()) return;
    PictureInfo info = PictureCache::getInstance().info(file);
    found_ = info.found;
    if (found_) size_ = {static_cast<float>(info.width), static_cast<float>(info.height)};
}

void WidgetPicture::draw(Renderer& renderer, const AffineTransform& toWorld, const Size& size,
                         const Color4B& tint, const ImageRegion& region) const {
    if (!found_ || size.width <= 0 || size.height <= 0) return;
    auto pixels = PictureCache::getInstance().pixels(file_);
    if (pixels) renderer.drawImage(pixels, region, toWorld, size, tint, BlendMode::Normal);
}

}  // namespace stage::ui
