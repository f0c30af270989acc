#pragma once
// OffscreenTarget: a picture of the director's frame size (taken at
// construction) with a renderer drawing into it. It needs no display and no
// SDL initialisation, so tests, tools and headless runs take screenshots
// with it. Hand renderer() to the director (setRenderer) to have every
// frame drawn here, or draw a tree yourself with drawScene().
//
// It draws with the PixmanRenderer. SDL's own software renderer (an RGBA
// surface, nearest sampling) stays available as a second drawing, to
// compare pictures and speed with.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/Geometry.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace stage {

class Node;
class PixmanRenderer;
class Renderer;
class SdlRenderer;

enum class OffscreenDrawing { Pixman, SdlSoftware };

class OffscreenTarget {
public:
    explicit OffscreenTarget(OffscreenDrawing drawing = OffscreenDrawing::Pixman);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False when the picture or its renderer could not be made; such a
    // target draws nothing and saves nothing.
    bool isValid() const { return renderer() != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Null when not valid.
    Renderer* renderer() const;
    // The images the renderer keeps a converted copy or texture of.
    std::size_t textureCount() const;

    // One whole frame of `root` and its children: clear, visit, show.
    void drawScene(Node& root);

    // The pixel at (x, y) of the frame, origin top-left; transparent black
    // outside it.
    Color4B pixelAt(int x, int y) const;
    // The pixel under a design-canvas point.
    Color4B pixelAtDesign(const Vec2& point) const;
    // Writes the frame as a PNG; false (with nothing written) on failure.
    bool savePng(const std::string& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<PixmanRenderer> pixman_;
    // SDL's software drawing.
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> sdl_;
};

}  // namespace stage
