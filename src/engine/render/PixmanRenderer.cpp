#include "engine/render/PixmanRenderer.h"

#include <pixman.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "engine/render/AffineBlit.h"
#include "engine/render/BandWorkers.h"
#include "engine/sprites/PictureCache.h"

namespace stage {

namespace {

using PixelRect = FrameMapping::PixelRect;

constexpr std::uint32_t kOpaqueBlack = 0xff000000u;
// Bands a thread takes in a frame: enough that the busy rows (the bottom
// of a battle holds most of its pictures) spread over the threads.
constexpr int kBandsPerThread = 4;

std::uint32_t premultiplied(const std::uint8_t* rgba) {
    std::uint32_t a = rgba[3];
    auto times = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return a << 24 | times(rgba[0]) << 16 | times(rgba[1]) << 8 | times(rgba[2]);
}

// A pixman colour (16 bits a channel, premultiplied) of straight 8-bit ones.
pixman_color_t pixmanColor(unsigned r, unsigned g, unsigned b, unsigned a) {
    auto wide = [a](unsigned c) { return static_cast<std::uint16_t>((c * a + 127) / 255 * 257); };
    return {wide(r), wide(g), wide(b), static_cast<std::uint16_t>(a * 257)};
}

// Tilts this small (in frame pixels per image pixel) are float noise of a
// whole turn, not a turn.
bool nearlyZero(double v) { return std::abs(v) < 1e-4; }

// Pixel centres that an unturned rectangle covers, as GPUs and SDL decide.
int coveredFrom(float edge) {
    return static_cast<int>(std::ceil(std::clamp(edge, -1e8f, 1e8f) - 0.5f));
}

// Maps image pixel points (u, v) to frame pixels: p = o + u * du + v * dv.
pixman_f_transform affine(Vec2 o, Vec2 du, Vec2 dv) {
    pixman_f_transform t;
    t.m[0][0] = du.x, t.m[0][1] = dv.x, t.m[0][2] = o.x;
    t.m[1][0] = du.y, t.m[1][1] = dv.y, t.m[1][2] = o.y;
    t.m[2][0] = 0, t.m[2][1] = 0, t.m[2][2] = 1;
    return t;
}

// An integer shift of the image, pixel for pixel: sampled nearest, which
// gives the very pixels and takes pixman's copying paths.
bool isWholePixelShift(const pixman_transform_t& t) {
    return t.matrix[0][0] == pixman_fixed_1 && t.matrix[1][1] == pixman_fixed_1 && t.matrix[0][1] == 0 &&
           t.matrix[1][0] == 0 && pixman_fixed_frac(t.matrix[0][2]) == 0 && pixman_fixed_frac(t.matrix[1][2]) == 0;
}

}  // namespace

bool PixmanRenderer::Draw::coversOpaquely(const PixelRect& rows) const {
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    return pixels && !blit && !coverage && plain && blend == BlendMode::Normal && format == PIXMAN_x8r8g8b8 &&
           area.x0 <= rows.x0 && area.y0 <= rows.y0 && area.x1 >= rows.x1 && area.y1 >= rows.y1;
}

void PixmanRenderer::ImageUnref::operator()(pixman_image_t* image) const { pixman_image_unref(image); }

int PixmanRenderer::usableCores() {
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof(cores), &cores) == 0) return CPU_COUNT(&cores);
    return static_cast<int>(std::thread::hardware_concurrency());
}

int PixmanRenderer::defaultThreads() { return std::clamp(usableCores(), 1, 4); }

PixmanRenderer::PixmanRenderer(int width, int height, int threads)
    : threads_(std::max(threads, 1)), workers_(std::make_unique<BandWorkers>(threads_ - 1)) {
    mapping_.takeViewport();
    resize(width, height);
}

PixmanRenderer::~PixmanRenderer() = default;

void PixmanRenderer::resize(int width, int height) {
    draws_.clear();
    pixels_.clear();
    width_ = height_ = 0;
    if (width <= 0 || height <= 0) return;
    pixels_.assign(static_cast<std::size_t>(width) * height, kOpaqueBlack);
    width_ = width;
    height_ = height;
}

