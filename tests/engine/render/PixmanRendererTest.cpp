#include "engine/render/PixmanRenderer.h"

#include <gtest/gtest.h>

#include "engine/render/TestPictures.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/sprites/Sprite.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::CanvasSize;
using zavro::test::TempAssetRoot;
using zavro::test::writePicture;

// A frame drawn by one thread and by several, in bands of rows: the bands'
// borders must not show. The sprites straddle them turned, scaled, mirrored,
// tinted and blended additively; a turned colour layer is cut across them.
TEST(PixmanRendererTest, ThePictureDoesNotDependOnTheNumberOfThreads) {
    CanvasSize canvas({100, 400}, {100, 400});
    TempAssetRoot assets;
    writePicture(assets.file("checks.png"), 24, 24, [](int x, int y) {
        return ((x / 4 + y / 4) % 2) ? Color4B{250, 40, 40, 255} : Color4B{40, 90, 250, 160};
    });
    RefPtr<Scene> scene(Scene::create());
    ColorLayer* layer = ColorLayer::create({30, 200, 60, 200}, 60, 300);
    layer->setPosition(20, 50);
    layer->setRotation(12);
    scene->addChild(layer);
    for (int i = 0; i < 12; ++i) {
        Sprite* sprite = Sprite::create("checks.png");
        sprite->setPosition(15.0f + (i % 4) * 23, 20.0f + i * 31);
        sprite->setRotation(i * 29.0f);
        sprite->setScale(0.7f + (i % 3) * 0.6f, i % 2 ? -1.3f : 1.1f);
        if (i % 3 == 1) sprite->setColor({255, 180, 90});
        if (i % 4 == 2) sprite->setOpacity(140);
        if (i % 5 == 3) sprite->setBlendMode(BlendMode::Additive);
        scene->addChild(sprite);
    }
    PixmanRenderer alone(100, 400, 1);
    PixmanRenderer banded(100, 400, 4);
    for (PixmanRenderer* renderer : {&alone, &banded}) {
        renderer->beginFrame();
        scene->visit(*renderer);
        renderer->endFrame();
    }
    int differing = 0;
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 100; ++x) differing += !(alone.pixelAt(x, y) == banded.pixelAt(x, y));
    }
    EXPECT_EQ(differing, 0);
    // Something was drawn in every quarter of the frame.
    for (int y : {50, 150, 250, 350}) {
        int lit = 0;
        for (int x = 0; x < 100; ++x) lit += !(alone.pixelAt(x, y) == Color4B{0, 0, 0, 255});
        EXPECT_GT(lit, 10) << "row " << y;
    }
    PictureCache::getInstance().purge();
}

}  // namespace
}  // namespace stage
