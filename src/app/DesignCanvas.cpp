/*
 * Scales the canvas by the tighter of the two frame ratios and gives the surplus to the other
 * axis, split evenly.
 */
#include "app/DesignCanvas.h"

namespace zavro {

stage::Vec2 DesignCanvas::zeroPoint;

CanvasFit DesignCanvas::fitToFrame(stage::Size frame) {
    const float width = screenWidth;
    const float height = screenHeight;
    if (frame.width <= 0 || frame.height <= 0) return {{width, height}, {}};
    const float sx = frame.width / width;
    const float sy = frame.height / height;
    // A 960 x 960 frame has sx 1.5 and sy 1, so the design is 960 wide and the canvas starts at x
    // = 160.
    if (sx > sy) {
        const float designWidth = frame.width / sy;
        return {{designWidth, height}, {(designWidth - width) * 0.5f, 0}};
    }
    const float designHeight = frame.height / sx;
    return {{width, designHeight}, {0, (designHeight - height) * 0.5f}};
}

}  // namespace zavro
