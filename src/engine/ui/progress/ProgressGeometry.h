#pragma once
// The shown part of a progress timer's picture, in the unit square of the
// picture (0..1 on both axes, y up), for a percentage in 0..100.
//
// Bar: along each axis the shown extent is (1 - rate) + rate * percentage /
// 100 of the picture, centred on the midpoint and pushed back inside the
// square where it would stick out. A rate of 0 keeps the axis whole, so (1,
// 0) with midpoint (0, y) fills from the left edge.
//
// Radial: the part swept by a hand turning around the midpoint, clockwise
// from 12 o'clock (counter-clockwise when reversed), through percentage /
// 100 of a full turn. It is returned as its outline seen from the midpoint:
// the point where the hand starts on the square's border, the corners it
// passes and the point where it stops; the shown part is the fan of
// triangles (midpoint, outline[i], outline[i + 1]). Empty at 0 percent.
#include <vector>

#include "engine/base/Geometry.h"

namespace stage {

Rect progressBarRect(float percentage, Vec2 midpoint, Vec2 barChangeRate);
std::vector<Vec2> progressRadialOutline(float percentage, Vec2 midpoint, bool reversed);

}  // namespace stage
