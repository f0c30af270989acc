#pragma once
// DesignCanvas: the 640 x 960 design canvas and the offset of its
// bottom-left corner in the visible area, set once at launch (one of
// GameGlobal's concerns).
#include "engine/base/Geometry.h"

namespace zavro {

class DesignCanvas {
public:
    static stage::Vec2 zeroPoint;
    static constexpr int screenWidth = 640;
    static constexpr int screenHeight = 960;

    // The canvas where it stands on the screen.
    static stage::Rect canvasRect() {
        return {zeroPoint.x, zeroPoint.y, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    }
};

}  // namespace zavro
