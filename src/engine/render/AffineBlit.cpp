#include "engine/render/AffineBlit.h"

#include <algorithm>
#include <cmath>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace stage {

namespace {

constexpr std::uint32_t kRedBlue = 0x00ff00ffu;

// a + (b - a) * f / 256 on all four channels, f in 0..256.
inline std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256 - f;
    std::uint32_t rb = ((a & kRedBlue) * g + (b & kRedBlue) * f) >> 8 & kRedBlue;
    std::uint32_t ag = ((a >> 8 & kRedBlue) * g + (b >> 8 & kRedBlue) * f) & ~kRedBlue;
    return rb | ag;
}

// Each channel times k / 255, k in 0..255, rounded.
inline std::uint32_t scale(std::uint32_t p, std::uint32_t k) {
    std::uint32_t rb = (p & kRedBlue) * k + 0x00800080u;
    rb = (rb + (rb >> 8 & kRedBlue)) >> 8 & kRedBlue;
    std::uint32_t ag = (p >> 8 & kRedBlue) * k + 0x00800080u;
    ag = (ag + (ag >> 8 & kRedBlue)) & ~kRedBlue;
    return rb | ag;
}

inline std::uint32_t over(std::uint32_t source, std::uint32_t frame) {
    return source + scale(frame, 255 - (source >> 24));
}

// Each channel the sum of both, at most 255.
inline std::uint32_t add(std::uint32_t source, std::uint32_t frame) {
#ifdef __SSE2__
    const __m128i sum = _mm_adds_epu8(_mm_cvtsi32_si128(static_cast<int>(source)),
                                      _mm_cvtsi32_si128(static_cast<int>(frame)));
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(sum));
#else
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        std::uint32_t c = (source >> shift & 0xff) + (frame >> shift & 0xff);
        out |= std::min(c, 255u) << shift;
    }
    return out;
#endif
}

#ifdef __SSE2__
// The four texels around a sample weighed by its place among them (fx, fy
// out of 256), two channels a lane pair at a time.
inline std::uint32_t bilinear(std::uint32_t t00, std::uint32_t t10, std::uint32_t t01, std::uint32_t t11,
                              std::uint32_t fx, std::uint32_t fy) {
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t00)),
                                                       _mm_cvtsi32_si128(static_cast<int>(t10))), zero);
    __m128i bottom = _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t01)),
                                                          _mm_cvtsi32_si128(static_cast<int>(t11))), zero);
    const auto wy = static_cast<short>(fy), wx = static_cast<short>(fx);
    __m128i column = _mm_add_epi16(_mm_mullo_epi16(top, _mm_set1_epi16(static_cast<short>(256 - wy))),
                                   _mm_mullo_epi16(bottom, _mm_set1_epi16(wy)));
    column = _mm_srli_epi16(column, 8);
    __m128i weights = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - wx)), _mm_set1_epi16(wx));
    __m128i row = _mm_mullo_epi16(column, weights);
    row = _mm_srli_epi16(_mm_add_epi16(row, _mm_srli_si128(row, 8)), 8);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(row, row)));
}

// Two neighbouring frame pixels inside the picture, each sampled, tinted
// and blended exactly as shade() does one, in the lanes of one vector
// (16 bits a channel, the first pixel low): a pixel's four texels are two
// pairs side by side in the picture's rows. A sample whose texels are all
// clear blends to the very frame pixel, so it is drawn like any other.
class PairBlend {
public:
    PairBlend(std::uint32_t tintB, std::uint32_t tintG, std::uint32_t tintR, std::uint32_t tintA, bool additive)
        : tint_(_mm_setr_epi16(short(tintB), short(tintG), short(tintR), short(tintA), short(tintB), short(tintG),
                               short(tintR), short(tintA))),
          additive_(additive) {}

