#pragma once
// The random draws of the motion effects, all taken from
// stage::Random::lrand48() so that a seeded run replays exactly.
//
// unitRand() is one draw scaled by 2^-31: uniform in [0, 1).
// fgRangeRand(a, b) is a + u (b - a) for one such draw u, rounded to a
// float; it never returns b unless a == b, so (-10, 10) stays in [-10, 10).

namespace stage {

double unitRand();
float fgRangeRand(float a, float b);

}  // namespace stage
