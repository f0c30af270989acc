/*
 * Checks that reversing an action gives one that undoes it, and that cloning gives an independent
 * equal. The reverse test samples a forward run every ten frames, then plays the reverse on a
 * second node and compares the samples in the opposite order. Separate tests pin down composites,
 * instants and easing, and list the actions whose reverse is null. The clone test runs an action
 * and its copy at the same time on two nodes and expects them to agree at each sample.
 */
#include <functional>
#include <typeinfo>

#include "ActionsFixture.h"
#include "engine/actions/BezierActions.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FadeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace stage {
namespace {

// Every forward action here lasts one second, 60 frames.
struct ReverseCase {
    const char* name;
    NodeState start;
    // Returns a new action per call, made inside the running test rather than when the table is
    // built.
    std::function<FiniteTimeAction*()> make;
};

class Reversing : public ActionsTest, public ::testing::WithParamInterface<ReverseCase> {};

// The list of samples holds the start at index 0 and then frames 10 to 60, seven states in all.
// The reverse begins from the last one, and after i * 10 frames it must match index 6 - i: after
// 10 frames, for example, the state the forward run had at frame 50.
TEST_P(Reversing, RetracesThePathBackToTheStart) {
    const ReverseCase& c = GetParam();
    Node* forthNode = addNode(c.start);
    FiniteTimeAction* forth = c.make();
    // Kept past the frames that drain the pool.
    RefPtr<FiniteTimeAction> back(forth->reverse());
    ASSERT_NE(back.get(), nullptr);
    // A composite adds up its duration from its parts, so a part lost in reversing would show here
    // first.
    EXPECT_EQ(back->getDuration(), forth->getDuration());
    forthNode->runAction(forth);
    std::vector<NodeState> forthStates{c.start};
    for (int i = 0; i < 6; ++i) {
        runFrames(10);
        forthStates.push_back(NodeState::of(forthNode));
    }
    // A second node, placed in the state the first one really reached, keeps the two runs apart.
    Node* backNode = addNode(forthStates.back());
    backNode->runAction(back.get());
    for (int i = 1; i <= 6; ++i) {
        runFrames(10);
        SCOPED_TRACE(testing::Message() << "frame " << i * 10);
        expectNear(NodeState::of(backNode), forthStates[6 - i], 1e-3f);
    }
}

// In the Spawn case the turn takes only the first half second. To retrace it, the reverse has to
// hold at 90 degrees for its first 30 frames and turn back in the last 30; starting both parts at
// once would fail. Repeat makes up its second from four rounds of 0.25 s.
INSTANTIATE_TEST_SUITE_P(
    Actions, Reversing,
    ::testing::Values(
        ReverseCase{"MoveBy", NodeState().at(5, 5), [] { return MoveBy::create(1, {3, 4}); }},
        ReverseCase{"RotateBy", NodeState().turned(30), [] { return RotateBy::create(1, -200); }},
        ReverseCase{"ScaleBy", NodeState().scaled(1, 2), [] { return ScaleBy::create(1, 3, 0.5f); }},
        ReverseCase{"BezierBy", NodeState().at(5, 5),
                    [] { return BezierBy::create(1, {{0, 40}, {30, 60}, {20, -10}}); }},
        ReverseCase{"FadeIn", NodeState().faded(0), [] { return FadeIn::create(1); }},
        ReverseCase{"FadeOut", NodeState(), [] { return FadeOut::create(1); }},
        ReverseCase{"DelayTime", NodeState().at(1, 2), [] { return DelayTime::create(1); }},
        ReverseCase{"Sequence", NodeState(),
                    [] {
                        // The parts last 0.5 + 0.25 + 0.25 s. In reverse the turn is undone in the
                        // first 15 frames, the vertical move in the next 15 and the horizontal one
                        // in the last 30.
                        return Sequence::create({MoveBy::create(0.5f, {10, 0}),
                                                 MoveBy::create(0.25f, {0, 20}),
                                                 RotateBy::create(0.25f, 45)});
                    }},
        ReverseCase{"Spawn", NodeState(),
                    [] { return Spawn::create({MoveBy::create(1, {10, 0}), RotateBy::create(0.5f, 90)}); }},
        ReverseCase{"Repeat", NodeState(), [] { return Repeat::create(MoveBy::create(0.25f, {2, 1}), 4); }},
        // Its curve is symmetric, so its reverse retraces it.
        ReverseCase{"EaseInOut", NodeState(),
                    [] { return EaseInOut::create(MoveBy::create(1, {30, 0}), 2.5f); }}),
    [](const auto& info) { return std::string(info.param.name); });

// The forward half and its reverse are parts of one outer sequence, two seconds each. The way back
// must cancel the way out without any rounding left over.
TEST_F(ActionsTest, ReverseOfASequenceEndsExactlyWhereItStarted) {
    Node* node = addNode();
    Sequence* forth = Sequence::create({MoveBy::create(1, {10, 0}), MoveBy::create(1, {0, 20})});
    node->runAction(Sequence::create({forth, forth->reverse()}));
    runFrames(120);
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    runFrames(120);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
}

// The order of the parts is turned round as well: first the 30 frames of delay, with the node
// still at 10, then 60 frames back to 0. Show comes last and acts as its opposite, so the node
// ends hidden.
TEST_F(ActionsTest, ReverseOfASequenceReversesItsInstants) {
    Node* node = addNode(NodeState().at(10, 0));
    Sequence* forth =
        Sequence::create({Show::create(), MoveBy::create(1, {10, 0}), DelayTime::create(0.5f)});
    node->runAction(forth->reverse());
    runFrames(30);
    expectNear(NodeState::of(node), NodeState().at(10, 0), 1e-4f);
    runFrames(60);
    EXPECT_EQ(NodeState::of(node), NodeState().hidden());
}

TEST_F(ActionsTest, ReverseOfEaseInIsEaseOutOfTheReverseAndTheOtherWayRound) {
    Node* node = addNode(NodeState().at(100, 0));
    ActionEase* back = EaseIn::create(MoveBy::create(1, {100, 0}), 2)->reverse();
    ASSERT_NE(dynamic_cast<EaseOut*>(back), nullptr);
    EXPECT_EQ(back->getRate(), 2);
    node->runAction(back);
    runFrames(30);
    EXPECT_NEAR(node->getPositionX(), 100 - 70.711f, 1e-2f);
    runFrames(30);
    EXPECT_EQ(node->getPosition(), Vec2(0, 0));
    EXPECT_NE(dynamic_cast<EaseIn*>(EaseOut::create(DelayTime::create(1), 2)->reverse()), nullptr);
}

// An absolute action does not know where it will start from, and a callback has no opposite. One
// such part is enough to leave a whole composite without a reverse, even beside a MoveBy that has
// one.
TEST_F(ActionsTest, ActionsThatCannotBeUndoneHaveNoReverse) {
    std::vector<Action*> actions{
        MoveTo::create(1, {1, 0}),
        ScaleTo::create(1, 2),
        RotateTo::create(1, 90),
        FadeTo::create(1, 10),
        BezierTo::create(1, {}),
        CallFunc::create([] {}),
        CallFuncN::create([](Node*) {}),
        RemoveSelf::create(),
        Sequence::create({MoveBy::create(1, {1, 0}), CallFunc::create([] {})}),
        Spawn::create({MoveBy::create(1, {1, 0}), MoveTo::create(1, {})}),
        Repeat::create(MoveTo::create(1, {}), 2),
        RepeatForever::create(MoveTo::create(1, {})),
        EaseIn::create(MoveTo::create(1, {}), 2),
    };
    // No frame has run, so the pool has not been drained and these bare pointers are still valid.
    for (Action* action : actions) EXPECT_EQ(action->reverse(), nullptr) << typeid(*action).name();
}

struct CloneCase {
    const char* name;
    std::function<Action*()> make;
};

class Cloning : public ActionsTest, public ::testing::WithParamInterface<CloneCase> {};

// Equality between the nodes is exact, since both take the same steps from the same state. The run
// of 80 frames goes past the one second that the longest finite case takes.
TEST_P(Cloning, CopiesTheWholeConfigurationOfAComposite) {
    Node* first = addNode();
    Node* second = addNode();
    Action* action = GetParam().make();
    Action* copy = action->clone();
    EXPECT_EQ(typeid(*copy), typeid(*action));
    // Run side by side: parts shared between the two would be started twice.
    first->runAction(action);
    second->runAction(copy);
    for (int i = 1; i <= 8; ++i) {
        runFrames(10);
        EXPECT_EQ(NodeState::of(second), NodeState::of(first)) << "frame " << i * 10;
    }
    // Without this, an action that did nothing on either node would pass.
    EXPECT_NE(NodeState::of(first), NodeState());
}

// RepeatForever is still going at frame 80: 40 degrees per 18 frames makes about 178, well away
// from a full turn that would look like the start.
INSTANTIATE_TEST_SUITE_P(
    Composites, Cloning,
    ::testing::Values(
        CloneCase{"Sequence",
                  [] {
                      // The callback turns the node it is handed rather than a captured one, so
                      // the copy's call acts on the second node.
                      return Sequence::create(
                          {MoveBy::create(0.4f, {5, 0}),
                           CallFuncN::create([](Node* n) { n->setRotation(n->getRotation() + 5); }),
                           ScaleTo::create(0.4f, 2)});
                  }},
        CloneCase{"Spawn", [] { return Spawn::create({MoveBy::create(1, {5, 0}), RotateBy::create(0.5f, 30)}); }},
        CloneCase{"Repeat", [] { return Repeat::create(ScaleBy::create(0.25f, 1.5f), 3); }},
        CloneCase{"RepeatForever", [] { return RepeatForever::create(RotateBy::create(0.3f, 40)); }},
        CloneCase{"EaseIn", [] { return EaseIn::create(MoveBy::create(1, {0, 9}), 3); }},
        CloneCase{"EaseOut", [] { return EaseOut::create(MoveBy::create(1, {0, 9}), 3); }},
        CloneCase{"EaseInOut", [] { return EaseInOut::create(MoveBy::create(1, {0, 9}), 3); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stage