    // `a` and `b` point at the upper left texel of each pixel's four, rows
    // `stride` apart; fx, fy are their places among them out of 256.
    __attribute__((always_inline)) void operator()(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b,
                                                   std::ptrdiff_t stride, std::uint32_t fxA, std::uint32_t fyA,
                                                   std::uint32_t fxB, std::uint32_t fyB) const {
        const __m128i topA = load(a), bottomA = load(a + stride), topB = load(b), bottomB = load(b + stride);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(_mm_unpacklo_epi64(topA, topB),
                                                          _mm_unpacklo_epi64(bottomA, bottomB)),
                                             zero())) == 0xffff) {
            return;
        }
        // Each pixel's left and right columns, then the two weighed across.
        const __m128i columnsA = down(widen(topA), widen(bottomA), fyA);
        const __m128i columnsB = down(widen(topB), widen(bottomB), fyB);
        const __m128i rowA = _mm_mullo_epi16(columnsA, across(fxA)), rowB = _mm_mullo_epi16(columnsB, across(fxB));
        __m128i sample = _mm_srli_epi16(
            _mm_add_epi16(_mm_unpacklo_epi64(rowA, rowB), _mm_unpackhi_epi64(rowA, rowB)), 8);
        sample = _mm_srli_epi16(_mm_mullo_epi16(sample, tint_), 8);
        const __m128i frame = load(out);
        __m128i result;
        if (additive_) {
            result = _mm_adds_epu8(_mm_packus_epi16(sample, zero()), frame);
        } else {
            // The frame times 255 minus the sample's alpha, out of 255, rounded.
            __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sample, 0xff), 0xff);
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(widen(frame), _mm_sub_epi16(_mm_set1_epi16(255), alpha)),
                                      _mm_set1_epi16(128));
            t = _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
            result = _mm_packus_epi16(_mm_add_epi16(sample, t), zero());
        }
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), result);
    }

private:
    static __m128i zero() { return _mm_setzero_si128(); }
    static __m128i load(const std::uint32_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
    static __m128i widen(__m128i pixels) { return _mm_unpacklo_epi8(pixels, zero()); }
    static __m128i down(__m128i top, __m128i bottom, std::uint32_t fy) {
        const __m128i wy = _mm_set1_epi16(static_cast<short>(fy));
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(top, _mm_sub_epi16(_mm_set1_epi16(256), wy)),
                                            _mm_mullo_epi16(bottom, wy)),
                              8);
    }
    static __m128i across(std::uint32_t fx) {
        return _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)), _mm_set1_epi16(static_cast<short>(fx)));
    }

    __m128i tint_;
    bool additive_;
};
#else
inline std::uint32_t bilinear(std::uint32_t t00, std::uint32_t t10, std::uint32_t t01, std::uint32_t t11,
                              std::uint32_t fx, std::uint32_t fy) {
    return lerp(lerp(t00, t01, fy), lerp(t10, t11, fy), fx);
}
#endif

// The tint of a premultiplied pixel: each colour channel times the tint's
// colour and opacity, the alpha times its opacity (factors out of 256).
struct Tint {
    explicit Tint(const Color4B& c)
        : plain(c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255),
          r(factor(c.r, c.a)), g(factor(c.g, c.a)), b(factor(c.b, c.a)), a(factor(255, c.a)) {}
    static std::uint32_t factor(unsigned channel, unsigned alpha) { return (channel * alpha * 256 + 32512) / 65025; }
    std::uint32_t apply(std::uint32_t p) const {
        if (plain) return p;
        return ((p >> 24) * a >> 8) << 24 | ((p >> 16 & 0xff) * r >> 8) << 16 | ((p >> 8 & 0xff) * g >> 8) << 8 |
               ((p & 0xff) * b >> 8);
    }
    bool plain;
    std::uint32_t r, g, b, a;
};

// The range [from, to) of x where lo <= start + x * step < hi.
void narrow(double start, double step, double lo, double hi, double& from, double& to) {
    if (std::abs(step) < 1e-12) {
        if (start < lo || start >= hi) to = from;
        return;
    }
    double a = (lo - start) / step, b = (hi - start) / step;
    if (a > b) std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
}

}  // namespace

