#include "engine/random/RangeRand.h"

#include <cmath>

#include "engine/random/Random.h"

namespace stage {

double unitRand() { return static_cast<double>(stage::Random::lrand48()) * 0x1p-31; }

float fgRangeRand(float a, float b) {
    float value = static_cast<float>(a + unitRand() * (double(b) - a));
    // The largest draws come within half a float step of b and would round
    // onto it; the range is open at b.
    if (value == b && a != b) value = std::nextafter(b, a);
    return value;
}

}  // namespace stage