Color4B PixmanRenderer::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    std::uint32_t p = pixels_[static_cast<std::size_t>(y) * width_ + x];
    std::uint32_t a = p >> 24;
    if (a == 0) return {0, 0, 0, 0};
    auto straight = [a](std::uint32_t c) { return static_cast<unsigned char>(std::min(255u, (c * 255 + a / 2) / a)); };
    return {straight(p >> 16 & 0xff), straight(p >> 8 & 0xff), straight(p & 0xff), static_cast<unsigned char>(a)};
}

void PixmanRenderer::readRgba(int x, int y, int width, int height, std::uint8_t* out, int pitch) const {
    for (int row = 0; row < height; ++row) {
        std::uint8_t* p = out + static_cast<std::ptrdiff_t>(row) * pitch;
        for (int column = 0; column < width; ++column, p += 4) {
            Color4B c = pixelAt(x + column, y + row);
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
}

void PixmanRenderer::beginFrame() {
    mapping_.takeViewport();
    dropExpiredPictures();
    draws_.clear();
}

void PixmanRenderer::endFrame() {
    if (!isValid()) return;
    // The frame is drawn in bands of rows, several a thread so that busy
    // and quiet parts of the frame even out: every pixel sees the same
    // draws in the same order, so the picture does not depend on the bands.
    constexpr int kFewestRows = 32;
    const int bands = std::clamp(height_ / kFewestRows, 1, threads_ * kBandsPerThread);
    std::atomic<int> next{0};
    workers_->run([this, bands, &next] {
        for (int band = next++; band < bands; band = next++) {
            drawRows({0, height_ * band / bands, width_, height_ * (band + 1) / bands});
        }
    });
    draws_.clear();
    if (present_) present_(*this);
}

void PixmanRenderer::drawRows(const PixelRect& rows) {
    // A first draw that covers the rows with an opaque picture replaces
    // every pixel of them: clearing them first changes nothing.
    const bool covered = !draws_.empty() && draws_.front().coversOpaquely(rows);
    for (int y = rows.y0; y < rows.y1 && !covered; ++y) {
        std::fill_n(pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_, width_, kOpaqueBlack);
    }
    // pixman images are not shared between threads: each band makes its own.
    Image frame(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4));
    if (!frame) return;
    for (const Draw& draw : draws_) {
        PixelRect area = draw.area.intersected(rows);
        if (area.empty()) continue;
        if (draw.blit) {
            blitAffine({pixels_.data(), width_}, area, {draw.pixels->data() + draw.first, draw.stride, draw.width,
                       draw.height}, draw.map, draw.edges, draw.tint, draw.blend == BlendMode::Additive);
        } else {
            composite(draw, area, frame.get());
        }
    }
}

const PixmanRenderer::Picture* PixmanRenderer::pictureFor(const std::shared_ptr<const PicturePixels>& image) {
    auto it = pictures_.find(image.get());
    if (it != pictures_.end()) {
        // A live entry is this very image; an expired one is an earlier image
        // whose address has been reused.
        if (!it->second.image.expired()) return &it->second;
        pictures_.erase(it);
    }
    if (!image->wellFormed()) return nullptr;
    auto pixels = std::make_shared<std::vector<std::uint32_t>>(static_cast<std::size_t>(image->width) * image->height);
    bool opaque = true;
    for (std::size_t i = 0; i < pixels->size(); ++i) {
        (*pixels)[i] = premultiplied(&image->rgba[i * 4]);
        opaque = opaque && image->rgba[i * 4 + 3] == 255;
    }
    return &(pictures_[image.get()] = Picture{image, std::move(pixels), image->width, image->height, opaque});
}

void PixmanRenderer::dropExpiredPictures() {
    std::erase_if(pictures_, [](const auto& entry) { return entry.second.image.expired(); });
}

bool PixmanRenderer::place(const std::vector<PolygonCorner>& polygon, Edges edges, Draw& draw) const {
    const PixelRect& clip = mapping_.clip();
    if (edges == Edges::Covered) {
        float minX = polygon[0].x, maxX = minX, minY = polygon[0].y, maxY = minY;
        for (const PolygonCorner& c : polygon) {
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
            minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
        }
        if (!std::isfinite(minX + maxX + minY + maxY)) return false;
        draw.area = PixelRect{coveredFrom(minX), coveredFrom(minY), coveredFrom(maxX), coveredFrom(maxY)}.intersected(clip);
        return !draw.area.empty();
    }
    draw.area = pixelBounds(polygon).intersected(clip);
    if (draw.area.empty()) return false;
    if (edges == Edges::Sampled) return true;
    std::vector<PolygonCorner> inside = clipPolygon(polygon, draw.area);
    if (inside.empty()) return false;
    const int w = draw.area.x1 - draw.area.x0, h = draw.area.y1 - draw.area.y0;
    Image coverage(pixman_image_create_bits(PIXMAN_a8, w, h, nullptr, 0));
    if (!coverage) return false;
    auto fixed = [](float v) { return pixman_double_to_fixed(v); };
    std::vector<pixman_triangle_t> fan;
    for (std::size_t i = 1; i + 1 < inside.size(); ++i) {
        const PolygonCorner* p[3] = {&inside[0], &inside[i], &inside[i + 1]};
        pixman_triangle_t t;
        t.p1 = {fixed(p[0]->x), fixed(p[0]->y)};
        t.p2 = {fixed(p[1]->x), fixed(p[1]->y)};
        t.p3 = {fixed(p[2]->x), fixed(p[2]->y)};
        fan.push_back(t);
    }
    pixman_add_triangles(coverage.get(), -draw.area.x0, -draw.area.y0, static_cast<int>(fan.size()), fan.data());
    // Kept as bytes: the bands wrap them in pixman images of their own.
    const int stride = pixman_image_get_stride(coverage.get());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(pixman_image_get_data(coverage.get()));
    draw.coverageStride = stride;
    draw.coverage = std::make_shared<std::vector<std::uint8_t>>(bytes, bytes + static_cast<std::size_t>(stride) * h);
    return true;
}

void PixmanRenderer::record(Draw draw) {
    // The tint's opacity goes into the coverage once, not in every band.
    if (draw.coverage && draw.tint.a < 255) {
        for (std::uint8_t& c : *draw.coverage) c = static_cast<std::uint8_t>((c * draw.tint.a + 127) / 255);
        draw.tint.a = 255;
    }
    draws_.push_back(std::move(draw));
}

void PixmanRenderer::composite(const Draw& draw, const PixelRect& area, pixman_image_t* frame) {
    const int w = area.x1 - area.x0, h = area.y1 - area.y0;
    const int maskX = area.x0 - draw.area.x0, maskY = area.y0 - draw.area.y0;
    Image source;
    if (draw.pixels) {
        auto* first = const_cast<std::uint32_t*>(draw.pixels->data() + draw.first);
        source.reset(pixman_image_create_bits_no_clear(draw.format, draw.width, draw.height, first, draw.stride * 4));
        if (!source) return;
        pixman_image_set_transform(source.get(), &draw.transform);
        pixman_image_set_filter(source.get(), draw.filter, nullptr, 0);
        pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_PAD);
    } else {
        source.reset(pixman_image_create_solid_fill(&draw.solid));
    }
    Image coverage;
    if (draw.coverage) {
        coverage.reset(pixman_image_create_bits_no_clear(PIXMAN_a8, draw.area.x1 - draw.area.x0,
                                                         draw.area.y1 - draw.area.y0,
                                                         reinterpret_cast<std::uint32_t*>(draw.coverage->data()),
                                                         draw.coverageStride));
        if (!coverage) return;
    }
    auto run = [&](pixman_op_t op, pixman_image_t* mask, int mx, int my) {
        pixman_image_composite32(op, source.get(), mask, frame, area.x0, area.y0, mx, my, area.x0, area.y0, w, h);
    };
    const Color4B& tint = draw.tint;
    // The tint's opacity (with a coverage, it is in the coverage already).
    Image opacity;
    if (tint.a < 255) {
        pixman_color_t alpha = pixmanColor(0, 0, 0, tint.a);
        opacity.reset(pixman_image_create_solid_fill(&alpha));
    }
    pixman_image_t* alphaMask = opacity ? opacity.get() : coverage.get();
    const pixman_op_t op = draw.blend == BlendMode::Additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
    if (tint.r == 255 && tint.g == 255 && tint.b == 255) {
        run(op, alphaMask, maskX, maskY);
        return;
    }
    // A coloured tint multiplies each channel: a mask per channel. Over
    // the frame, it is two steps: the frame is darkened by the picture's
    // (tinted) opacity, then the tinted picture is added.
    Image colour;
    if (coverage) {
        pixman_color_t c = pixmanColor(tint.r, tint.g, tint.b, 255);
        Image solid(pixman_image_create_solid_fill(&c));
        colour.reset(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0));
        if (!colour) return;
        pixman_image_composite32(PIXMAN_OP_SRC, solid.get(), coverage.get(), colour.get(), 0, 0, maskX, maskY, 0, 0,
                                 w, h);
    } else {
        pixman_color_t c = pixmanColor(tint.r, tint.g, tint.b, tint.a);
        colour.reset(pixman_image_create_solid_fill(&c));
    }
    pixman_image_set_component_alpha(colour.get(), 1);
    if (draw.blend == BlendMode::Normal) run(PIXMAN_OP_OUT_REVERSE, alphaMask, maskX, maskY);
    run(PIXMAN_OP_ADD, colour.get(), 0, 0);
}

