/*
 * Checks how a progress timer turns a percentage into draw calls, with no real canvas involved.
 * The fixture puts a timer on a 40 x 20 picture written to a temporary asset folder. A test sets
 * the timer up and calls drawn(), which visits it with a new recording renderer, then compares the
 * recorded regions, triangles, transforms and tints with values worked out by hand. The last test
 * runs actions through a headless backend instead and reads the percentage back. The Director is
 * shared between tests, so the fixture purges it at the end of each one.
 */
#include "engine/ui/progress/ProgressTimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/progress/ProgressActions.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::TempAssetRoot;

// Stores copies of what it is given, so a test can still read them after the visit. Calls with a
// null picture are dropped, so an empty list means that no picture was shown, not that no call was
// made.
struct RecordingRenderer : Renderer {
    struct Image {
        ImageRegion region;
        AffineTransform toWorld;
        Size size;
        Color4B tint;
    };
    struct Triangles {
        std::vector<TexturedVertex> vertices;
        AffineTransform toWorld;
    };
    void fillRect(const AffineTransform&, const Size&, const Color4B&) override {}
    void drawImage(const std::shared_ptr<const PicturePixels>& image, const ImageRegion& region,
                   const AffineTransform& toWorld, const Size& size, const Color4B& tint, BlendMode) override {
        if (image) images.push_back({region, toWorld, size, tint});
    }
    void drawImageTriangles(const std::shared_ptr<const PicturePixels>& image,
                            const std::vector<TexturedVertex>& vertices, const AffineTransform& toWorld,
                            const Color4B&, BlendMode) override {
        if (image) triangles.push_back({vertices, toWorld});
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    std::vector<Image> images;
    std::vector<Triangles> triangles;
};

// A timer on a 40 x 20 picture, centred at (100, 100): its lower left corner
// is at (80, 90).
class ProgressTimerTest : public ::testing::Test {
protected:
    ProgressTimerTest() {
        // The file has to exist before the sprite is created from it; its 40 x 20 pixels give the
        // sprite, and through it the timer, their size.
        assets.writePng("bar.png", 40, 20);
        sprite = Sprite::create("bar.png");
        timer = ProgressTimer::create(sprite);
        timer->setPosition(100, 100);
    }
    // A destructor body runs before the members are destroyed, so the Director is purged while the
    // asset folder object still exists.
    ~ProgressTimerTest() override { Director::getInstance().purge(); }

    // Each call starts with empty lists, so a test can change the timer and call again without
    // seeing the draws of the frame before.
    RecordingRenderer drawn() {
        RecordingRenderer renderer;
        timer->visit(renderer);
        return renderer;
    }

    TempAssetRoot assets;
    Sprite* sprite = nullptr;
    ProgressTimer* timer = nullptr;
};

TEST_F(ProgressTimerTest, TakesTheSpritesSizeAndKeepsItsValuesInRange) {
    EXPECT_EQ(timer->getContentSize(), Size(40, 20));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getType(), ProgressTimerType::Radial);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_EQ(timer->getMidpoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 1));
    timer->setPercentage(130);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-1);
    EXPECT_EQ(timer->getPercentage(), 0);
    // Each component is clamped by itself: x goes from -1 up to 0 and y from 2 down to 1.
    timer->setMidpoint({-1, 2});
    EXPECT_EQ(timer->getMidpoint(), Vec2(0, 1));
    timer->setBarChangeRate({3, -3});
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));
}

