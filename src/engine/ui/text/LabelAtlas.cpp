/*
 * Draws a string by cutting one cell per byte out of a grid picture. init() works out the grid
 * from the picture's size alone, setString() sets the content size, and draw() fetches the pixels
 * the first time it needs them and places the cells side by side.
 */
#include "engine/ui/text/LabelAtlas.h"

#include <algorithm>

#include "engine/scene/Renderer.h"
#include "engine/sprites/PictureCache.h"

namespace stage {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile,
                               int itemWidth, int itemHeight, int startChar) {
    return createAutoreleased<LabelAtlas>(text, charMapFile, itemWidth, itemHeight, startChar);
}

bool LabelAtlas::init(const std::string& text, const std::string& charMapFile, int itemWidth,
                      int itemHeight, int startChar) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    charMapFile_ = charMapFile;
    itemWidth_ = std::max(itemWidth, 0);
    itemHeight_ = std::max(itemHeight, 0);
    startChar_ = startChar;
    PictureInfo picture = PictureCache::getInstance().info(charMapFile);
    if (picture.found && itemWidth_ > 0 && itemHeight_ > 0) {
        // Only whole cells count: a picture 100 wide with items 16 wide has 6 columns, and the
        // last 4 pixels are unused.
        columns_ = picture.width / itemWidth_;
        cells_ = columns_ * (picture.height / itemHeight_);
    }
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    setContentSize({float(itemWidth_) * float(text_.size()), float(itemHeight_)});
}

void LabelAtlas::draw(Renderer& renderer) {
    // Past this test columns_ is above zero too, so the divisions below are sound.
    if (cells_ == 0) return;
    if (!pictureLoaded_) {
        picture_ = PictureCache::getInstance().pixels(charMapFile_);
        // Set even when no picture came back, so the cache is asked only once.
        pictureLoaded_ = true;
    }
    if (!picture_) return;
    AffineTransform toWorld = nodeToWorldTransform();
    const Color3B& c = getDisplayedColor();
    Color4B tint{c.r, c.g, c.b, getDisplayedOpacity()};
    Size item{float(itemWidth_), float(itemHeight_)};
    for (std::size_t i = 0; i < text_.size(); ++i) {
        // The cast keeps bytes above 127 from turning negative. With startChar_ 48, the character
        // '7' (55) is cell 7, which in 6 columns is column 1 of row 1.
        int cell = static_cast<unsigned char>(text_[i]) - startChar_;
        if (cell < 0 || cell >= cells_) continue;
        Rect region(float(cell % columns_ * itemWidth_), float(cell / columns_ * itemHeight_), item.width,
                    item.height);
        AffineTransform place{1, 0, 0, 1, float(i) * item.width, 0};
        renderer.drawImage(picture_, {region, false, false}, toWorld * place, item, tint, BlendMode::Normal);
    }
}

}  // namespace stage