void blitAffine(const BlitFrame& frame, const FrameMapping::PixelRect& area, const BlitPicture& picture,
                const BlitMap& map, BlitEdges edges, const Color4B& tint, bool additive) {
    if (area.empty() || picture.width <= 0 || picture.height <= 0) return;
    const Tint tinted(tint);
    const double(&m)[2][3] = map.m;
    const int w = picture.width, h = picture.height;
    const bool clamped = edges == BlitEdges::Clamped;
    constexpr double kOne = 65536.0;
    const auto dudx = static_cast<std::int64_t>(std::llround(m[0][0] * kOne));
    const auto dvdx = static_cast<std::int64_t>(std::llround(m[1][0] * kOne));
    auto texel = [&](int x, int y) __attribute__((always_inline)) -> std::uint32_t {
        if (clamped) {
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        } else if (x < 0 || y < 0 || x >= w || y >= h) {
            return 0;
        }
        return picture.pixels[static_cast<std::ptrdiff_t>(y) * picture.stride + x];
    };
    auto blend = [&](std::uint32_t* out, std::uint32_t sample) __attribute__((always_inline)) {
        sample = tinted.apply(sample);
        if (additive) {
            *out = add(sample, *out);
        } else if (sample >> 24 == 0xff) {
            *out = sample;
        } else {
            *out = over(sample, *out);
        }
    };
    // One frame pixel; `inside` when all four texels are in the picture.
    auto shade = [&](std::uint32_t* out, std::int64_t u, std::int64_t v, bool inside) __attribute__((always_inline)) {
        const int tx = static_cast<int>(u >> 16), ty = static_cast<int>(v >> 16);
        std::uint32_t t00, t10, t01, t11;
        if (inside) {
            const std::uint32_t* p = picture.pixels + static_cast<std::ptrdiff_t>(ty) * picture.stride + tx;
            t00 = p[0], t10 = p[1], t01 = p[picture.stride], t11 = p[picture.stride + 1];
        } else {
            t00 = texel(tx, ty), t10 = texel(tx + 1, ty), t01 = texel(tx, ty + 1), t11 = texel(tx + 1, ty + 1);
        }
        if ((t00 | t10 | t01 | t11) == 0) return;
        const auto fx = static_cast<std::uint32_t>((u & 0xffff) >> 8);
        const auto fy = static_cast<std::uint32_t>((v & 0xffff) >> 8);
        // On a texel's corner the sample is that texel.
        blend(out, (fx | fy) == 0 ? t00 : bilinear(t00, t10, t01, t11, fx, fy));
    };
#ifdef __SSE2__
    const PairBlend pair(tinted.b, tinted.g, tinted.r, tinted.a, additive);
#endif
    for (int y = area.y0; y < area.y1; ++y) {
        const double py = y + 0.5;
        // Samples are taken half a pixel up and left of the point, so the
        // four texels around it weigh by its distance from their centres.
        const double u0 = m[0][0] * 0.5 + m[0][1] * py + m[0][2] - 0.5;
        const double v0 = m[1][0] * 0.5 + m[1][1] * py + m[1][2] - 0.5;
        double from = area.x0, to = area.x1;
        if (!clamped) {
            // Where all four texels are outside, nothing shows.
            narrow(u0, m[0][0], -1, w, from, to);
            narrow(v0, m[1][0], -1, h, from, to);
        }
        const int x0 = std::max(area.x0, static_cast<int>(std::floor(from)));
        const int x1 = std::min(area.x1, static_cast<int>(std::ceil(to)));
        if (x1 <= x0) continue;
        // The pixels whose four texels are all inside, kept off the edges
        // by a pixel for the rounding of the steps.
        double innerFrom = x0, innerTo = x1;
        narrow(u0, m[0][0], 0, w - 1, innerFrom, innerTo);
        narrow(v0, m[1][0], 0, h - 1, innerFrom, innerTo);
        const int i0 = std::clamp(static_cast<int>(std::ceil(innerFrom)) + 1, x0, x1);
        const int i1 = std::clamp(static_cast<int>(std::floor(innerTo)) - 1, i0, x1);
        std::int64_t u = std::llround((u0 + m[0][0] * x0) * kOne);
        std::int64_t v = std::llround((v0 + m[1][0] * x0) * kOne);
        std::uint32_t* out = frame.pixels + static_cast<std::ptrdiff_t>(y) * frame.stride;
        int x = x0;
        for (; x < i0; ++x, u += dudx, v += dvdx) shade(out + x, u, v, false);
#ifdef __SSE2__
        // Inside, two pixels at a time.
        for (; x + 1 < i1; x += 2, u += 2 * dudx, v += 2 * dvdx) {
            const std::int64_t ub = u + dudx, vb = v + dvdx;
            pair(out + x, picture.pixels + static_cast<std::ptrdiff_t>(v >> 16) * picture.stride + (u >> 16),
                 picture.pixels + static_cast<std::ptrdiff_t>(vb >> 16) * picture.stride + (ub >> 16), picture.stride,
                 static_cast<std::uint32_t>((u & 0xffff) >> 8), static_cast<std::uint32_t>((v & 0xffff) >> 8),
                 static_cast<std::uint32_t>((ub & 0xffff) >> 8), static_cast<std::uint32_t>((vb & 0xffff) >> 8));
        }
#endif
        for (; x < i1; ++x, u += dudx, v += dvdx) shade(out + x, u, v, true);
        for (; x < x1; ++x, u += dudx, v += dvdx) shade(out + x, u, v, false);
    }
}

}  // namespace stage
