/*
 * Runs the built program on the test assets and samples the pictures it saves. Loading leaves one
 * surface, owned by the picture, or none on failure. Both pixel counts sample through atDesign, so
 * they take design coordinates whatever the picture's size.
 */
#include "ProgramRunner.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>

namespace zavro::test {

ProcessResult runZavro(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZAVRO_PROGRAM, "--assets", ZAVRO_TEST_BUILT_ASSETS};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

Picture::Picture(const std::string& file) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return;
    // RGBA32 lays the bytes out as R, G, B, A on either endianness, which atDesign relies on when
    // it reads p[0] to p[3].
    surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
}

Picture::~Picture() {
    if (surface) SDL_FreeSurface(surface);
}

SDL_Color Picture::atDesign(float x, float y) const {
    if (!surface) return {0, 0, 0, 0};
    int px = std::clamp(static_cast<int>(x * width() / 640), 0, width() - 1);
    // Design y grows upwards while rows count downwards: in a 960-high picture y = 80 is row 880.
    // y = 0 gives 960, which the clamp pulls back to row 959.
    int py = std::clamp(static_cast<int>((960 - y) * height() / 960), 0, height() - 1);
    const Uint8* p = static_cast<const Uint8*>(surface->pixels) + py * surface->pitch + px * 4;
    return {p[0], p[1], p[2], p[3]};
}

int Picture::differingPixels(const Picture& other, float x, float y, float w, float h, int threshold) const {
    int count = 0;
    // Samples every second design unit, so a 240 x 40 rectangle counts at most 120 * 20 = 2400.
    for (float dy = 0; dy < h; dy += 2) {
        for (float dx = 0; dx < w; dx += 2) {
            SDL_Color a = atDesign(x + dx, y + dy);
            SDL_Color b = other.atDesign(x + dx, y + dy);
            if (std::abs(a.r - b.r) > threshold || std::abs(a.g - b.g) > threshold || std::abs(a.b - b.b) > threshold) {
                ++count;
            }
        }
    }
    return count;
}

int Picture::brightPixels(float x, float y, float w, float h, int level) const {
    int count = 0;
    for (float dy = 0; dy < h; dy += 2) {
        for (float dx = 0; dx < w; dx += 2) {
            SDL_Color c = atDesign(x + dx, y + dy);
            if (c.r > level && c.g > level && c.b > level) ++count;
        }
    }
    return count;
}

}  // namespace zavro::test
