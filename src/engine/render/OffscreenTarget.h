#pragma once
// OffscreenTarget: a picture of the director's frame size (RGBA, taken at
// construction) with a software SdlRenderer drawing into it. It needs no
// display and no SDL initialisation, so tests, tools and headless runs take
// screenshots with it. Hand renderer() to the director (setRenderer) to have
// every frame drawn here, or draw a tree yourself with drawScene().
#include <memory>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Surface;

namespace stage {

class Node;

class OffscreenTarget {
public:
    OffscreenTarget();
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    // False when the picture or its renderer could not be made; such a
    // target draws nothing and saves nothing.
    bool isValid() const { return renderer_ != nullptr; }
    int width() const;
    int height() const;
    // Null when not valid.
    SdlRenderer* renderer() const { return renderer_.get(); }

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
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace stage
