#pragma once
// Renderer: what a drawing target offers the nodes. Nodes describe what they
// draw in their own space and hand over their node-to-world transform; the
// target maps the design canvas (world space, y up) to its pixels. Colours
// are already cascaded: the tint's rgb multiplies the image, its alpha is
// the displayed opacity. Clip rectangles nest; each is given in world space
// and intersected with the one around it. Targets with nothing to draw on
// (a headless run without a screenshot) simply have no renderer.
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace stage {

struct PicturePixels;

enum class BlendMode { Normal, Additive };

// A part of an image in its pixels (origin top-left, y down); an empty
// rectangle stands for the whole image.
struct ImageRegion {
    Rect pixels;
    bool flipX = false;
    bool flipY = false;
};

// A corner of a textured triangle: a point of the node's space and the
// point of the image it shows, in fractions of the image's size (origin
// top-left, y down).
struct TexturedVertex {
    Vec2 position;
    Vec2 texCoord;
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // The rectangle (0, 0, size) of a node's space, mapped by toWorld.
    virtual void fillRect(const AffineTransform& toWorld, const Size& size, const Color4B& color) = 0;
    // The region of `image` stretched over (0, 0, size) of a node's space.
    // Targets keep a texture per image for as long as the image lives.
    virtual void drawImage(const std::shared_ptr<const PicturePixels>& image, const ImageRegion& region,
                           const AffineTransform& toWorld, const Size& size, const Color4B& tint,
                           BlendMode blend) = 0;
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
    // Around each frame's drawing, from the director: a target clears its
    // picture at the start and shows it at the end.
    virtual void beginFrame() {}
    virtual void endFrame() {}
    // Triangles of `image`, three vertices each, mapped by toWorld. Targets
    // that cannot draw triangles draw nothing.
    virtual void drawImageTriangles(const std::shared_ptr<const PicturePixels>&,
                                    const std::vector<TexturedVertex>&, const AffineTransform&,
                                    const Color4B&, BlendMode) {}
};

}  // namespace stage
