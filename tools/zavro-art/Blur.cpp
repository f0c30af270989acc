/*
 * Blurs by copying the alpha bytes into a float plane, running a box blur over its rows and then
 * its columns three times, and writing the result back as pure alpha. Working in floats avoids
 * rounding to whole levels between passes.
 */
#include "Blur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zavro::art {

namespace {

// One box blur of `count` values spaced `stride` apart, with a running sum.
void boxBlur(std::vector<float>& values, std::size_t start, std::size_t stride, int count, int box,
             std::vector<float>& scratch) {
    // Results go to scratch because the running sum still has to subtract original values up to
    // `box` places behind the one being written.
    scratch.resize(static_cast<std::size_t>(count));
    double sum = 0;
    // Values beyond either end count as 0, so alpha fades towards the surface's edges. With box 1,
    // the row 0 255 0 becomes 85 85 85.
    auto at = [&](int i) { return i < 0 || i >= count ? 0.0f : values[start + static_cast<std::size_t>(i) * stride]; };
    for (int i = -box; i <= box; ++i) sum += at(i);
    const double width = 2.0 * box + 1;
    for (int i = 0; i < count; ++i) {
        scratch[static_cast<std::size_t>(i)] = static_cast<float>(sum / width);
        sum += at(i + box + 1) - at(i - box);
    }
    for (int i = 0; i < count; ++i) values[start + static_cast<std::size_t>(i) * stride] = scratch[static_cast<std::size_t>(i)];
}

}  // namespace

void blurAlpha(cairo_surface_t* surface, double radius) {
    // Cairo requires a flush before its pixels are touched directly, and the mark_dirty at the end
    // after they are changed.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<float> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) alpha[static_cast<std::size_t>(y) * width + x] = static_cast<float>(row[x] >> 24);
    }
    // A radius of 4 gives int(2.85) = 2, a window of 5 pixels. A radius below about 0.85 gives 0,
    // which skips the blur but still clears the colours.
    const int box = std::max(0, static_cast<int>(radius / 1.7 + 0.5));
    std::vector<float> scratch;
    for (int pass = 0; pass < 3 && box > 0; ++pass) {
        for (int y = 0; y < height; ++y) boxBlur(alpha, static_cast<std::size_t>(y) * width, 1, width, box, scratch);
        for (int x = 0; x < width; ++x) boxBlur(alpha, static_cast<std::size_t>(x), static_cast<std::size_t>(width), height, box, scratch);
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const float a = std::clamp(alpha[static_cast<std::size_t>(y) * width + x], 0.0f, 255.0f);
            row[x] = static_cast<std::uint32_t>(a + 0.5f) << 24;
        }
    }
    cairo_surface_mark_dirty(surface);
}

}  // namespace zavro::art
