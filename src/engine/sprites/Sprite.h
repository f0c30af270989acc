#pragma once
// Sprite: a node that shows one picture. Its content size is the picture's
// size in pixels and its anchor point is the centre. A picture that is
// missing or unreadable never fails the sprite: it gets the fallback size
// kMissingPictureSize (so bodies fitted to it stay sound), reports
// isPictureMissing(), and its name joins PictureCache's missing record.
// Flipping mirrors the picture only; the node's geometry is unchanged.
// A texture rectangle (pixels of the picture, origin top-left) shows a part
// of it, an atlas frame, and gives the sprite that rectangle's size. The
// pixels are decoded when the sprite is first drawn.
#include <memory>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/Renderer.h"

namespace stage {

inline constexpr Size kMissingPictureSize{32, 32};

class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& textureRect);
    // A sprite without a picture: zero size, nothing drawn.
    static Sprite* create();

    bool init() override;
    bool init(const std::string& file);
    bool init(const std::string& file, const Rect& textureRect);

    // Shows another picture, whole.
    void setTexture(const std::string& file);
    // An empty rectangle stands for the whole picture.
    void setTextureRect(const Rect& rect);
    const Rect& getTextureRect() const { return textureRect_; }

    const std::string& getTextureFile() const { return file_; }
    bool isPictureMissing() const { return missing_; }

    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }

    BlendMode getBlendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }

    void draw(Renderer& renderer) override;

private:
    std::string file_;
    Rect textureRect_;
    BlendMode blendMode_ = BlendMode::Normal;
    std::shared_ptr<const PicturePixels> pixels_;
    bool pixelsLoaded_ = false;
    bool missing_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace stage
