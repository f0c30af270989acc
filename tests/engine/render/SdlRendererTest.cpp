/*
 * Renders small scenes into an offscreen frame and compares single pixels with colours worked out
 * by hand, once through Pixman and once through SDL's software drawing. A usual test writes a
 * picture into a temporary asset folder, hangs a sprite on the scene, draws, and samples points
 * just inside and just outside the edges it expects. The clip and texture tests skip the scene and
 * call the renderer directly between beginFrame() and endFrame(). The director is shared by the
 * whole process and supplies the canvas mapping, so a canvas must be set before a target is built
 * and the director must be reset after a test.
 */
#include "engine/render/SdlRenderer.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PhysicsSprite.h"
#include "engine/sprites/PictureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/render/TestPictures.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::CanvasSize;
using zavro::test::colorNear;
using zavro::test::TempAssetRoot;
using zavro::test::writePicture;
using zavro::test::writeSolidPicture;

// Also the colour of an untouched pixel: a frame starts out opaque black, so expecting kBlack
// means that nothing was drawn there.
constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};

// A 100 x 100 canvas drawn one to one into an offscreen frame; pixels are
// sampled at design points (pick the middle of a design unit).
class DrawingTest : public ::testing::TestWithParam<OffscreenDrawing> {
protected:
    // Runs before the members are destroyed. The director is a singleton and would otherwise keep
    // a pointer to the renderer of a target that is about to go.
    void TearDown() override {
        Director::getInstance().setRenderer(nullptr);
        Director::getInstance().purge();
    }
    // Takes design units, not frame pixels. Halves such as 50.5 hit the middle of a unit, so a
    // sample never lies on the border between two pixels.
    Color4B at(float x, float y) const { return target.pixelAtDesign({x, y}); }
    void draw() { target.drawScene(*scene); }
    // Writes to the full path but returns the bare name, because sprites look pictures up relative
    // to the asset root. The result can go straight into addSprite().
    std::string picture(const std::string& name, int w, int h, Color4B color) {
        writeSolidPicture(assets.file(name), w, h, color);
        return name;
    }
    // Without a parent the sprite goes directly into the scene. The position is in the parent's
    // space, and the returned pointer is for use while the sprite stays in the tree.
    Sprite* addSprite(const std::string& file, Vec2 at, Node* parent = nullptr) {
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(at);
        (parent ? parent : scene.get())->addChild(sprite);
        return sprite;
    }

    // The order of these members matters. The canvas comes first because the target is sized from
    // the director's frame, and it is destroyed last, after the scene, so that its drain of the
    // autorelease pool frees what the test left behind.
    CanvasSize canvas{{100, 100}, {100, 100}};
    TempAssetRoot assets;
    OffscreenTarget target{GetParam()};
    RefPtr<Scene> scene{Scene::create()};
};

TEST_P(DrawingTest, ASpriteShowsItsPictureAtItsPlaceTheRightWayUp) {
    // Picture rows count from the top, so rows 0 to 4 are red. The sprite is centred on its
    // position and covers x 40 to 60 and y 45 to 55; with y pointing up on the canvas, red fills
    // 50 to 55.
    writePicture(assets.file("halves.png"), 20, 10, [](int, int y) { return y < 5 ? kRed : kBlue; });
    addSprite("halves.png", {50, 50});
    // Stops here if there is no frame to draw on, rather than reporting a list of wrong pixels.
    ASSERT_TRUE(target.isValid());
    draw();
    EXPECT_TRUE(colorNear(at(50.5f, 52.5f), kRed));  // the picture's top row is up
    EXPECT_TRUE(colorNear(at(50.5f, 47.5f), kBlue));
    EXPECT_TRUE(colorNear(at(40.5f, 52.5f), kRed));
    EXPECT_TRUE(colorNear(at(59.5f, 47.5f), kBlue));
    // Each point lies half a unit beyond one of the four edges, so a picture shifted or enlarged
    // by a single pixel is caught.
    for (Vec2 outside : {Vec2{39.5f, 50.5f}, Vec2{60.5f, 50.5f}, Vec2{50.5f, 55.5f}, Vec2{50.5f, 44.5f}}) {
        EXPECT_TRUE(colorNear(at(outside.x, outside.y), kBlack)) << outside.x << ", " << outside.y;
    }
}

