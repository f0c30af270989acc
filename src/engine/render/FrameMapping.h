#pragma once
// FrameMapping: how a drawing target places the design canvas (world space,
// y up) in its frame's pixels (origin top-left, y down) with the director's
// show-all viewport, and the nested clip rectangles in those pixels (each
// the pixel bounding box of its world rectangle, cut by the one around it;
// the first is the viewport, so the letterbox bars stay untouched).
#include <vector>

#include "engine/base/Geometry.h"

namespace stage {

class FrameMapping {
public:
    struct PixelRect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
        bool empty() const { return x1 <= x0 || y1 <= y0; }
        PixelRect intersected(const PixelRect& other) const;
    };

    // Takes the viewport from the director and resets the clips to it.
    void takeViewport();
    float pixelX(float worldX) const { return originX_ + worldX * scale_; }
    float pixelY(float worldY) const { return frameHeight_ - (originY_ + worldY * scale_); }
    Vec2 toPixel(Vec2 world) const { return {pixelX(world.x), pixelY(world.y)}; }
    PixelRect toPixels(const Rect& worldRect) const;

    void pushClip(const Rect& worldRect);
    // The viewport stays, however unbalanced the callers are.
    void popClip();
    const PixelRect& clip() const { return clips_.back(); }

private:
    float originX_ = 0;  // the viewport's lower left corner, in frame pixels
    float originY_ = 0;
    float scale_ = 1;
    float frameHeight_ = 0;
    std::vector<PixelRect> clips_{PixelRect{}};  // [0] is the viewport
};

}  // namespace stage
