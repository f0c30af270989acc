/*
 * Checks an offscreen frame from drawing to reading back, first through pixelAt and then through a
 * saved PNG that PictureCache loads again. The target takes its size from the director, so the
 * CanvasSize has to exist before it.
 */
#include "engine/render/OffscreenTarget.h"

#include <gtest/gtest.h>

#include "engine/render/TestPictures.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "support/TempDir.h"

namespace stage {
namespace {

using zavro::test::CanvasSize;
using zavro::test::colorNear;
using zavro::test::TempDir;

TEST(OffscreenTargetTest, TakesTheFrameSizeAndSavesWhatWasDrawn) {
    CanvasSize canvas({30, 45}, {60, 90});
    OffscreenTarget target;
    ASSERT_TRUE(target.isValid());
    EXPECT_EQ(target.width(), 30);
    EXPECT_EQ(target.height(), 45);
    RefPtr<Scene> scene(Scene::create());
    ColorLayer* layer = ColorLayer::create({0, 200, 0, 255}, 60, 45);  // the lower half
    scene->addChild(layer);
    target.drawScene(*scene);
    EXPECT_TRUE(colorNear(target.pixelAt(15, 40), {0, 200, 0, 255}));
    EXPECT_TRUE(colorNear(target.pixelAt(15, 5), {0, 0, 0, 255}));
    // Reading outside the frame gives transparent black, which differs in alpha from the opaque
    // black of an empty pixel.
    EXPECT_EQ(target.pixelAt(-1, 0), (Color4B{0, 0, 0, 0}));
    EXPECT_EQ(target.pixelAt(30, 0), (Color4B{0, 0, 0, 0}));

    TempDir dir;
    ASSERT_TRUE(target.savePng(dir.file("shot (1).png")));
    auto saved = PictureCache::getInstance().pixels(dir.file("shot (1).png"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->width, 30);
    EXPECT_EQ(saved->height, 45);
    // Four bytes a pixel, rows from the top: column 15 of row 40 starts at (40 * 30 + 15) * 4 =
    // 4860.
    const std::uint8_t* lower = &saved->rgba[(40 * 30 + 15) * 4];
    EXPECT_TRUE(colorNear({lower[0], lower[1], lower[2], lower[3]}, {0, 200, 0, 255}));
    EXPECT_FALSE(target.savePng(dir.file("no such folder/shot.png")));
    PictureCache::getInstance().purge();
}

}  // namespace
}  // namespace stage
