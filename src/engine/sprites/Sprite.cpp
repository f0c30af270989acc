#include "engine/sprites/Sprite.h"

#include "engine/sprites/PictureCache.h"

namespace stage {

Sprite* Sprite::create(const std::string& file) { return createAutoreleased<Sprite>(file); }

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return Node::init();
}

bool Sprite::init(const std::string& file) {
    if (!init()) return false;
    file_ = file;
    PictureInfo picture = PictureCache::getInstance().info(file);
    missing_ = !picture.found;
    setContentSize(missing_ ? kMissingPictureSize
                            : Size(static_cast<float>(picture.width), static_cast<float>(picture.height)));
    return true;
}

}  // namespace stage
