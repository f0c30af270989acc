/*
 * Computes vector lengths, and composes and inverts affine transforms.
 */
#include "engine/base/Geometry.h"

#include <cmath>

namespace stage {

// In double: the squares of far-apart points overflow a float.
float Vec2::length() const {
    return static_cast<float>(std::sqrt(double(x) * x + double(y) * y));
}

AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
}

// Inverts the 2x2 part, then sends the negated translation through it: scale 2 with tx 10 gives
// scale 0.5 with tx -5. A zero determinant gives the identity.
AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    if (det == 0) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

}  // namespace stage
