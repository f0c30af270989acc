#pragma once
// Pictures and a small canvas for drawing tests: PNG files painted by a
// function of the pixel, and a fixture whose director maps a 100 x 100
// design canvas one to one onto an offscreen frame.
#include <SDL.h>
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Geometry.h"
#include "engine/director/Director.h"

namespace zavro::test {

// Writes a width x height PNG whose pixel (x, y), origin top-left, is paint(x, y).
inline void writePicture(const std::string& file, int width, int height,
                         const std::function<stage::Color4B(int, int)>& paint) {
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            stage::Color4B c = paint(x, y);
            Uint8* p = row + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
}

inline void writeSolidPicture(const std::string& file, int width, int height, stage::Color4B color) {
    writePicture(file, width, height, [color](int, int) { return color; });
}

inline std::string describe(stage::Color4B c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

// Colour channels each within `tolerance`: blending rounds differently on
// different paths.
inline ::testing::AssertionResult colorNear(stage::Color4B actual, stage::Color4B expected,
                                            int tolerance = 3) {
    auto off = [tolerance](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a)) {
        return ::testing::AssertionFailure() << describe(actual) << " is not " << describe(expected);
    }
    return ::testing::AssertionSuccess();
}

// Sets the director's frame and design size for a test and puts the usual
// ones back afterwards. Going last, it also drains the autorelease pool, as
// a frame would, so what the test made without running one is freed.
class CanvasSize {
public:
    CanvasSize(stage::Size frame, stage::Size design) {
        stage::Director::getInstance().setFrameSize(frame);
        stage::Director::getInstance().setDesignResolutionSize(design.width, design.height,
                                                               stage::ResolutionPolicy::ShowAll);
    }
    ~CanvasSize() {
        stage::AutoreleasePool::current().drain();
        stage::Director::getInstance().setFrameSize({640, 960});
        stage::Director::getInstance().setDesignResolutionSize(640, 960, stage::ResolutionPolicy::ShowAll);
    }
};

}  // namespace zavro::test
