#pragma once
// DesignCanvas: the 640 x 960 design canvas and the offset of its
// bottom-left corner in the visible area, set once at launch (one of
// GameGlobal's concerns). fitToFrame() gives the design resolution of a
// frame: the canvas widened or heightened to the frame's aspect, so the
// whole of it is visible and no border is drawn, with the canvas centred.
#include "engine/base/Geometry.h"

namespace zavro {

struct CanvasFit {
    stage::Size designResolution;
    stage::Vec2 zeroPoint;
};

class DesignCanvas {
public:
    static stage::Vec2 zeroPoint;
    static constexpr int screenWidth = 640;
    static constexpr int screenHeight = 960;

    // A frame without area keeps the canvas as it is.
    static CanvasFit fitToFrame(stage::Size frame);

    // The canvas where it stands on the screen.
    static stage::Rect canvasRect() {
        return {zeroPoint.x, zeroPoint.y, static_cast<float>(screenWidth), static_cast<float>(screenHeight)};
    }
};

}  // namespace zavro
