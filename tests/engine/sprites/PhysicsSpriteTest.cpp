/*
 * Checks that a PhysicsSprite bound to a Box2D body takes its position and rotation from that body
 * and writes changes back to it. Pixels are metres times the PTM ratio, and clockwise degrees
 * stand against counter-clockwise radians, so the sign of an angle flips. The fixture binds a
 * sprite to a body at (2, 3) metres, and the cases then move it from the body's side, through the
 * setters, through actions and after unbinding.
 */
#include "engine/sprites/PhysicsSprite.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::TempAssetRoot;

constexpr float kPi = 3.14159265358979f;

class PhysicsSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        b2BodyDef def;
        // Forces and gravity do not move a kinematic body, and no case steps the world, so a
        // change of place comes from SetTransform or from the sprite.
        def.type = b2_kinematicBody;
        def.position.Set(2, 3);
        def.angle = 0.5f;
        body = world.CreateBody(&def);
        // The picture has to exist before the sprite is created, since the content size comes from
        // it.
        assets.writePng("GameImages/bullets/bullet_01.png", 37, 37);
        sprite = PhysicsSprite::create("GameImages/bullets/bullet_01.png");
        sprite->setB2Body(body);
    }
    // TearDown runs before the fixture's members are destroyed, so the Director lets go of its
    // scene while the world and the body still exist.
    void TearDown() override { Director::getInstance().purge(); }

    TempAssetRoot assets;
    b2World world{b2Vec2(0, 0)};
    b2Body* body = nullptr;
    PhysicsSprite* sprite = nullptr;
};

TEST_F(PhysicsSpriteTest, ReadsItsPlaceFromTheBody) {
    EXPECT_EQ(sprite->getContentSize(), Size(37, 37));
    EXPECT_EQ(sprite->getPTMRatio(), 32);
    // 2 * 32 = 64 and 3 * 32 = 96; the angle of 0.5 radians becomes about -28.65 degrees.
    EXPECT_EQ(sprite->getPosition(), Vec2(64, 96));
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 64);
    EXPECT_NEAR(sprite->getRotation(), -0.5f * 180 / kPi, 1e-4);

    body->SetTransform({-1, 0.5f}, -kPi / 2);
    EXPECT_EQ(sprite->getPosition(), Vec2(-32, 16));
    EXPECT_NEAR(sprite->getRotation(), 90, 1e-4);

    // Drawn where the body is: the centre of the picture maps to the body.
    Vec2 centre = sprite->nodeToParentTransform().apply({18.5f, 18.5f});
    // 18.5 is half of 37, the anchor point, which a rotation leaves in place; the quarter turn
    // therefore does not shift it.
    EXPECT_NEAR(centre.x, -32, 1e-4);
    EXPECT_NEAR(centre.y, 16, 1e-4);
}

TEST_F(PhysicsSpriteTest, MovingOrTurningTheSpriteMovesTheBody) {
    sprite->setPosition(32, 64);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 2);
    EXPECT_FLOAT_EQ(body->GetAngle(), 0.5f);

    sprite->setRotation(90);  // clockwise
    EXPECT_NEAR(body->GetAngle(), -kPi / 2, 1e-6);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 1);

    // A new ratio changes the conversion: the same (32, 64) pixels now mean 32 / 16 = 2 and 64 /
    // 16 = 4 metres.
    sprite->setPTMRatio(16);
    sprite->setPosition(Vec2(32, 64));
    EXPECT_FLOAT_EQ(body->GetPosition().x, 2);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 4);
    // Writing a position divides by the ratio, so values that are not positive and finite are
    // refused and the earlier 16 stays.
    for (float bad : {0.0f, -3.0f, NAN, INFINITY}) {
        sprite->setPTMRatio(bad);
        EXPECT_EQ(sprite->getPTMRatio(), 16);
    }
}

TEST_F(PhysicsSpriteTest, ActionsMoveTheBody) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    scene->addChild(sprite);
    // The target is 128 / 32 = 4 and 96 / 32 = 3 metres, so only x changes on the way from (2, 3).
    sprite->runAction(MoveTo::create(1, {128, 96}));
    sprite->runAction(RotateBy::create(1, 90));
    HeadlessBackend backend(0.25f);

    backend.runFrames(2);
    EXPECT_NEAR(body->GetPosition().x, 3, 1e-5);  // half way from 2 to 4 metres
    EXPECT_NEAR(body->GetPosition().y, 3, 1e-5);
    backend.runFrames(2);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 4);
    EXPECT_FLOAT_EQ(body->GetPosition().y, 3);
    // The turn is relative: 90 degrees clockwise from 0.5 gives 0.5 - 1.5708, about -1.0708
    // radians.
    EXPECT_NEAR(body->GetAngle(), 0.5f - kPi / 2, 1e-5);
}

TEST_F(PhysicsSpriteTest, UnboundItKeepsTheBodysLastPlaceAndActsAsASprite) {
    sprite->setB2Body(nullptr);
    EXPECT_EQ(sprite->getB2Body(), nullptr);
    EXPECT_EQ(sprite->getPosition(), Vec2(64, 96));
    EXPECT_NEAR(sprite->getRotation(), -0.5f * 180 / kPi, 1e-4);

    sprite->setPosition(1, 2);
    sprite->setRotation(10);
    EXPECT_EQ(sprite->getPosition(), Vec2(1, 2));
    EXPECT_EQ(sprite->getRotation(), 10);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 2);  // the body stays put

    // Binding again hands the place back to the body.
    sprite->setB2Body(body);
    // The body wins on binding: the (1, 2) set in between is dropped and not written to the body.
    EXPECT_EQ(sprite->getPosition(), Vec2(64, 96));
}

}  // namespace
}  // namespace stage
