/*
 * Draws into a memory surface through an SDL software renderer and reads the result back. The
 * constructor builds the surface, the SDL renderer and the SdlRenderer in that order and stops at
 * the first failure, so a non-null renderer_ implies the other two, and drawing, reading and
 * saving test only that.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstring>

#include "engine/director/Director.h"
#include "engine/scene/Node.h"

namespace stage {

OffscreenTarget::OffscreenTarget() {
    Size frame = Director::getInstance().getFrameSize();
    int w = static_cast<int>(std::lround(frame.width));
    int h = static_cast<int>(std::lround(frame.height));
    if (w <= 0 || h <= 0) return;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return;
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) return;
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_);
}

OffscreenTarget::~OffscreenTarget() {
    // The textures go before the renderer that made them.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

int OffscreenTarget::width() const { return surface_ ? surface_->w : 0; }

int OffscreenTarget::height() const { return surface_ ? surface_->h : 0; }

void OffscreenTarget::drawScene(Node& root) {
    if (!renderer_) return;
    renderer_->beginFrame();
    root.visit(*renderer_);
    renderer_->endFrame();
}

Color4B OffscreenTarget::pixelAt(int x, int y) const {
    if (!renderer_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
    // SDL may hold draw calls back in a batch; without the flush the surface could still show an
    // older state.
    SDL_RenderFlush(sdlRenderer_);
    // pitch is the row length in bytes and may exceed width * 4, so rows are stepped by it.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

Color4B OffscreenTarget::pixelAtDesign(const Vec2& point) const {
    const Director& director = Director::getInstance();
    Rect viewport = director.getViewport();
    float scale = director.getContentScale();
    float x = viewport.minX() + point.x * scale;
    // Design y runs up and surface rows run down: with a frame height of 600, viewport bottom 0
    // and scale 2, y = 100 lands on row 400.
    float y = director.getFrameSize().height - (viewport.minY() + point.y * scale);
    return pixelAt(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool OffscreenTarget::savePng(const std::string& path) const {
    if (!renderer_) return false;
    SDL_RenderFlush(sdlRenderer_);
    return IMG_SavePNG(surface_, path.c_str()) == 0;
}

}  // namespace stage