TEST_P(DrawingTest, FlippingInYTurnsThePictureUpsideDown) {
    writePicture(assets.file("halves.png"), 20, 10, [](int, int y) { return y < 5 ? kRed : kBlue; });
    Sprite* sprite = Sprite::create("halves.png");
    sprite->setPosition(50, 50);
    sprite->setFlippedY(true);
    scene->addChild(sprite);
    draw();
    EXPECT_TRUE(colorNear(at(50.5f, 52.5f), kBlue));
    EXPECT_TRUE(colorNear(at(50.5f, 47.5f), kRed));
    // Flipping changes only what is drawn; the size stays positive and keeps its order.
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
}

TEST_P(DrawingTest, ParentsAndFlagsTransformThePicture) {
    // Left half red, right half green; the sprite sits at its parent's origin.
    writePicture(assets.file("sides.png"), 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; });
    // The three points are where red, green and bare background must show once setUp has changed
    // the parent or the sprite.
    struct Case {
        const char* name;
        std::function<void(Node&, Sprite&)> setUp;
        Vec2 red, green, black;
    };
    // Untransformed, red covers x 40 to 50 and green 50 to 60. Scaling the parent by two widens
    // that to 30 to 70, so 32.5 is red and 68.5 green. A clockwise quarter turn carries the left
    // half to the top, so red is found at y 55.5 and green at 44.5.
    const Case cases[] = {
        {"plain", [](Node&, Sprite&) {}, {45.5f, 50.5f}, {55.5f, 50.5f}, {61.5f, 50.5f}},
        {"flipped in x", [](Node&, Sprite& s) { s.setFlippedX(true); }, {55.5f, 50.5f}, {45.5f, 50.5f},
         {50.5f, 56.5f}},
        {"parent mirrored", [](Node& p, Sprite&) { p.setScaleX(-1); }, {55.5f, 50.5f}, {45.5f, 50.5f},
         {61.5f, 50.5f}},
        {"parent scaled twice", [](Node& p, Sprite&) { p.setScale(2); }, {32.5f, 50.5f}, {68.5f, 50.5f},
         {50.5f, 61.5f}},
        {"parent turned 90 degrees clockwise", [](Node& p, Sprite&) { p.setRotation(90); },
         {50.5f, 55.5f}, {50.5f, 44.5f}, {57.5f, 50.5f}},
        {"sprite turned 180 degrees", [](Node&, Sprite& s) { s.setRotation(180); }, {55.5f, 50.5f},
         {45.5f, 50.5f}, {61.5f, 50.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene is shared by all cases; a sprite left over from the case before would colour
        // the points that must be black.
        scene->removeAllChildren();
        Node* parent = Node::create();
        parent->setPosition(50, 50);
        scene->addChild(parent);
        Sprite* sprite = addSprite("sides.png", {0, 0}, parent);
        c.setUp(*parent, *sprite);
        draw();
        EXPECT_TRUE(colorNear(at(c.red.x, c.red.y), kRed));
        EXPECT_TRUE(colorNear(at(c.green.x, c.green.y), kGreen));
        EXPECT_TRUE(colorNear(at(c.black.x, c.black.y), kBlack));
    }
}

TEST_P(DrawingTest, TheNodesColourAndOpacityTintThePicture) {
    Sprite* sprite = addSprite(picture("white.png", 10, 10, kWhite), {50, 50});
    // The tint multiplies the picture's channels, so a white picture takes on exactly the node's
    // colour.
    sprite->setColor({0, 255, 0});
    draw();
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kGreen));
    sprite->setOpacity(0);
    draw();
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kBlack));
}

TEST_P(DrawingTest, AColourLayerFillsItsRectangleWithItsOpacity) {
    struct Case {
        const char* name;
        bool throughParent;
    };
    // Half opacity must give the same pixel whether it is set on the layer or inherited. Over
    // black, red 255 at opacity 128 becomes 255 * 128 / 255 = 128, while the frame's own alpha
    // stays 255.
    for (Case c : {Case{"its own opacity", false}, Case{"cascaded from its parent", true}}) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Node* parent = Node::create();
        scene->addChild(parent);
        ColorLayer* layer = ColorLayer::create({255, 0, 0, 255}, 40, 40);
        layer->setPosition(10, 10);
        parent->addChild(layer);
        if (c.throughParent) {
            // The parent's opacity reaches its children only with cascading switched on.
            parent->setCascadeOpacityEnabled(true);
            parent->setOpacity(128);
        } else {
            layer->setOpacity(128);
        }
        draw();
        EXPECT_TRUE(colorNear(at(30.5f, 30.5f), {128, 0, 0, 255}));
        // The layer is placed by its lower left corner, unlike the centred sprites, and covers 10
        // to 50 on both axes. 9.5 and 50.5 are therefore the first units outside it.
        EXPECT_TRUE(colorNear(at(9.5f, 30.5f), kBlack));
        EXPECT_TRUE(colorNear(at(30.5f, 50.5f), kBlack));
    }
}

