#pragma once
// AffineBlit: one picture drawn into a frame of premultiplied ARGB pixels
// under an affine map, sampled bilinearly, tinted per channel and blended
// normally or additively, in one pass. It is the path for what pixman has
// no fast path for (turned, mirrored or tinted pictures), so it stays cheap
// per draw and per pixel: only the pixels of each row that can show the
// picture are visited.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/FrameMapping.h"

namespace stage {

struct BlitPicture {
    const std::uint32_t* pixels = nullptr;  // premultiplied ARGB, rows from the top
    int stride = 0;                         // in pixels
    int width = 0;
    int height = 0;
};

struct BlitFrame {
    std::uint32_t* pixels = nullptr;
    int stride = 0;  // in pixels
};

// Frame pixel points to picture pixel points: (u, v) = m * (x, y, 1).
struct BlitMap {
    double m[2][3] = {{1, 0, 0}, {0, 1, 0}};
};

enum class BlitEdges {
    Clamped,  // the picture's edge pixels continue beyond it (an exactly covered area)
    Faded,    // the picture fades out within half a pixel of its sides
};

void blitAffine(const BlitFrame& frame, const FrameMapping::PixelRect& area, const BlitPicture& picture,
                const BlitMap& frameToPicture, BlitEdges edges, const Color4B& tint, bool additive);

}  // namespace stage
