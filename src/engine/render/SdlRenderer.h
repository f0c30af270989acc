#pragma once
// SdlRenderer: the Renderer over an SDL_Renderer (a window's, accelerated or
// not, or a software one over a surface; not owned). It maps the design
// canvas to the director's frame with the show-all viewport: the frame size
// is the SDL renderer's output size in pixels. Images are drawn as textured
// quads under their full affine transform, tinted per vertex; fills are
// untextured quads. Everything is clipped to the viewport, so the letterbox
// bars stay black, and to the nested clip rectangles (their pixel bounding
// box). A texture is made for an image on first use and kept while the
// image lives; textures of images that are gone are dropped at the next
// frame. Malformed pixels are skipped.
#include <map>
#include <memory>
#include <vector>

#include "engine/render/FrameMapping.h"
#include "engine/scene/Renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace stage {

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void fillRect(const AffineTransform& toWorld, const Size& size, const Color4B& color) override;
    void drawImage(const std::shared_ptr<const PicturePixels>& image, const ImageRegion& region,
                   const AffineTransform& toWorld, const Size& size, const Color4B& tint,
                   BlendMode blend) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    // Takes the viewport from the director, clears to black and resets the
    // clips; endFrame shows the picture.
    void beginFrame() override;
    void endFrame() override;
    void drawImageTriangles(const std::shared_ptr<const PicturePixels>& image,
                            const std::vector<TexturedVertex>& triangles, const AffineTransform& toWorld,
                            const Color4B& tint, BlendMode blend) override;

    SDL_Renderer* sdlRenderer() const { return renderer_; }
    std::size_t textureCount() const { return textures_.size(); }

private:
    struct CachedTexture {
        std::weak_ptr<const PicturePixels> image;
        SDL_Texture* texture = nullptr;
    };

    void applyClip();
    // True when the quad needs no ordinary drawing: wholly outside the clip,
    // or so large that it was cut to the clip and drawn here.
    bool cutOrCull(SDL_Texture* texture, const SDL_Vertex* quad);
    SDL_Texture* textureFor(const std::shared_ptr<const PicturePixels>& image);
    void dropExpiredTextures();

    SDL_Renderer* renderer_;
    FrameMapping mapping_;
    std::map<const PicturePixels*, CachedTexture> textures_;
};

}  // namespace stage