void PixmanRenderer::fillRect(const AffineTransform& toWorld, const Size& size, const Color4B& color) {
    if (!isValid() || mapping_.clip().empty() || color.a == 0) return;
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    std::vector<PolygonCorner> polygon;
    for (const Vec2& corner : corners) {
        Vec2 p = mapping_.toPixel(toWorld.apply(corner));
        polygon.push_back({p.x, p.y, 0, 0});
    }
    Draw draw;
    if (!place(polygon, nearlyZero(toWorld.b) && nearlyZero(toWorld.c) ? Edges::Covered : Edges::Cut, draw)) return;
    draw.solid = pixmanColor(color.r, color.g, color.b, color.a);
    record(std::move(draw));
}

void PixmanRenderer::drawImage(const std::shared_ptr<const PicturePixels>& image, const ImageRegion& region,
                               const AffineTransform& toWorld, const Size& size, const Color4B& tint,
                               BlendMode blend) {
    if (!isValid() || !image || mapping_.clip().empty() || tint.a == 0) return;
    const Picture* picture = pictureFor(image);
    if (!picture) return;

    // The region, in whole pixels inside the image.
    Rect r = region.pixels;
    if (r.size.width <= 0 || r.size.height <= 0) r = {0, 0, float(picture->width), float(picture->height)};
    auto pixel = [](float v, int most) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, float(most)))); };
    int x0 = pixel(r.minX(), picture->width), x1 = pixel(r.maxX(), picture->width);
    int y0 = pixel(r.minY(), picture->height), y1 = pixel(r.maxY(), picture->height);
    if (x1 <= x0 || y1 <= y0 || size.width == 0 || size.height == 0) return;
    const int w = x1 - x0, h = y1 - y0;

    // Node space is y up, the image's rows go down: the node's (0, 0) shows
    // the region's lower left corner unless flipped.
    Vec2 nodeOrigin{region.flipX ? size.width : 0, region.flipY ? 0 : size.height};
    Vec2 nodeAlongU{(region.flipX ? -size.width : size.width) / w, 0};
    Vec2 nodeAlongV{0, (region.flipY ? size.height : -size.height) / h};
    Vec2 o = mapping_.toPixel(toWorld.apply(nodeOrigin));
    Vec2 u = mapping_.toPixel(toWorld.apply(nodeOrigin + nodeAlongU)) - o;
    Vec2 v = mapping_.toPixel(toWorld.apply(nodeOrigin + nodeAlongV)) - o;
    pixman_f_transform imageToFrame = affine(o, u, v), frameToImageF;
    if (!pixman_f_transform_invert(&frameToImageF, &imageToFrame)) return;
    pixman_transform_t frameToImage;
    if (!pixman_transform_from_pixman_f_transform(&frameToImage, &frameToImageF)) return;

    // A turned picture is sampled up to half a pixel beyond its sides,
    // where its edge fades out.
    const bool unturned = nearlyZero(u.y) && nearlyZero(v.x);
    const float margin = unturned ? 0 : 0.5f;
    std::vector<PolygonCorner> polygon;
    for (Vec2 corner : {Vec2{-margin, -margin}, Vec2{w + margin, -margin}, Vec2{w + margin, h + margin},
                        Vec2{-margin, h + margin}}) {
        polygon.push_back({o.x + corner.x * u.x + corner.y * v.x, o.y + corner.x * u.y + corner.y * v.y, 0, 0});
    }
    Draw draw;
    if (!place(polygon, unturned ? Edges::Covered : Edges::Sampled, draw)) return;
    draw.pixels = picture->pixels;
    draw.first = static_cast<std::size_t>(y0) * picture->width + x0;
    draw.stride = picture->width;
    draw.width = w;
    draw.height = h;
    draw.tint = tint;
    draw.blend = blend;
    const bool plainColour = tint.r == 255 && tint.g == 255 && tint.b == 255;
    // pixman samples turned, mirrored and tinted pictures through its slow
    // general path: those take the engine's own.
    draw.blit = !unturned || u.x < 0 || !plainColour;
    if (draw.blit) {
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) draw.map.m[row][col] = frameToImageF.m[row][col];
        }
        draw.edges = unturned ? BlitEdges::Clamped : BlitEdges::Faded;
    } else {
        draw.format = picture->opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
        draw.transform = frameToImage;
        draw.filter = isWholePixelShift(frameToImage) ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR;
    }
    record(std::move(draw));
}

