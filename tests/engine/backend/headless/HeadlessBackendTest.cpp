/*
 * Checks the frame counting of the headless backend and the picture it saves of the running scene.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/TempDir.h"

namespace stage {
namespace {

class HeadlessBackendTest : public ::testing::Test {
protected:
    // Puts the frame size back after the 320 x 480 backend below, so that the next test starts
    // from 640 x 960.
    void TearDown() override {
        Director::getInstance().purge();
        Director::getInstance().setFrameSize({640, 960});
    }
};

TEST_F(HeadlessBackendTest, RunsFramesWhileAsked) {
    HeadlessBackend backend;
    int asked = 0;
    // The condition is asked before a frame: four times yes and a fifth time no give four frames.
    EXPECT_EQ(backend.runWhile([&] { return ++asked <= 4; }), 4u);
    EXPECT_EQ(asked, 5);
    EXPECT_EQ(backend.getFrames(), 4u);
    EXPECT_NEAR(backend.getVirtualTime(), 4.0 / 60, 1e-6);
}

// The red channel of a pixel of an RGBA picture.
int redAt(SDL_Surface* rgba, int x, int y) { return static_cast<Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4]; }

TEST_F(HeadlessBackendTest, ScreenshotDrawsTheRunningSceneAtTheFrameSize) {
    zavro::test::TempDir dir;
    HeadlessBackend backend(1.0f / 60, {320, 480});
    Scene* scene = Scene::create();
    ColorLayer* red = ColorLayer::create({255, 0, 0, 255}, 320, 480);
    red->setPosition(320, 0);  // the right half of the canvas
    scene->addChild(red);
    Director::getInstance().runWithScene(scene);
    backend.runFrames(1);
    std::string file = dir.file("shot.png");
    ASSERT_TRUE(backend.saveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // Gives four bytes a pixel with red first, the layout redAt() reads, whatever format the PNG
    // was loaded in.
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(picture->w, 320);
    EXPECT_EQ(picture->h, 480);
    // The 640 units of the canvas take 320 pixels, so column 280 is x 560, inside the layer, and
    // column 40 is x 80, outside it.
    EXPECT_EQ(redAt(picture, 280, 240), 255);
    EXPECT_EQ(redAt(picture, 40, 240), 0);
    SDL_FreeSurface(picture);
    EXPECT_FALSE(backend.saveScreenshot(dir.file("no/such/folder/shot.png")));
}

}  // namespace
}  // namespace stage
