#pragma once
// Runs the zavro program of the build as its users do, and reads back the
// pictures it saves.
#include <SDL.h>

#include <string>
#include <vector>

#include "ToolProcess.h"

namespace zavro::test {

// zavro with the build's assets and `args`.
ProcessResult runZavro(const std::vector<std::string>& args);

// A saved PNG as RGBA pixels; null when it cannot be read.
struct Picture {
    explicit Picture(const std::string& file);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return surface != nullptr; }
    int width() const { return surface ? surface->w : 0; }
    int height() const { return surface ? surface->h : 0; }
    // The pixel under a point of the 640 x 960 design canvas, the picture
    // being the canvas at any scale.
    SDL_Color atDesign(float x, float y) const;
    // How many pixels of a design rectangle differ between two pictures of
    // one size by more than `threshold` in some channel.
    int differingPixels(const Picture& other, float x, float y, float w, float h, int threshold = 40) const;
    // How many pixels of a design rectangle have every channel above `level`.
    int brightPixels(float x, float y, float w, float h, int level = 200) const;

    SDL_Surface* surface = nullptr;
};

}  // namespace zavro::test
