/*
 * Draws the part of a borrowed sprite's picture that a percentage uncovers. The setters clamp
 * their input, so the drawing code can rely on values in range. draw() fetches the pixels and
 * hands them to the bar or the radial path. Both paths take the shown shape from the progress
 * geometry in unit coordinates, then map it once to the node's size and once to the picture.
 */
#include "engine/ui/progress/ProgressTimer.h"

#include <algorithm>

#include "engine/scene/Renderer.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/progress/ProgressGeometry.h"

namespace stage {

namespace {

// The comparison is false for a value that is not a number, so that gives 0 as well.
float unit(float v) { return v > 0 ? std::min(v, 1.0f) : 0.0f; }

// The product is computed as int, so it does not overflow; the division rounds down: 128 times 128
// gives 64.
unsigned char times(unsigned char a, unsigned char b) { return static_cast<unsigned char>(a * b / 255); }

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createAutoreleased<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint({0.5f, 0.5f});
    setSprite(sprite);
    return Node::init();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied here, so a sprite resized later must be set again for the timer to
    // follow.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) {
    percentage_ = percentage > 0 ? std::min(percentage, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) { midpoint_ = {unit(midpoint.x), unit(midpoint.y)}; }

void ProgressTimer::setBarChangeRate(const Vec2& rate) { barChangeRate_ = {unit(rate.x), unit(rate.y)}; }

// Reads sprite_ unchecked, as pictureRect() does; draw() returns early without a sprite.
Color4B ProgressTimer::tint() const {
    const Color3B& own = getDisplayedColor();
    const Color3B& lent = sprite_->getColor();
    return {times(own.r, lent.r), times(own.g, lent.g), times(own.b, lent.b),
            times(getDisplayedOpacity(), sprite_->getOpacity())};
}

Rect ProgressTimer::pictureRect(const PicturePixels& pixels) const {
    const Rect& frame = sprite_->getTextureRect();
    // An empty texture rectangle stands for the whole picture.
    if (frame.size.width > 0 && frame.size.height > 0) return frame;
    return {0, 0, static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
}

void ProgressTimer::draw(Renderer& renderer) {
    if (!sprite_ || sprite_->getTextureFile().empty() || percentage_ <= 0) return;
    auto pixels = PictureCache::getInstance().pixels(sprite_->getTextureFile());
    if (!pixels) return;
    if (type_ == ProgressTimerType::Bar) {
        drawBar(renderer, pixels);
    } else {
        drawRadial(renderer, pixels);
    }
}

void ProgressTimer::drawBar(Renderer& renderer, const std::shared_ptr<const PicturePixels>& pixels) {
    Rect shown = progressBarRect(percentage_, midpoint_, barChangeRate_);
    if (shown.size.width <= 0 || shown.size.height <= 0) return;
    // A flipped picture shows the mirrored part of itself on the same place.
    bool flipX = sprite_->isFlippedX();
    bool flipY = sprite_->isFlippedY();
    Rect picture = pictureRect(*pixels);
    // With the left quarter shown (0 to 0.25) and a horizontal flip, u0 is 0.75: the region is the
    // picture's right quarter, which drawImage mirrors into place.
    float u0 = flipX ? 1 - shown.maxX() : shown.minX();
    // The shown part is measured upwards, picture rows downwards: the bottom 0.3 of an unflipped
    // picture starts at row fraction 0.7.
    float v0 = flipY ? shown.minY() : 1 - shown.maxY();  // rows go down
    Rect region{picture.minX() + u0 * picture.size.width, picture.minY() + v0 * picture.size.height,
                shown.size.width * picture.size.width, shown.size.height * picture.size.height};

    const Size& size = getContentSize();
    // The region is in picture pixels, but the place and size on screen come from the content
    // size, so the two may differ in scale.
    AffineTransform toShown{1, 0, 0, 1, shown.minX() * size.width, shown.minY() * size.height};
    renderer.drawImage(pixels, {region, flipX, flipY}, nodeToWorldTransform() * toShown,
                       {shown.size.width * size.width, shown.size.height * size.height}, tint(),
                       BlendMode::Normal);
}

void ProgressTimer::drawRadial(Renderer& renderer, const std::shared_ptr<const PicturePixels>& pixels) {
    std::vector<Vec2> outline = progressRadialOutline(percentage_, midpoint_, reversed_);
    if (outline.size() < 2) return;
    const Size& size = getContentSize();
    Rect picture = pictureRect(*pixels);
    bool flipX = sprite_->isFlippedX();
    bool flipY = sprite_->isFlippedY();
    // Maps a unit square point to a position in the node and to texture coordinates. Those are
    // divided by the size of the whole picture, not of the sprite's frame, so a frame inside a
    // larger picture keeps its place.
    auto vertex = [&](Vec2 p) {
        float u = flipX ? 1 - p.x : p.x;
        float v = flipY ? p.y : 1 - p.y;
        return TexturedVertex{{p.x * size.width, p.y * size.height},
                              {(picture.minX() + u * picture.size.width) / pixels->width,
                               (picture.minY() + v * picture.size.height) / pixels->height}};
    };
    std::vector<TexturedVertex> triangles;
    // Each neighbouring pair of outline points makes one triangle. At 25 percent around the centre
    // the outline is (0.5, 1), (1, 1), (1, 0.5), which gives two triangles and six vertices.
    triangles.reserve((outline.size() - 1) * 3);
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        // The fan's centre has to be the midpoint the outline was computed from; setMidpoint() has
        // already clamped it, so the clamping in the geometry does not shift it.
        triangles.push_back(vertex(midpoint_));
        triangles.push_back(vertex(outline[i]));
        triangles.push_back(vertex(outline[i + 1]));
    }
    renderer.drawImageTriangles(pixels, triangles, nodeToWorldTransform(), tint(), BlendMode::Normal);
}

}  // namespace stage
