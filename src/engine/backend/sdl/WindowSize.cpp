/*
 * Applies one scale to both sides to keep the aspect: a 640x960 canvas on a 1280x800 display
 * scales by 720 / 960 = 0.75, giving 480x720.
 */
#include "engine/backend/sdl/WindowSize.h"

#include <algorithm>
#include <cmath>

namespace stage {

Size initialWindowSize(const Size& usableDisplay, const Size& canvas) {
    // Guards the divisions below.
    if (canvas.width <= 0 || canvas.height <= 0) return {};
    float fit = std::min(usableDisplay.width * 0.9f / canvas.width, usableDisplay.height * 0.9f / canvas.height);
    // An unknown display gets the canvas's own size.
    float scale = fit > 0 ? std::clamp(fit, 1.0f / 6, 1.0f) : 1.0f;
    return {std::floor(canvas.width * scale), std::floor(canvas.height * scale)};
}

}  // namespace stage
