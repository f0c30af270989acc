#pragma once
// PixmanRenderer: the Renderer that draws with pixman into a frame of its
// own, for every target without a GPU (the offscreen picture, a window whose
// only GL is a software one). It maps the design canvas as SdlRenderer does
// and draws what a GPU draws: images under their full affine transform,
// sampled bilinearly when scaled or turned (nearest, the same pixels, when
// they are not), clamped at their edges, tinted as the vertex colour tints
// them, blended normally or additively; fills; the nested clips. Unturned
// images and fills cover the pixels whose centres they cover; turned images
// fade out along their sides as their bilinear samples leave the picture;
// triangles and turned fills are cut with smoothed edges. Nothing is drawn
// outside the clip, so geometry far beyond the frame costs nothing. Opaque
// pictures are copied rather than blended. Turned, mirrored and tinted
// pictures, which pixman only has slow paths for, go through blitAffine.
// Draws are recorded and drawn at endFrame, in bands of rows on several
// threads. A converted copy of each image is kept while the image lives and
// dropped at the next frame after it is gone.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <pixman.h>

#include "engine/render/AffineBlit.h"
#include "engine/render/FrameMapping.h"
#include "engine/render/PolygonClip.h"
#include "engine/scene/Renderer.h"


namespace stage {

class BandWorkers;

class PixmanRenderer : public Renderer {
public:
    // The frame is drawn at endFrame, in bands of rows on up to `threads`
    // threads.
    PixmanRenderer(int width, int height, int threads = defaultThreads());
    // As many as the process's cores, at most 4.
    static int defaultThreads();
    // The cores this process may run on (fewer than the machine's under
    // taskset).
    static int usableCores();
    ~PixmanRenderer() override;
    PixmanRenderer(const PixmanRenderer&) = delete;
    PixmanRenderer& operator=(const PixmanRenderer&) = delete;

    // False when the frame could not be made (a size of 0 or less).
    bool isValid() const { return !pixels_.empty(); }
    // A new frame size; what was drawn is lost.
    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    // The frame as drawn at the last endFrame: width() * height() premultiplied ARGB pixels, 32 bits in
    // the machine's order (alpha in the top byte), rows from the top.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    // The pixel at (x, y), origin top-left, as straight RGBA; transparent
    // black outside the frame.
    Color4B pixelAt(int x, int y) const;
    // The pixels of (x, y, width, height) as straight RGBA, rows `pitch`
    // bytes apart.
    void readRgba(int x, int y, int width, int height, std::uint8_t* out, int pitch) const;
    // Called by endFrame with the finished frame, to show it somewhere.
    void setPresenter(std::function<void(const PixmanRenderer&)> present) { present_ = std::move(present); }
    std::size_t textureCount() const { return pictures_.size(); }

    void fillRect(const AffineTransform& toWorld, const Size& size, const Color4B& color) override;
    void drawImage(const std::shared_ptr<const PicturePixels>& image, const ImageRegion& region,
                   const AffineTransform& toWorld, const Size& size, const Color4B& tint,
                   BlendMode blend) override;
    void pushClip(const Rect& worldRect) override { mapping_.pushClip(worldRect); }
    void popClip() override { mapping_.popClip(); }
    // Takes the viewport from the director, clears to black and resets the
    // clips; endFrame hands the frame to the presenter.
    void beginFrame() override;
    void endFrame() override;
    void drawImageTriangles(const std::shared_ptr<const PicturePixels>& image,
                            const std::vector<TexturedVertex>& triangles, const AffineTransform& toWorld,
                            const Color4B& tint, BlendMode blend) override;

private:
    // An image converted to premultiplied ARGB.
    struct Picture {
        std::weak_ptr<const PicturePixels> image;
        std::shared_ptr<const std::vector<std::uint32_t>> pixels;
        int width = 0, height = 0;
        bool opaque = false;
    };
    struct ImageUnref {
        void operator()(pixman_image_t* image) const;
    };
    using Image = std::unique_ptr<pixman_image_t, ImageUnref>;
    // One draw, recorded as plain data and drawn at endFrame band by band.
    struct Draw {
        FrameMapping::PixelRect area;  // the frame pixels it may touch, inside the clip
        // The picture (a region of it: from `first`, width x height, rows
        // `stride` apart); none for a fill of `solid`.
        std::shared_ptr<const std::vector<std::uint32_t>> pixels;
        std::size_t first = 0;
        int stride = 0, width = 0, height = 0;
        pixman_color_t solid{};
        Color4B tint;
        BlendMode blend = BlendMode::Normal;
        // An a8 coverage of `area`, rows `coverageStride` bytes apart; none
        // where all of it is covered.
        std::shared_ptr<std::vector<std::uint8_t>> coverage;
        int coverageStride = 0;
        // Drawn by blitAffine, or by pixman.
        bool blit = false;
        BlitMap map;
        BlitEdges edges = BlitEdges::Clamped;
        pixman_format_code_t format{};
        pixman_transform_t transform{};
        pixman_filter_t filter{};
        // Whether it sets every pixel of `rows` whatever was there.
        bool coversOpaquely(const FrameMapping::PixelRect& rows) const;
    };
    // How a draw's polygon meets the pixels along its sides.
    enum class Edges {
        Covered,  // an unturned rectangle: the pixels whose centres it covers
        Sampled,  // the source fades out by itself: every pixel the polygon touches
        Cut,      // a coverage picture, smoothed along the sides
    };

    const Picture* pictureFor(const std::shared_ptr<const PicturePixels>& image);
    void dropExpiredPictures();
    // The area a polygon touches inside the clip, with its coverage when
    // cut; false when nothing of it is to be drawn.
    bool place(const std::vector<PolygonCorner>& polygon, Edges edges, Draw& draw) const;
    void record(Draw draw);
    // Clears `rows` and draws every recorded draw there.
    void drawRows(const FrameMapping::PixelRect& rows);
    void composite(const Draw& draw, const FrameMapping::PixelRect& area, pixman_image_t* frame);

    FrameMapping mapping_;
    int threads_ = 1;
    std::unique_ptr<BandWorkers> workers_;  // the threads_ - 1 besides endFrame's caller
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
    std::vector<Draw> draws_;
    std::map<const PicturePixels*, Picture> pictures_;
    std::function<void(const PixmanRenderer&)> present_;
};

}  // namespace stage