void PixmanRenderer::drawImageTriangles(const std::shared_ptr<const PicturePixels>& image,
                                        const std::vector<TexturedVertex>& triangles,
                                        const AffineTransform& toWorld, const Color4B& tint, BlendMode blend) {
    if (!isValid() || !image || mapping_.clip().empty() || tint.a == 0 || triangles.size() < 3) return;
    const Picture* picture = pictureFor(image);
    if (!picture) return;
    // A trailing part of a triangle is dropped.
    for (std::size_t i = 0; i + 3 <= triangles.size(); i += 3) {
        std::vector<PolygonCorner> polygon;
        for (std::size_t k = i; k < i + 3; ++k) {
            Vec2 p = mapping_.toPixel(toWorld.apply(triangles[k].position));
            polygon.push_back({p.x, p.y, std::clamp(triangles[k].texCoord.x, 0.0f, 1.0f) * picture->width,
                               std::clamp(triangles[k].texCoord.y, 0.0f, 1.0f) * picture->height});
        }
        // The frame-to-image map that takes the three corners to their image points.
        pixman_f_transform corners = affine({0, 0}, {1, 0}, {0, 1});
        pixman_f_transform points = corners;
        for (int k = 0; k < 3; ++k) {
            corners.m[0][k] = polygon[k].x, corners.m[1][k] = polygon[k].y, corners.m[2][k] = 1;
            points.m[0][k] = polygon[k].u, points.m[1][k] = polygon[k].v, points.m[2][k] = 1;
        }
        pixman_f_transform cornersInverse, frameToImageF;
        if (!pixman_f_transform_invert(&cornersInverse, &corners)) continue;
        pixman_f_transform_multiply(&frameToImageF, &points, &cornersInverse);
        Draw draw;
        if (!pixman_transform_from_pixman_f_transform(&draw.transform, &frameToImageF)) continue;
        if (!place(polygon, Edges::Cut, draw)) continue;
        draw.pixels = picture->pixels;
        draw.stride = draw.width = picture->width;
        draw.height = picture->height;
        draw.format = picture->opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
        draw.filter = PIXMAN_FILTER_BILINEAR;
        draw.tint = tint;
        draw.blend = blend;
        record(std::move(draw));
    }
}

}  // namespace stage
