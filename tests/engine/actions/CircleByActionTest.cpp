#include <box2d/box2d.h>

#include <cmath>
#include <functional>
#include <ostream>

#include "EffectsFixture.h"
#include "engine/actions/CircleByAction.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/PhysicsSprite.h"

namespace stage {
namespace {

const stage::Vec2 kCentre{100, 200};
constexpr float kRadius = 50;
constexpr double kPi = 3.14159265358979323846;

// The point of the circle at `degrees`, counter-clockwise from the right.
stage::Vec2 onCircle(double degrees, stage::Vec2 centre = kCentre) {
    double radians = degrees * kPi / 180;
    return {static_cast<float>(centre.x + kRadius * std::cos(radians)),
            static_cast<float>(centre.y + kRadius * std::sin(radians))};
}

// Every sweep lasts one second: 60 frames.
struct SweepCase {
    const char* name;
    double startDegrees;
    std::function<stage::FiniteTimeAction*()> make;
    double quarterDegrees;  // where the node is after 15 frames
    double halfDegrees;     // after 30
    double endDegrees;      // after 60
};

void PrintTo(const SweepCase& c, std::ostream* out) { *out << c.name; }

CircleByAction* circle(float angle, bool turn = false) {
    return CircleByAction::create(1, kCentre, angle, turn);
}

class CircleSweep : public EffectsTest, public ::testing::WithParamInterface<SweepCase> {};

TEST_P(CircleSweep, FollowsTheCircleAndEndsOnIt) {
    const SweepCase& c = GetParam();
    stage::Node* node = addNode(onCircle(c.startDegrees));
    node->runAction(c.make());
    runFrames(15);
    expectNear(node->getPosition(), onCircle(c.quarterDegrees), 1e-3f);
    runFrames(15);
    expectNear(node->getPosition(), onCircle(c.halfDegrees), 1e-3f);
    runFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    expectNear(node->getPosition(), onCircle(c.endDegrees), 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getRotation(), 0.0f);
}

// Clockwise (positive angles) runs from the right of the centre down.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, CircleSweep,
    ::testing::Values(
        SweepCase{"Clockwise", 0, [] { return circle(360); }, -90, -180, -360},
        SweepCase{"CounterClockwise", 0, [] { return circle(-360); }, 90, 180, 360},
        SweepCase{"ClockwiseFromTheTop", 90, [] { return circle(360); }, 0, -90, -270},
        SweepCase{"QuarterTurn", 0, [] { return circle(90); }, -22.5, -45, -90},
        SweepCase{"ReverseOfClockwise", 0, [] { return circle(360)->reverse(); }, 90, 180, 360},
        SweepCase{"ReverseOfCounterClockwise", 0, [] { return circle(-360)->reverse(); }, -90,
                  -180, -360}));

using CircleByActionTest = EffectsTest;

TEST_F(CircleByActionTest, TurnsWithTheCircleWhenAsked) {
    stage::Node* turning = addNode(onCircle(0));
    stage::Node* steady = addNode(onCircle(0));
    turning->setRotation(33);
    steady->setRotation(33);
    turning->runAction(circle(360, true));
    steady->runAction(circle(360, false));
    // Rotations turn clockwise: -90 at the start on the right (the node's x
    // axis along the circle), 0 a quarter later at the bottom, and so on.
    for (float expected : {0.0f, 90.0f, 180.0f, 270.0f}) {
        runFrames(15);
        EXPECT_NEAR(turning->getRotation(), expected, 1e-3f);
        EXPECT_EQ(steady->getRotation(), 33.0f);
    }
}

// A bar lying along its circle stays along it, whichever way it circles:
// the angle between its x axis (turned clockwise by its rotation) and the
// radius to it stays a right angle.
class CircleAlong : public EffectsTest, public ::testing::WithParamInterface<float> {};

TEST_P(CircleAlong, ABarKeepsLyingAlongItsCircle) {
    stage::Node* bar = addNode(onCircle(30));
    bar->runAction(circle(GetParam(), true));
    for (int frame = 1; frame <= 60; ++frame) {
        runFrames(1);
        const stage::Vec2 radius = bar->getPosition() - kCentre;
        const double radiusDegrees = std::atan2(radius.y, radius.x) * 180 / kPi;
        const double barDegrees = -bar->getRotation();  // counter-clockwise, as the radius
        const double between = std::remainder(barDegrees - radiusDegrees, 180.0);
        ASSERT_NEAR(std::abs(between), 90, 1e-2) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Sweeps, CircleAlong, ::testing::Values(360.0f, -360.0f, 90.0f));

TEST_F(CircleByActionTest, CloneRunsAsTheOriginalDoes) {
    stage::RefPtr<CircleByAction> original = CircleByAction::create(2, {-30, 410}, -135, true);
    stage::RefPtr<CircleByAction> copy = original->clone();
    stage::Node* first = addNode({12, 345});
    stage::Node* second = addNode({12, 345});
    first->runAction(original.get());
    second->runAction(copy.get());
    for (int frame = 1; frame <= 120; ++frame) {
        runFrames(1);
        ASSERT_EQ(second->getPosition(), first->getPosition()) << "frame " << frame;
        ASSERT_EQ(second->getRotation(), first->getRotation()) << "frame " << frame;
        ASSERT_EQ(second->getNumberOfRunningActions(), first->getNumberOfRunningActions());
    }
    EXPECT_EQ(first->getNumberOfRunningActions(), 0u);
    EXPECT_NE(first->getRotation(), 0.0f);
}

TEST_F(CircleByActionTest, AnotherMoveShiftsTheCircleAlongWithIt) {
    const stage::Vec2 delta{60, -30};
    stage::Node* node = addNode(onCircle(0));
    node->runAction(circle(360));
    node->runAction(stage::MoveBy::create(1, delta));
    for (int frame = 1; frame <= 60; ++frame) {
        runFrames(1);
        stage::Vec2 centre = kCentre + delta * (frame / 60.0f);
        ASSERT_NEAR(node->getPosition().distance(centre), kRadius, 1e-3f) << "frame " << frame;
        if (frame == 15) expectNear(node->getPosition(), onCircle(-90, centre), 1e-3f);
    }
    expectNear(node->getPosition(), onCircle(0) + delta, 1e-3f);
}

TEST_F(CircleByActionTest, RepeatedRunsKeepTheShiftedCentre) {
    const stage::Vec2 push{40, -25};
    stage::Node* node = addNode(onCircle(0));
    node->runAction(stage::RepeatForever::create(circle(360)));
    runFrames(30);
    node->setPosition(node->getPosition() + push);
    for (int frame = 31; frame <= 150; ++frame) {
        runFrames(1);
        ASSERT_NEAR(node->getPosition().distance(kCentre + push), kRadius, 1e-3f)
            << "frame " << frame;
    }
    expectNear(node->getPosition(), onCircle(-180, kCentre + push), 1e-3f);
}

// A block's sprite keeps its place in a body, which the world moves too.
// The world outlives the scene, which the fixture ends in TearDown.
class CircleInWorldTest : public EffectsTest {
protected:
    b2World world_{{0, 0}};
};

TEST_F(CircleInWorldTest, CirclesABodyThatTheWorldMoves) {
    b2BodyDef definition;
    definition.type = b2_kinematicBody;
    definition.linearVelocity = {1, 0.5f};  // metres a second
    b2Body* body = world_.CreateBody(&definition);
    stage::PhysicsSprite* sprite = stage::PhysicsSprite::create();
    sprite->setB2Body(body);
    sprite->setPosition(onCircle(0));
    scene_->addChild(sprite);
    sprite->scheduleCallback([this](float dt) { world_.Step(dt, 8, 3); }, "step", 0);
    sprite->runAction(circle(360, true));

    const float ratio = sprite->getPTMRatio();
    const stage::Vec2 velocity{ratio, 0.5f * ratio};  // pixels a second
    for (int frame = 1; frame <= 60; ++frame) {
        runFrames(1);
        stage::Vec2 centre = kCentre + velocity * (frame / 60.0f);
        stage::Vec2 inBody{body->GetPosition().x * ratio, body->GetPosition().y * ratio};
        ASSERT_NEAR(inBody.distance(centre), kRadius, 1e-2f) << "frame " << frame;
        if (frame == 15) {
            expectNear(inBody, onCircle(-90, centre), 1e-2f);
            EXPECT_NEAR(body->GetAngle(), 0, 1e-4f);
        }
        if (frame == 30) {
            // Half a clockwise turn on: the body has turned clockwise too.
            EXPECT_NEAR(body->GetAngle(), -kPi / 2, 1e-4f);
        }
    }
}

}  // namespace
}  // namespace stage
