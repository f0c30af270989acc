#pragma once
// Softens the alpha of an ARGB32 image surface in place: three box blurs
// each way, close to a Gaussian whose spread is about `radius` pixels.
// Only alpha is kept (the colour channels become zero), which is all a
// shadow's mask needs.
#include <cairo.h>

namespace zavro::art {

void blurAlpha(cairo_surface_t* surface, double radius);

}  // namespace zavro::art