TEST_P(DrawingTest, AdditiveBlendingAddsToWhatIsBelow) {
    scene->addChild(ColorLayer::create({100, 100, 100, 255}));
    Sprite* sprite = addSprite(picture("dark red.png", 10, 10, {100, 0, 0, 255}), {50, 50});
    draw();
    // Normal blending of an opaque picture replaces the grey below, so green and blue drop to 0.
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), {100, 0, 0, 255}));
    sprite->setBlendMode(BlendMode::Additive);
    draw();
    // Additive blending sums the channels: 100 + 100 = 200 in red and 0 + 100 = 100 in green and
    // blue.
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), {200, 100, 100, 255}));
    EXPECT_TRUE(colorNear(at(20.5f, 20.5f), {100, 100, 100, 255}));
}

TEST_P(DrawingTest, ClipsCutOffAndNest) {
    Renderer& r = *target.renderer();
    const AffineTransform identity;
    r.beginFrame();
    // A clip is given as x, y, width and height, so this one spans 20 to 80 on both axes.
    r.pushClip({20, 20, 60, 60});
    r.fillRect(identity, {100, 100}, kWhite);
    // Reaches from x 50 to 100, but a nested clip can only narrow the one around it. What remains
    // is x 50 to 80 and y 20 to 80, which is why 90.5 stays black below.
    r.pushClip({50, 0, 50, 100});
    r.fillRect(identity, {100, 100}, kRed);
    r.popClip();
    // The fill covers y 0 to 30 and the clip starts at 20, so only the strip between them turns
    // blue: 25.5 is blue and 10.5 is not.
    r.fillRect(identity, {100, 30}, kBlue);  // the outer clip is back
    r.popClip();
    r.endFrame();
    EXPECT_TRUE(colorNear(at(10.5f, 50.5f), kBlack));
    EXPECT_TRUE(colorNear(at(30.5f, 60.5f), kWhite));
    EXPECT_TRUE(colorNear(at(60.5f, 60.5f), kRed));
    EXPECT_TRUE(colorNear(at(90.5f, 60.5f), kBlack));
    EXPECT_TRUE(colorNear(at(60.5f, 25.5f), kBlue));
    EXPECT_TRUE(colorNear(at(60.5f, 10.5f), kBlack));

    // Clips that do not meet leave nothing to draw on.
    r.beginFrame();
    r.pushClip({50, 50, 10, 10});
    r.pushClip({0, 0, 10, 10});
    r.fillRect(identity, {100, 100}, kWhite);
    r.popClip();
    r.popClip();
    r.popClip();  // one too many: harmless
    r.endFrame();
    EXPECT_TRUE(colorNear(at(5.5f, 5.5f), kBlack));
    // This point was red in the frame before, so the check also needs beginFrame() to clear the
    // old picture.
    EXPECT_TRUE(colorNear(at(55.5f, 55.5f), kBlack));
}

TEST_P(DrawingTest, ASpriteCanShowARectangleOfAnAtlas) {
    const Color4B cells[] = {kRed, kGreen, kBlue, kWhite};
    // Integer division gives one colour to each ten columns: x 0 to 9 is red, 10 to 19 green, 20
    // to 29 blue and 30 to 39 white.
    writePicture(assets.file("atlas.png"), 40, 10, [&](int x, int) { return cells[x / 10]; });
    Sprite* sprite = Sprite::create("atlas.png", Rect(20, 0, 10, 10));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setPosition(50, 50);
    scene->addChild(sprite);
    draw();
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kBlue));
    EXPECT_TRUE(colorNear(at(56.5f, 50.5f), kBlack));

    sprite->setTextureRect(Rect(10, 0, 10, 10));
    draw();
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kGreen));

    // The size follows the rectangle while the centre stays at 50, so the sprite now covers x 30
    // to 70. 31.5 falls into the first cell and 68.5 into the last.
    sprite->setTextureRect({});  // the whole picture again
    EXPECT_EQ(sprite->getContentSize(), Size(40, 10));
    draw();
    EXPECT_TRUE(colorNear(at(31.5f, 50.5f), kRed));
    EXPECT_TRUE(colorNear(at(68.5f, 50.5f), kWhite));
}

TEST_P(DrawingTest, AMissingPictureDrawsNothingAndIsRecorded) {
    // addSprite() uses the sprite at once, so create() has to return one even when its picture
    // cannot be found.
    addSprite("nowhere.png", {50, 50});
    addSprite("", {50, 50});
    scene->addChild(Sprite::create());
    draw();
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kBlack));
    // The empty name is listed first though it was asked for second, so the list does not follow
    // the order of the requests.
    EXPECT_EQ(PictureCache::getInstance().missingPictures(), (std::vector<std::string>{"", "nowhere.png"}));
}

