/*
 * Ties a node to one picture: choosing a file fixes the content size at once from the cached
 * header, while the pixels are fetched at the first draw and then kept. Choosing a file also drops
 * the previous rectangle and pixels, so a rectangle has to be set after the file.
 */
#include "engine/sprites/Sprite.h"

#include "engine/sprites/PictureCache.h"

namespace stage {

Sprite* Sprite::create(const std::string& file) { return createAutoreleased<Sprite>(file); }

Sprite* Sprite::create(const std::string& file, const Rect& textureRect) {
    return createAutoreleased<Sprite>(file, textureRect);
}

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Sprite::init(const std::string& file) {
    if (!init()) return false;
    setTexture(file);
    return true;
}

bool Sprite::init(const std::string& file, const Rect& textureRect) {
    if (!init(file)) return false;
    setTextureRect(textureRect);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    textureRect_ = {};
    pixels_.reset();
    pixelsLoaded_ = false;
    PictureInfo picture = PictureCache::getInstance().info(file);
    missing_ = !picture.found;
    setContentSize(missing_ ? kMissingPictureSize
                            : Size(static_cast<float>(picture.width), static_cast<float>(picture.height)));
}

void Sprite::setTextureRect(const Rect& rect) {
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        // Reloading the same file clears the rectangle and restores the full size. A sprite
        // without a picture ignores an empty rectangle.
        if (!file_.empty()) setTexture(file_);
        return;
    }
    textureRect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer) {
    if (file_.empty() || missing_) return;
    if (!pixelsLoaded_) {
        pixels_ = PictureCache::getInstance().pixels(file_);
        // Set even when the pixels came back null, so a picture that cannot be decoded is not
        // requested again on each draw.
        pixelsLoaded_ = true;
    }
    if (!pixels_) return;
    const Color3B& c = getDisplayedColor();
    renderer.drawImage(pixels_, {textureRect_, isFlippedX(), isFlippedY()}, nodeToWorldTransform(),
                       getContentSize(), {c.r, c.g, c.b, getDisplayedOpacity()}, blendMode_);
}

}  // namespace stage
