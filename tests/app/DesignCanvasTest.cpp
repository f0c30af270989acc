/*
 * Checks, frame by frame, which design resolution and canvas offset DesignCanvas::fitToFrame
 * returns, to within 0.01.
 */
#include "app/DesignCanvas.h"

#include <gtest/gtest.h>

namespace zavro {
namespace {

struct FrameCase {
    stage::Size frame;
    stage::Size design;
    stage::Vec2 zeroPoint;
};

class CanvasFitting : public ::testing::TestWithParam<FrameCase> {};

TEST_P(CanvasFitting, MatchesTheFramesAspectWithTheCanvasCentred) {
    const FrameCase& c = GetParam();
    const CanvasFit fit = DesignCanvas::fitToFrame(c.frame);
    EXPECT_NEAR(fit.designResolution.width, c.design.width, 0.01f);
    EXPECT_NEAR(fit.designResolution.height, c.design.height, 0.01f);
    EXPECT_NEAR(fit.zeroPoint.x, c.zeroPoint.x, 0.01f);
    EXPECT_NEAR(fit.zeroPoint.y, c.zeroPoint.y, 0.01f);
}

// One side always keeps its canvas length and half of the other side's surplus becomes the offset.
// For 720x1280 the height is 640 * 1280 / 720 = 1137.78, which is 177.78 over 960, so y is 88.89.
// For 768x1024 the width is 960 * 768 / 1024 = 720, 80 over 640, so x is 40.
INSTANTIATE_TEST_SUITE_P(Frames, CanvasFitting,
                         ::testing::Values(FrameCase{{640, 960}, {640, 960}, {0, 0}},
                                           FrameCase{{1280, 1920}, {640, 960}, {0, 0}},
                                           // 9:16: taller, centred vertically.
                                           FrameCase{{720, 1280}, {640, 1137.78f}, {0, 88.89f}},
                                           // 3:4: wider, centred horizontally.
                                           FrameCase{{768, 1024}, {720, 960}, {40, 0}},
                                           // A frame without area keeps the canvas.
                                           FrameCase{{0, 960}, {640, 960}, {0, 0}}));

}  // namespace
}  // namespace zavro
