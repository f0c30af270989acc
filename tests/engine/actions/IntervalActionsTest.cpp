/*
 * Checks single interval actions frame by frame: the halfway state, the exact final state, and the
 * frame on which the node drops them. Tables of cases pair a factory with the states it should
 * produce, and parameterized tests run each factory on fresh nodes. The usual pattern is to put a
 * node in the scene, run the action, step whole frames and compare. A second group uses a probe
 * action that records the progress it is given. The rest cover what halts or disturbs an action:
 * leaving the scene, pausing, stopping, and other changes to the node's position.
 */
#include <functional>
#include <typeinfo>

#include "ActionsFixture.h"
#include "engine/actions/BezierActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"

namespace stage {
namespace {

// These helpers name one property and leave the rest at NodeState's defaults, so a comparison also
// catches an action that touches something it should not.
NodeState at(float x, float y) { return NodeState().at(x, y); }
NodeState scaled(float x, float y) { return NodeState().scaled(x, y); }
NodeState turned(float degrees) { return NodeState().turned(degrees); }
NodeState faded(unsigned char opacity) { return NodeState().faded(opacity); }

// Every action here lasts one second, 60 frames.
struct EndCase {
    const char* name;
    NodeState start;
    // A factory rather than an action, because googletest builds the table before any fixture
    // exists and both tests below need an action of their own.
    std::function<ActionInterval*()> make;
    NodeState half;  // after 30 frames, within rounding
    NodeState end;   // after 60 frames, exactly
};

class EndsExactly : public ActionsTest, public ::testing::WithParamInterface<EndCase> {};

// The action must still be running after frame 59 and gone after frame 60, so one that ends a
// frame early or late fails even if its final state is right.
TEST_P(EndsExactly, AfterItsLastFrameAndIsRemoved) {
    const EndCase& c = GetParam();
    Node* node = addNode(c.start);
    node->runAction(c.make());
    runFrames(30);
    expectNear(NodeState::of(node), c.half, 1e-3f);
    runFrames(29);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    runFrames(1);
    // Interpolating with a progress of 1 can miss a target such as 0.7 by a rounding error, so
    // this comparison has no tolerance.
    EXPECT_EQ(NodeState::of(node), c.end);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The copy is taken at frame 30 but has to begin from zero progress. At frame 60 the first node is
// finished while the second is only halfway, and the second finishes at frame 90.
TEST_P(EndsExactly, CloneOfARunningActionStartsAfresh) {
    const EndCase& c = GetParam();
    Node* first = addNode(c.start);
    Node* second = addNode(c.start);
    ActionInterval* action = c.make();
    first->runAction(action);
    runFrames(30);
    ActionInterval* copy = action->clone();
    // Catches a subclass that inherits clone() and so hands back an object of its base class.
    EXPECT_EQ(typeid(*copy), typeid(*action));
    second->runAction(copy);
    runFrames(30);
    EXPECT_EQ(NodeState::of(first), c.end);
    expectNear(NodeState::of(second), c.half, 1e-3f);
    runFrames(30);
    EXPECT_EQ(NodeState::of(second), c.end);
}

// ScaleBy takes 1.5 by 2 to 3, so its half is 2.25. RotateBy takes 30 by 450 to 480, so its half
// is 255 and the full turn is kept. Opacity is a whole number, so FadeIn's 127.5 is expected as
// 128. BezierTo's x is (0 + 0 + 300 + 100.3) / 8 = 50.0375. BezierBy's points are offsets from the
// start, so its x is 5 + (0 + 60 + 20) / 8 = 15.
INSTANTIATE_TEST_SUITE_P(
    Actions, EndsExactly,
    ::testing::Values(
        EndCase{"MoveTo", at(0.1f, 0.2f), [] { return MoveTo::create(1, {0.3f, 0.7f}); },
                at(0.2f, 0.45f), at(0.3f, 0.7f)},
        EndCase{"MoveBy", at(1, 2), [] { return MoveBy::create(1, {10, -5}); }, at(6, -0.5f),
                at(11, -3)},
        EndCase{"ScaleTo", scaled(1.7f, 1.7f), [] { return ScaleTo::create(1, 0.3f, 2.5f); },
                scaled(1, 2.1f), scaled(0.3f, 2.5f)},
        EndCase{"ScaleToUniform", scaled(1, 2), [] { return ScaleTo::create(1, 3); },
                scaled(2, 2.5f), scaled(3, 3)},
        EndCase{"ScaleBy", scaled(1.5f, 2), [] { return ScaleBy::create(1, 2, 0.5f); },
                scaled(2.25f, 1.5f), scaled(3, 1)},
        // The short way from 350 to 10 passes 0, from 170 to -170 passes 180,
        // from 0 to 270 goes back a quarter.
        EndCase{"RotateToAcrossZero", turned(350), [] { return RotateTo::create(1, 10); },
                turned(0), turned(10)},
        EndCase{"RotateToAcrossHalfTurn", turned(170), [] { return RotateTo::create(1, -170); },
                turned(-180), turned(-170)},
        EndCase{"RotateToBackwards", turned(0), [] { return RotateTo::create(1, 270); },
                turned(315), turned(270)},
        EndCase{"RotateBy", turned(30), [] { return RotateBy::create(1, 450); }, turned(255),
                turned(480)},
        EndCase{"FadeTo", faded(255), [] { return FadeTo::create(1, 101); }, faded(178),
                faded(101)},
        EndCase{"FadeIn", faded(0), [] { return FadeIn::create(1); }, faded(128), faded(255)},
        EndCase{"FadeOut", faded(200), [] { return FadeOut::create(1); }, faded(100), faded(0)},
        // Half way along a cubic Bezier: (p0 + 3 p1 + 3 p2 + p3) / 8.
        EndCase{"BezierTo", at(0, 0),
                [] { return BezierTo::create(1, {{0, 100}, {100, 100}, {100.3f, 0.7f}}); },
                at(50.0375f, 75.0875f), at(100.3f, 0.7f)},
        EndCase{"BezierBy", at(5, 5),
                [] { return BezierBy::create(1, {{0, 40}, {20, 40}, {20, 0}}); }, at(15, 35),
                at(25, 5)},
        EndCase{"DelayTime", at(3, 4), [] { return DelayTime::create(1); }, at(3, 4), at(3, 4)}),
    [](const auto& info) { return std::string(info.param.name); });

struct ProgressCase {
    const char* name;
    float duration;
    // Seconds per frame, fed to the backend in this order.
    std::vector<float> dts;
    std::vector<float> progress;
};

class CustomInterval : public ActionsTest, public ::testing::WithParamInterface<ProgressCase> {};

// The recorded list must match in length as well as in value, so a missing, doubled or late update
// fails.
TEST_P(CustomInterval, ReceivesProgressUpToExactlyOne) {
    const ProgressCase& c = GetParam();
    Node* node = addNode();
    Probe* probe = Probe::create(c.duration, "p", &log_);
    node->runAction(probe);
    // The list is read after the action has ended and left the node, so the test holds a reference
    // of its own.
    RefPtr<Probe> keep(probe);
    backend_.setScriptedDts(c.dts);
    // The extra frame would lengthen the list if the action were still updated after its end.
    runFrames(c.dts.size() + 1);
    ASSERT_EQ(probe->progress.size(), c.progress.size());
    for (std::size_t i = 0; i < c.progress.size(); ++i) {
        EXPECT_NEAR(probe->progress[i], c.progress[i], 1e-6f) << "update " << i;
    }
    EXPECT_EQ(probe->progress.back(), 1.0f);
    EXPECT_EQ(log_, (std::vector<std::string>{"p start", "p end", "p stop"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Four steps of 0.3 s add up to 1.2 s and a single one of 5 s runs far past the end; both must be
// cut to 1. A duration of 0 leaves no fraction to compute, so one update of 1 is expected.
INSTANTIATE_TEST_SUITE_P(
    Dts, CustomInterval,
    ::testing::Values(ProgressCase{"EvenSteps", 1, {0.25f, 0.25f, 0.25f, 0.25f}, {0.25f, 0.5f, 0.75f, 1}},
                      ProgressCase{"LastStepOvershoots", 1, {0.3f, 0.3f, 0.3f, 0.3f}, {0.3f, 0.6f, 0.9f, 1}},
                      ProgressCase{"OneLongFrame", 1, {5}, {1}},
                      ProgressCase{"NoDuration", 0, {0.1f}, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

// Sixty float steps of 1/60 need not add up to exactly 1, yet the sixtieth update must deliver 1
// and the 61st frame none. The first update is already 1/60, so the first frame counts towards the
// duration.
TEST_F(ActionsTest, CustomIntervalAtSixtyFramesASecondRisesSteadilyToOne) {
    Node* node = addNode();
    Probe* probe = Probe::create(1, "p", &log_);
    RefPtr<Probe> keep(probe);
    node->runAction(probe);
    runFrames(61);
    ASSERT_EQ(probe->progress.size(), 60u);
    EXPECT_NEAR(probe->progress.front(), 1.0f / 60, 1e-6f);
    for (std::size_t i = 1; i < probe->progress.size(); ++i) {
        EXPECT_GT(probe->progress[i], probe->progress[i - 1]);
    }
    EXPECT_EQ(probe->progress.back(), 1.0f);
}

// The 120 idle frames are twice the duration. If they counted, the node would have moved before it
// was added, or would jump on its first frame in the scene.
TEST_F(ActionsTest, ActionsWaitWhileTheNodeIsOffTheScene) {
    RefPtr<Node> node(Node::create());
    node->runAction(MoveBy::create(1, {10, 0}));
    runFrames(120);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    scene_->addChild(node.get());
    runFrames(60);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct AwayCase {
    const char* name;
    std::function<void(Node* node, Node* scene)> leave;
    std::function<void(Node* node, Node* scene)> comeBack;
};

class AwayFromTheScene : public ActionsTest, public ::testing::WithParamInterface<AwayCase> {};

// Thirty frames run before the break and thirty after it; the 120 between must not count. Checking
// at 29 frames shows that the clock did not creep on meanwhile.
TEST_P(AwayFromTheScene, StopsTheClockUntilTheNodeIsBack) {
    const AwayCase& c = GetParam();
    // Removal takes the node out of its parent's hands, so this reference keeps it alive until it
    // is added again.
    RefPtr<Node> node(addNode());
    node->runAction(MoveBy::create(1, {10, 0}));
    runFrames(30);
    c.leave(node.get(), scene_);
    Vec2 half = node->getPosition();
    runFrames(120);
    EXPECT_EQ(node->getPosition(), half);
    c.comeBack(node.get(), scene_);
    runFrames(29);
    EXPECT_LT(node->getPositionX(), 10);
    runFrames(1);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
}

// Passing false to removeFromParent keeps the actions on the node, which is what lets the move
// carry on after addChild.
INSTANTIATE_TEST_SUITE_P(
    Ways, AwayFromTheScene,
    ::testing::Values(AwayCase{"Paused", [](Node* n, Node*) { n->pause(); },
                               [](Node* n, Node*) { n->resume(); }},
                      AwayCase{"RemovedWithoutCleanup",
                               [](Node* n, Node*) { n->removeFromParent(false); },
                               [](Node* n, Node* scene) { scene->addChild(n); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct StopCase {
    const char* name;
    std::function<void(Node* node, Action* move)> stop;
};

class StoppingOneAction : public ActionsTest, public ::testing::WithParamInterface<StopCase> {};

// The tags tell the two actions apart: 1 is the move to be stopped, 2 the rotation that must go on
// to exactly 90. A final count of 0 then means that the rotation ended by itself.
TEST_P(StoppingOneAction, FreezesItAndLeavesTheOthersRunning) {
    Node* node = addNode();
    Action* move = node->runAction(MoveBy::create(1, {10, 0}));
    move->setTag(1);
    node->runAction(RotateBy::create(1, 90))->setTag(2);
    runFrames(30);
    GetParam().stop(node, move);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    ASSERT_NE(node->getActionByTag(2), nullptr);
    Vec2 frozen = node->getPosition();
    runFrames(30);
    EXPECT_EQ(node->getPosition(), frozen);
    EXPECT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, StoppingOneAction,
    ::testing::Values(StopCase{"ByTag", [](Node* n, Action*) { n->stopActionByTag(1); }},
                      StopCase{"ByPointer", [](Node* n, Action* a) { n->stopAction(a); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ActionsTest, StoppingAllActionsFreezesEveryOne) {
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {10, 0}));
    node->runAction(FadeOut::create(1));
    runFrames(30);
    node->stopAllActions();
    NodeState frozen = NodeState::of(node);
    runFrames(60);
    EXPECT_EQ(NodeState::of(node), frozen);
}

// The expected end is the sum of the parts: x is 1 + 10, and y is 1 + 4 + 100 = 105.
TEST_F(ActionsTest, MoveByAddsUpWithOtherMoves) {
    Node* node = addNode(at(1, 1));
    node->runAction(MoveBy::create(1, {10, 0}));
    node->runAction(MoveBy::create(0.5f, {0, 4}));
    runFrames(30);
    // This shift comes while the longer move is halfway. A MoveBy that set start plus offset each
    // frame would wipe it out.
    node->setPosition(node->getPosition() + Vec2(0, 100));
    runFrames(30);
    expectNear(NodeState::of(node), at(11, 105), 1e-4f);
}

// Unlike MoveBy, an absolute move overrides the jump to -50 made halfway, and still lands on the
// target without a tolerance.
TEST_F(ActionsTest, MoveToIgnoresOtherMovesAndEndsOnItsTarget) {
    Node* node = addNode();
    node->runAction(MoveTo::create(1, {10, 10}));
    runFrames(30);
    node->setPosition(-50, 0);
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(10, 10));
}

}  // namespace
}  // namespace stage