TEST_F(ProgressTimerTest, BarsDrawTheirPartOfThePictureInPlace) {
    timer->setType(ProgressTimerType::Bar);
    struct Case {
        const char* what;
        float percentage;
        Vec2 midpoint;
        Vec2 rate;
        bool flipX;
        // A region counts rows downwards from the top of the picture, while world y grows upwards.
        // The bottom quarter is therefore rows 15 to 20 of the picture, yet its corner is the
        // timer's own lower left, (80, 90).
        Rect region;  // picture pixels, rows from the top
        Vec2 corner;  // world
        Size size;
    };
    // The rate picks the axes that shrink and the midpoint the side that stays put. For "right
    // half", 50 percent of 40 is 20 pixels held at the right edge, so the region starts at column
    // 20 and the corner at 80 + 20 = 100. When mirrored, the left half on screen is taken from the
    // picture's right half, hence column 20 with the corner still at 80.
    const Case cases[] = {
        {"left half", 50, {0, 0}, {1, 0}, false, {0, 0, 20, 20}, {80, 90}, {20, 20}},
        {"right half", 50, {1, 0}, {1, 0}, false, {20, 0, 20, 20}, {100, 90}, {20, 20}},
        {"left half, mirrored", 50, {0, 0}, {1, 0}, true, {20, 0, 20, 20}, {80, 90}, {20, 20}},
        {"bottom quarter", 25, {0, 0}, {0, 1}, false, {0, 15, 40, 5}, {80, 90}, {40, 5}},
        {"whole", 100, {0.5f, 0.5f}, {1, 1}, false, {0, 0, 40, 20}, {80, 90}, {40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        timer->setPercentage(c.percentage);
        timer->setMidpoint(c.midpoint);
        timer->setBarChangeRate(c.rate);
        sprite->setFlippedX(c.flipX);
        RecordingRenderer r = drawn();
        ASSERT_EQ(r.images.size(), 1u);
        EXPECT_EQ(r.images[0].region.pixels, c.region);
        EXPECT_EQ(r.images[0].region.flipX, c.flipX);
        EXPECT_EQ(r.images[0].size, c.size);
        EXPECT_EQ(r.images[0].toWorld.apply({0, 0}), c.corner);
    }
    // Nothing at all is shown at 0 percent (an empty region would be the
    // whole picture).
    timer->setPercentage(0);
    // With this rate only the width falls to zero and the height stays 20, so an empty region has
    // to be noticed even when one side is not zero.
    timer->setMidpoint({0, 0});
    timer->setBarChangeRate({1, 0});
    EXPECT_TRUE(drawn().images.empty());
}

TEST_F(ProgressTimerTest, BarsOfAnAtlasFrameStayInsideTheFrame) {
    assets.writePng("atlas.png", 100, 100);
    Sprite* framed = Sprite::create("atlas.png", Rect(10, 30, 40, 20));
    timer->setSprite(framed);
    timer->setType(ProgressTimerType::Bar);
    timer->setMidpoint({1, 0});
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(25);
    RecordingRenderer r = drawn();
    ASSERT_EQ(r.images.size(), 1u);
    // The frame covers columns 10 to 50 of the atlas. A quarter of its 40 columns is 10, held at
    // the right edge, so the region starts at 50 - 10 = 40; rows 30 to 50 are kept whole.
    EXPECT_EQ(r.images[0].region.pixels, Rect(40, 30, 10, 20));
}

TEST_F(ProgressTimerTest, RadialTimersDrawAFanOfTriangles) {
    // No type is set because radial is the default. A quarter turn runs clockwise from the top
    // middle to the middle right, and the corner it passes needs a vertex of its own, which makes
    // two triangles.
    timer->setPercentage(25);
    RecordingRenderer r = drawn();
    EXPECT_TRUE(r.images.empty());
    ASSERT_EQ(r.triangles.size(), 1u);
    const std::vector<TexturedVertex>& v = r.triangles[0].vertices;
    ASSERT_EQ(v.size(), 6u);
    // (centre, top middle, top right), (centre, top right, middle right).
    const Vec2 positions[6] = {{20, 10}, {20, 20}, {40, 20}, {20, 10}, {40, 20}, {40, 10}};
    // Texture v runs downwards, so the top edge is 0 here although it is y = 20 in the positions.
    const Vec2 texCoords[6] = {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {0.5f, 0.5f}, {1, 0}, {1, 0.5f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(v[i].position.x, positions[i].x, 1e-4) << i;
        EXPECT_NEAR(v[i].position.y, positions[i].y, 1e-4) << i;
        EXPECT_NEAR(v[i].texCoord.x, texCoords[i].x, 1e-5) << i;
        EXPECT_NEAR(v[i].texCoord.y, texCoords[i].y, 1e-5) << i;
    }
    EXPECT_EQ(r.triangles[0].toWorld.apply({0, 0}), Vec2(80, 90));

    timer->setPercentage(100);
    // A full turn starts and ends at the top middle and passes four corners: five edges, each
    // joined to the centre, 5 * 3 = 15 vertices.
    EXPECT_EQ(drawn().triangles[0].vertices.size(), 15u);  // five triangles
    timer->setPercentage(0);
    EXPECT_TRUE(drawn().triangles.empty());
}

TEST_F(ProgressTimerTest, TintCombinesTheTimersAndTheSpritesColours) {
    timer->setType(ProgressTimerType::Bar);
    timer->setPercentage(100);
    timer->setOpacity(128);
    timer->setColor({255, 0, 255});
    sprite->setColor({100, 200, 255});
    RecordingRenderer r = drawn();
    ASSERT_EQ(r.images.size(), 1u);
    // Channels multiply as fractions of 255: red 255 * 100 / 255 = 100, green 0 * 200 / 255 = 0,
    // blue stays 255. The alpha is the timer's opacity, as the sprite's own was left alone.
    EXPECT_EQ(r.images[0].tint, (Color4B{100, 0, 255, 128}));
}

TEST_F(ProgressTimerTest, WithoutAPictureNothingIsDrawn) {
    // Any value above zero will do; at 0 percent nothing would be drawn even with a picture, and
    // the test would prove nothing.
    timer->setPercentage(50);
    // A sprite whose file is missing, one made without a file, and no sprite at all. The cast
    // gives all three elements one type, without which the braced list would not compile.
    for (Sprite* s : {Sprite::create("absent.png"), Sprite::create(), static_cast<Sprite*>(nullptr)}) {
        timer->setSprite(s);
        for (ProgressTimerType type : {ProgressTimerType::Bar, ProgressTimerType::Radial}) {
            timer->setType(type);
            RecordingRenderer r = drawn();
            EXPECT_TRUE(r.images.empty());
            EXPECT_TRUE(r.triangles.empty());
        }
    }
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentage) {
    HeadlessBackend backend;
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    scene->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1, 80));
    // Halfway through, 20 + (80 - 20) * 0.5 = 50. The next run takes the total to 1.1 seconds,
    // past the end, so the final value can be compared exactly.
    backend.runFor(0.5);
    EXPECT_NEAR(timer->getPercentage(), 50, 1e-3);
    backend.runFor(0.6);
    EXPECT_EQ(timer->getPercentage(), 80);

    // This action is never run itself, only its reverse and its clone are, so the RefPtr keeps it
    // alive across the frames in between.
    RefPtr<ProgressFromTo> fromTo(ProgressFromTo::create(1, 100, 0));
    timer->runAction(fromTo->reverse());  // 0 to 100
    backend.runFor(0.25);
    EXPECT_NEAR(timer->getPercentage(), 25, 1e-3);
    backend.runFor(1);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->runAction(fromTo->clone());
    backend.runFor(1.1);
    EXPECT_EQ(timer->getPercentage(), 0);

    // Other nodes are left alone.
    Node* plain = Node::create();
    scene->addChild(plain);
    // A plain node has no percentage to move; the action must still run out its time and be
    // removed.
    plain->runAction(ProgressTo::create(0.1f, 50));
    backend.runFor(0.2);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace stage
