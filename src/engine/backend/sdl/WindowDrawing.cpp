#include "engine/backend/sdl/WindowDrawing.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/render/PixmanRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Scene.h"

namespace stage {

namespace {

// Beyond this many cores a software GL keeps up by itself.
constexpr int kFewCores = 4;
constexpr unsigned kGlRenderer = 0x1F01;

bool softwareGl() {
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (std::strstr(name, software)) return true;
    }
    return false;
}

bool onSoftwareGl(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    bool gl = info.name && std::strncmp(info.name, "opengl", 6) == 0;
    return gl && PixmanRenderer::usableCores() <= kFewCores && softwareGl();
}

bool drawsInSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE)) return true;
    return onSoftwareGl(renderer);
}

// SDL's software renderer, showing its frames through the window's own
// framebuffer (shared memory with the X server) rather than through a GL
// that would run on the CPU as well.
SDL_Renderer* softwareRenderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

SDL_Renderer* WindowDrawing::createRenderer(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) return softwareRenderer(window);
    // A finished frame costs a software GL a texture upload, a textured
    // quad and a read back, all on the CPU: several times what copying it
    // into the window costs.
    if (onSoftwareGl(renderer)) {
        SDL_DestroyRenderer(renderer);
        return softwareRenderer(window);
    }
    return renderer;
}

WindowDrawing::WindowDrawing(SDL_Renderer* renderer) : sdlRenderer_(renderer) {
    if (!drawsInSoftware(renderer)) {
        gpu_ = std::make_unique<SdlRenderer>(renderer);
        return;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    pixman_ = std::make_unique<PixmanRenderer>(w, h);
    pixman_->setPresenter([this](const PixmanRenderer&) { present(); });
}

WindowDrawing::~WindowDrawing() {
    if (frame_) SDL_DestroyTexture(frame_);
}

Renderer* WindowDrawing::renderer() const {
    if (pixman_) return pixman_.get();
    return gpu_.get();
}

void WindowDrawing::resize(int width, int height) {
    if (pixman_ && (width != pixman_->width() || height != pixman_->height())) pixman_->resize(width, height);
}

void WindowDrawing::present() {
    const int w = pixman_->width(), h = pixman_->height();
    if (!frame_ || w != frameWidth_ || h != frameHeight_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        frameWidth_ = w, frameHeight_ = h;
        if (!frame_) return;
    }
    // Every pixel is opaque: the frame is copied, not blended.
    SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    SDL_UpdateTexture(frame_, nullptr, pixman_->pixels(), w * 4);
    SDL_RenderCopy(sdlRenderer_, frame_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
}

bool WindowDrawing::saveScreenshot(Scene* scene, int x, int y, int width, int height, const std::string& file) {
    Renderer* target = renderer();
    if (!target || width <= 0 || height <= 0) return false;
    target->beginFrame();
    if (scene) scene->visit(*target);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!picture) return false;
    bool read = true;
    if (pixman_) {
        target->endFrame();
        pixman_->readRgba(x, y, width, height, static_cast<Uint8*>(picture->pixels), picture->pitch);
    } else {
        SDL_Rect area{x, y, width, height};
        read = SDL_RenderReadPixels(sdlRenderer_, &area, SDL_PIXELFORMAT_RGBA32, picture->pixels, picture->pitch) == 0;
    }
    bool saved = read && IMG_SavePNG(picture, file.c_str()) == 0;
    SDL_FreeSurface(picture);
    return saved;
}

}  // namespace stage