TEST_P(DrawingTest, ChildrenBelowZeroDrawUnderTheirParent) {
    std::string red = picture("red.png", 20, 20, kRed);
    std::string blue = picture("blue.png", 10, 10, kBlue);
    for (int z : {-1, 1}) {
        scene->removeAllChildren();
        Sprite* parent = addSprite(red, {50, 50});
        Sprite* child = Sprite::create(blue);
        // Children are placed from the parent's lower left corner, here (40, 40). The child
        // therefore sits at (50, 50), wholly inside the parent, and the sampled centre shows
        // whichever of the two was drawn last.
        child->setPosition(10, 10);
        parent->addChild(child, z);
        draw();
        EXPECT_TRUE(colorNear(at(50.5f, 50.5f), z < 0 ? kRed : kBlue)) << "z " << z;
    }
}

TEST_P(DrawingTest, APhysicsSpriteDrawsAtItsBody) {
    picture("red.png", 10, 10, kRed);
    b2World world(b2Vec2(0, 0));
    b2BodyDef def;
    // One metre of the physics world is 32 design units.
    def.position.Set(2, 1);  // 64, 32 in design units
    b2Body* body = world.CreateBody(&def);
    PhysicsSprite* sprite = PhysicsSprite::create("red.png");
    sprite->setB2Body(body);
    scene->addChild(sprite);
    draw();
    EXPECT_TRUE(colorNear(at(64.5f, 32.5f), kRed));
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kBlack));
    // The world is a local and goes away before the scene does, so the sprite must let go of its
    // body while that body still exists.
    sprite->setB2Body(nullptr);
}

TEST_P(DrawingTest, TheDirectorDrawsEveryFrameThroughItsRenderer) {
    Director& director = Director::getInstance();
    director.setRenderer(target.renderer());
    scene->addChild(ColorLayer::create(kRed));
    director.runWithScene(scene.get());
    HeadlessBackend backend(1.0f / 60, {100, 100});
    backend.runFrames(1);
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kRed));
    scene->removeAllChildren();
    backend.runFrames(1);
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kBlack));  // cleared for every frame
}

TEST_P(DrawingTest, ArmatureBonesDrawAtTheirAnimatedPose) {
    assets.write("slide.ExportJson", R"({"armatures": [{
      "name": "slider",
      "bones": [{"name": "block", "picture": "block.png"}],
      "animations": [{"name": "slide", "duration": 1,
        "tracks": [{"bone": "block", "keys": [{"time": 0, "x": 0}, {"time": 1, "x": 40}]}]}]}]})");
    picture("block.png", 10, 10, kRed);
    ArmatureDataManager::getInstance().addArmatureFileInfo("slide.ExportJson");
    // Makes the scene the running one, so that the frames run below advance the armature. The
    // director has no renderer here, which is why draw() is called by hand.
    Director::getInstance().runWithScene(scene.get());
    Armature* armature = Armature::create("slider");
    armature->setPosition(30, 50);
    scene->addChild(armature);
    draw();
    EXPECT_TRUE(colorNear(at(30.5f, 50.5f), kRed));  // the rest pose

    armature->getAnimation()->play("slide");
    HeadlessBackend backend(0.1f, {100, 100});
    // Five steps of 0.1 s bring the one second slide to x 20, so the block is centred at 30 + 20 =
    // 50. It is 10 wide, so 50.5 stays covered even if the animation is one step of 4 units early
    // or late.
    backend.runFrames(5);  // about half way
    draw();
    EXPECT_TRUE(colorNear(at(50.5f, 50.5f), kRed));
    EXPECT_TRUE(colorNear(at(30.5f, 50.5f), kBlack));
}

