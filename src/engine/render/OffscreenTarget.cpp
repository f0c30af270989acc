/*
 * Owns a frame in memory and one of two renderers that draw into it, then reads pixels back or
 * saves them. The constructor fills either pixman_ or the SDL trio of surface, renderer and
 * wrapper, and the other methods pick their path by which one is set. Colours come out as RGBA on
 * both paths.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/PixmanRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Node.h"

namespace stage {

OffscreenTarget::OffscreenTarget(OffscreenDrawing drawing) {
    Size frame = Director::getInstance().getFrameSize();
    int w = static_cast<int>(std::lround(frame.width));
    int h = static_cast<int>(std::lround(frame.height));
    if (w <= 0 || h <= 0) return;
    if (drawing == OffscreenDrawing::Pixman) {
        pixman_ = std::make_unique<PixmanRenderer>(w, h);
        if (!pixman_->isValid()) {
            // Dropping it makes renderer() return null, which is how isValid() sees the failure.
            pixman_.reset();
            return;
        }
    } else {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface_) return;
        sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
        if (!sdlRenderer_) return;
        sdl_ = std::make_unique<SdlRenderer>(sdlRenderer_);
    }
    // The size is set last, so it stays 0 by 0 after each early return above.
    width_ = w;
    height_ = h;
}

OffscreenTarget::~OffscreenTarget() {
    // The textures go before the renderer that made them.
    sdl_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    // The surface goes last because the software renderer draws into it.
    if (surface_) SDL_FreeSurface(surface_);
}

Renderer* OffscreenTarget::renderer() const {
    if (pixman_) return pixman_.get();
    return sdl_.get();
}

std::size_t OffscreenTarget::textureCount() const {
    if (pixman_) return pixman_->textureCount();
    return sdl_ ? sdl_->textureCount() : 0;
}

void OffscreenTarget::drawScene(Node& root) {
    Renderer* target = renderer();
    if (!target) return;
    target->beginFrame();
    root.visit(*target);
    target->endFrame();
}

Color4B OffscreenTarget::pixelAt(int x, int y) const {
    if (pixman_) return pixman_->pixelAt(x, y);
    if (!sdl_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // SDL may hold draw commands in a queue, so the surface can lag behind until they are flushed.
    SDL_RenderFlush(sdlRenderer_);
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    // RGBA32 stores its bytes in the order R, G, B, A on either endianness, and pitch counts
    // bytes.
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

Color4B OffscreenTarget::pixelAtDesign(const Vec2& point) const {
    const Director& director = Director::getInstance();
    Rect viewport = director.getViewport();
    float scale = director.getContentScale();
    float x = viewport.minX() + point.x * scale;
    float y = director.getFrameSize().height - (viewport.minY() + point.y * scale);
    // floor, unlike a plain cast, sends -0.5 to -1, so a point just outside the frame doesn't read
    // pixel 0.
    return pixelAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool OffscreenTarget::savePng(const std::string& path) const {
    if (sdl_) {
        SDL_RenderFlush(sdlRenderer_);
        return IMG_SavePNG(surface_, path.c_str()) == 0;
    }
    if (!pixman_) return false;
    // The pixman frame holds premultiplied ARGB, so readRgba() converts it into a temporary
    // surface, freed whether or not the save succeeds.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture) return false;
    pixman_->readRgba(0, 0, width_, height_, static_cast<Uint8*>(picture->pixels), picture->pitch);
    bool saved = IMG_SavePNG(picture, path.c_str()) == 0;
    SDL_FreeSurface(picture);
    return saved;
}

}  // namespace stage
