#include "engine/render/AffineBlit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace stage {
namespace {

constexpr int kFrameWidth = 64, kFrameHeight = 48;

// Premultiplied ARGB: every channel at most the alpha.
std::uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
    auto times = [a](unsigned c) { return (c * a + 127) / 255; };
    return a << 24 | times(r) << 16 | times(g) << 8 | times(b);
}

// A picture with clear, translucent and opaque parts, no two texels alike
// in a row, so a sample from a wrong texel or weight shows.
std::vector<std::uint32_t> picture(int width, int height) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned a = (x + y) % 7 == 0 ? 0 : (x * 37 + y * 11) % 3 == 0 ? 255 : 40 + (x * 13 + y * 29) % 200;
            pixels.push_back(premultiplied((x * 53) % 256, (y * 71) % 256, (x * y * 17) % 256, a));
        }
    }
    return pixels;
}

// A frame of opaque and translucent colours for the picture to land on.
std::vector<std::uint32_t> background() {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            pixels.push_back(premultiplied((x * 9) % 256, (y * 23) % 256, 128, y % 3 == 0 ? 120 : 255));
        }
    }
    return pixels;
}

struct BlitCase {
    std::string name;
    // Picture pixels per frame pixel along x and along y; binary fractions,
    // so stepping along a row lands on the very points a fresh start does.
    double dx[2], dy[2];
    BlitEdges edges;
    Color4B tint;
    bool additive;
};

void PrintTo(const BlitCase& c, std::ostream* out) { *out << c.name; }

// The blitter takes the pixels well inside a picture two at a time and
// those near its sides one at a time: drawn a column at a time, every
// pixel takes the one-at-a-time way, and the frame must come out the same.
// The picture is turned, sheared or mirrored about the frame's middle.
class AffineBlitTest : public ::testing::TestWithParam<BlitCase> {};

TEST_P(AffineBlitTest, PixelsTakenTwoAtATimeAreTheOnesTakenOneAtATime) {
    const BlitCase& c = GetParam();
    const int w = 23, h = 17;
    const std::vector<std::uint32_t> texels = picture(w, h);
    const BlitPicture source{texels.data(), w, w, h};
    const double cx = kFrameWidth / 2.0 + 0.375, cy = kFrameHeight / 2.0 - 0.25;
    BlitMap map;
    map.m[0][0] = c.dx[0], map.m[0][1] = c.dy[0], map.m[0][2] = w / 2.0 - c.dx[0] * cx - c.dy[0] * cy;
    map.m[1][0] = c.dx[1], map.m[1][1] = c.dy[1], map.m[1][2] = h / 2.0 - c.dx[1] * cx - c.dy[1] * cy;
    const FrameMapping::PixelRect whole{0, 0, kFrameWidth, kFrameHeight};

    std::vector<std::uint32_t> together = background(), apart = background();
    blitAffine({together.data(), kFrameWidth}, whole, source, map, c.edges, c.tint, c.additive);
    for (int x = 0; x < kFrameWidth; ++x) {
        blitAffine({apart.data(), kFrameWidth}, {x, 0, x + 1, kFrameHeight}, source, map, c.edges, c.tint, c.additive);
    }
    int differing = 0;
    for (std::size_t i = 0; i < together.size(); ++i) differing += together[i] != apart[i];
    EXPECT_EQ(differing, 0);
    // The picture was drawn at all.
    EXPECT_NE(together, background());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AffineBlitTest,
    ::testing::Values(
        BlitCase{"Enlarged", {0.625, 0}, {0, 0.625}, BlitEdges::Clamped, {255, 255, 255, 255}, false},
        BlitCase{"Turned", {0.5, -0.375}, {0.375, 0.5}, BlitEdges::Faded, {255, 255, 255, 255}, false},
        BlitCase{"Mirrored", {-1, 0}, {0, 1}, BlitEdges::Faded, {255, 255, 255, 255}, false},
        BlitCase{"Shrunk", {0.75, 1.25}, {-1.25, 0.75}, BlitEdges::Faded, {255, 255, 255, 255}, false},
        BlitCase{"Sheared", {0.5625, 0.1875}, {0.25, 0.6875}, BlitEdges::Faded, {255, 255, 255, 255}, false},
        BlitCase{"Coloured", {0.5, -0.375}, {0.375, 0.5}, BlitEdges::Faded, {255, 160, 40, 255}, false},
        BlitCase{"Translucent", {-0.4375, 0.5}, {-0.5, -0.4375}, BlitEdges::Faded, {255, 255, 255, 130}, false},
        BlitCase{"ColouredAndTranslucent", {0.625, 0}, {0, 0.625}, BlitEdges::Clamped, {90, 200, 255, 60}, false},
        BlitCase{"Additive", {0.5, -0.375}, {0.375, 0.5}, BlitEdges::Faded, {255, 255, 255, 255}, true},
        BlitCase{"AdditiveTinted", {0.75, 1.25}, {-1.25, 0.75}, BlitEdges::Faded, {250, 120, 30, 200}, true}),
    [](const ::testing::TestParamInfo<BlitCase>& info) { return info.param.name; });

}  // namespace
}  // namespace stage
