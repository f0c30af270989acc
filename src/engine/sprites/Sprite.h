#pragma once
// Sprite: a node that shows one picture. Its content size is the picture's
// size in pixels and its anchor point is the centre. A picture that is
// missing or unreadable never fails the sprite: it gets the fallback size
// kMissingPictureSize (so bodies fitted to it stay sound), reports
// isPictureMissing(), and its name joins PictureCache's missing record.
// Flipping mirrors the picture only; the node's geometry is unchanged.
#include <string>

#include "engine/scene/Node.h"

namespace stage {

inline constexpr Size kMissingPictureSize{32, 32};

class Sprite : public Node {
public:
    static Sprite* create(const std::string& file);
    // A sprite without a picture: zero size, nothing drawn.
    static Sprite* create();

    bool init() override;
    bool init(const std::string& file);

    const std::string& getTextureFile() const { return file_; }
    bool isPictureMissing() const { return missing_; }

    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }

private:
    std::string file_;
    bool missing_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace stage
