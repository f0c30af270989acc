// The game's screens drawn by the engine's renderer and by SDL's software
// renderer it replaced, compared pixel by pixel. They differ along the
// edges of pictures that are scaled, turned or placed between pixels: the
// engine samples those bilinearly where they are, as the window's GPU
// renderer does, where SDL snapped them to whole pixels and took the
// nearest texel. The limits below say how far that goes on these screens
// (a mean of 2 to 5 of 255, 1 to 2.5 % of the pixels far off); a missing,
// misplaced, wrongly tinted or wrongly blended picture differs far more.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "battle/main/Box2dMainScene.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "program/Gallery.h"
#include "program/LevelStart.h"
#include "screens/ScreenFixture.h"
#include "screens/world/WorldScene.h"
#include "shop/ShopLayer.h"

namespace zavro {
namespace {

// Out of 255, over every channel of every pixel.
constexpr double kMostMeanDifference = 6;
// A channel this far off is more than filtering's softening of an edge.
constexpr int kFarDifference = 96;
// The share of pixels with a channel that far off: pictures' edges.
constexpr double kMostFarShare = 0.03;

struct Difference {
    double mean = 0;
    double farShare = 0;
};

Difference compareDrawings(stage::Scene& scene) {
    stage::OffscreenTarget engine(stage::OffscreenDrawing::Pixman);
    stage::OffscreenTarget sdl(stage::OffscreenDrawing::SdlSoftware);
    engine.drawScene(scene);
    sdl.drawScene(scene);
    double total = 0;
    long far = 0;
    const long pixels = static_cast<long>(engine.width()) * engine.height();
    for (int y = 0; y < engine.height(); ++y) {
        for (int x = 0; x < engine.width(); ++x) {
            stage::Color4B a = engine.pixelAt(x, y), b = sdl.pixelAt(x, y);
            int most = 0;
            for (int d : {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}) {
                total += std::abs(d);
                most = std::max(most, std::abs(d));
            }
            far += most >= kFarDifference;
        }
    }
    return {total / (pixels * 4.0), static_cast<double>(far) / pixels};
}

class DrawingComparison : public test::ScreenFixture {
protected:
    void expectAlike(const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_NE(runningScene(), nullptr);
        Difference d = compareDrawings(*runningScene());
        EXPECT_LE(d.mean, kMostMeanDifference);
        EXPECT_LE(d.farShare, kMostFarShare);
    }
};

TEST_F(DrawingComparison, TheBattleIsDrawnAlike) {
    show(makeLevelStartScene(1, 1, {}));
    for (int frame = 0; frame < 1200 && !dynamic_cast<Box2dMainScene*>(runningScene()); ++frame) runFrames(1);
    ASSERT_NE(dynamic_cast<Box2dMainScene*>(runningScene()), nullptr);
    runSeconds(4);  // the level's opening dialog over the battle field
    expectAlike("battle");
}

TEST_F(DrawingComparison, TheShopAndTheWorldMapAreDrawnAlike) {
    show(WorldScene::create(1, false, false));
    runFrames(test::kFadeFrames);
    expectAlike("world map");
    runningScene()->addChild(ShopLayer::create(), 100);
    runFrames(60);
    expectAlike("shop");
}

TEST_F(DrawingComparison, EveryGalleryPageIsDrawnAlike) {
    show(makeGalleryScene());
    for (int page = 0; page < 7; ++page) {
        runFrames(60);
        expectAlike("gallery page " + std::to_string(page + 1));
        stage::KeyboardDispatcher::getInstance().dispatch("Right");
    }
}

}  // namespace
}  // namespace zavro
