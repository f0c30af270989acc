/*
 * Turns world rectangles into whole frame pixels and keeps the stack of clips, which
 * takeViewport() restarts after loading the origin, scale and frame height that toPixels() needs.
 */
#include "engine/render/FrameMapping.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"

namespace stage {

namespace {

int roundToPixel(float v) {
    // lround has no defined result for NaN or infinity, and the clamp below would let NaN through.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::lround(std::clamp(v, -1e8f, 1e8f)));
}

}  // namespace

FrameMapping::PixelRect FrameMapping::PixelRect::intersected(const PixelRect& other) const {
    // Disjoint rectangles give x1 <= x0 or y1 <= y0, which empty() reports and further cuts keep.
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
}

void FrameMapping::takeViewport() {
    const Director& director = Director::getInstance();
    Rect viewport = director.getViewport();
    originX_ = viewport.minX();
    originY_ = viewport.minY();
    scale_ = director.getContentScale();
    frameHeight_ = director.getFrameSize().height;
    Size canvas = director.getWinSize();
    clips_.assign(1, toPixels({0, 0, canvas.width, canvas.height}));
}

FrameMapping::PixelRect FrameMapping::toPixels(const Rect& r) const {
    // The y axis flips: with frame height 600, origin 0 and scale 1, world y 100 to 200 gives ya
    // 500 and yb 400, hence the min and max.
    float xa = pixelX(r.minX()), xb = pixelX(r.maxX());
    float ya = pixelY(r.minY()), yb = pixelY(r.maxY());
    return {roundToPixel(std::min(xa, xb)), roundToPixel(std::min(ya, yb)),
            roundToPixel(std::max(xa, xb)), roundToPixel(std::max(ya, yb))};
}

void FrameMapping::pushClip(const Rect& worldRect) { clips_.push_back(clips_.back().intersected(toPixels(worldRect))); }

void FrameMapping::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
}

}  // namespace stage