TEST_P(DrawingTest, GeometryFarBeyondTheFrameIsCutToItOrLeftOut) {
    // Drawn whole, either would take gigabytes of scratch pictures.
    picture("red.png", 10, 10, kRed);
    struct Case {
        const char* name;
        Vec2 position;
        float scaleX, scaleY, rotation;
        Color4B seen;
    };
    // A 10 pixel picture scaled by 20000 is 200000 units wide. Centred on 50 it covers the whole
    // frame, also when turned by 30 degrees; centred on -200050 its right edge is at -100050, far
    // to the left of it.
    const Case cases[] = {
        {"huge and flipped", {50, 50}, 20000, -20000, 0, kRed},
        {"huge, flipped and turned", {50, 50}, -20000, 20000, 30, kRed},
        {"huge, beside the frame", {-200050, 50}, 20000, 20000, 0, kBlack},
        {"far away", {1e7f, 1e7f}, 1, 1, 0, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene->removeAllChildren();
        Sprite* sprite = addSprite("red.png", c.position);
        sprite->setScale(c.scaleX, c.scaleY);
        sprite->setRotation(c.rotation);
        draw();
        // Two opposite corners and the middle, so a picture cut too short on either side shows up.
        for (Vec2 p : {Vec2{0.5f, 0.5f}, Vec2{50.5f, 50.5f}, Vec2{99.5f, 99.5f}}) {
            EXPECT_TRUE(colorNear(at(p.x, p.y), c.seen)) << p.x << ", " << p.y;
        }
    }
}

TEST_P(DrawingTest, TexturesLiveAsLongAsTheirImages) {
    Renderer& r = *target.renderer();
    auto image = std::make_shared<PicturePixels>();
    image->width = 2;
    image->height = 2;
    image->rgba = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    auto broken = std::make_shared<PicturePixels>(*image);
    // Three rows of two pixels need 24 bytes and only 16 are there. Such an image must be skipped
    // without getting a texture, which keeps the count at 1.
    broken->height = 3;  // more rows than pixels
    // The second round must reuse the texture made in the first rather than add another.
    for (int frame = 0; frame < 2; ++frame) {
        r.beginFrame();
        r.drawImage(image, {}, {}, {100, 100}, kWhite, BlendMode::Normal);
        r.drawImage(broken, {}, {}, {100, 50}, kBlue, BlendMode::Normal);
        r.endFrame();
        EXPECT_EQ(target.textureCount(), 1u);
    }
    EXPECT_TRUE(colorNear(at(50.5f, 25.5f), kRed));
    // Gives up the test's only reference. The texture count can drop to 0 only if the renderer
    // does not keep the image alive itself; the texture is let go at the next beginFrame().
    image.reset();
    r.beginFrame();
    EXPECT_EQ(target.textureCount(), 0u);
}

class LetterboxTest : public ::testing::TestWithParam<OffscreenDrawing> {};

TEST_P(LetterboxTest, TheBarsStayBlackAndTheCanvasScales) {
    CanvasSize canvas({200, 100}, {100, 100});  // bars of 50 pixels left and right
    TempAssetRoot assets;
    writeSolidPicture(assets.file("red.png"), 20, 20, kRed);
    OffscreenTarget target(GetParam());
    ASSERT_EQ(target.width(), 200);
    RefPtr<Scene> scene(Scene::create());
    Sprite* sprite = Sprite::create("red.png");
    // The sprite spans design x -10 to 10, which is frame x 40 to 60. Pixel 45 would be red if the
    // bar did not cut it off at 50.
    sprite->setPosition(0, 50);  // half of it off the canvas
    scene->addChild(sprite);
    target.drawScene(*scene);
    EXPECT_TRUE(colorNear(target.pixelAt(45, 50), kBlack));
    EXPECT_TRUE(colorNear(target.pixelAt(55, 50), kRed));

    // Replaces the director's frame size, so it has to stand before the new target, which reads
    // its size from there.
    CanvasSize doubled({200, 200}, {100, 100});
    OffscreenTarget large(GetParam());
    large.drawScene(*scene);
    EXPECT_TRUE(colorNear(large.pixelAt(10, 100), kRed));  // 20 design units: 40 pixels
    EXPECT_TRUE(colorNear(large.pixelAt(22, 100), kBlack));
    // The sprite's 20 units of height are now 80 to 120 in pixels, so row 79 is just past its
    // edge.
    EXPECT_TRUE(colorNear(large.pixelAt(10, 79), kBlack));
}

// Becomes the end of the test's name, where GoogleTest accepts only letters, digits and
// underscores.
std::string drawingName(const ::testing::TestParamInfo<OffscreenDrawing>& info) {
    return info.param == OffscreenDrawing::Pixman ? "Pixman" : "SdlSoftware";
}

INSTANTIATE_TEST_SUITE_P(BothDrawings, DrawingTest,
                         ::testing::Values(OffscreenDrawing::Pixman, OffscreenDrawing::SdlSoftware), drawingName);
INSTANTIATE_TEST_SUITE_P(BothDrawings, LetterboxTest,
                         ::testing::Values(OffscreenDrawing::Pixman, OffscreenDrawing::SdlSoftware), drawingName);

}  // namespace
}  // namespace stage
