#pragma once
// Cutting a convex polygon of frame pixels (with the image point each corner
// shows) to a pixel rectangle, so geometry far outside the frame never
// reaches a rasteriser at its full size.
#include <vector>

#include "engine/render/FrameMapping.h"

namespace stage {

struct PolygonCorner {
    float x = 0, y = 0;  // frame pixels
    float u = 0, v = 0;  // the image point shown there
};

// The part of the convex polygon `corners` inside `rect`, in the same
// winding; empty when nothing of it is inside.
std::vector<PolygonCorner> clipPolygon(const std::vector<PolygonCorner>& corners,
                                       const FrameMapping::PixelRect& rect);

// The pixel bounding box of `corners` (whole pixels touched), or an empty
// rectangle for none or for corners that are not finite.
FrameMapping::PixelRect pixelBounds(const std::vector<PolygonCorner>& corners);

}  // namespace stage
