#pragma once
// Paints a picture with cairo: its layers in order, each copy of a layer
// under its placement and transform, with the layer's shadow first, then
// its fill, bevel, gloss and outline (an outline "under" goes before the
// fill). The result is an ARGB32 image surface of the picture's size,
// transparent where nothing is drawn.
#include <cairo.h>

#include <memory>

#include "Model.h"

namespace zavro::art {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

Surface paint(const Picture& picture);
// The same onto any surface of the picture's size (an SVG document).
void paintOnto(cairo_surface_t* target, const Picture& picture);

}  // namespace zavro::art
