/*
 * Checks how sequences, and the spawns and repeats nested with them, share out time and order
 * their parts at very different frame times. The parameterized tests run at each frame time in the
 * table, from a hundredth of a second to one longer than the whole action. Probes and recording
 * callbacks write to a shared log, which gives the order of events, while the probes' progress
 * lists show when each part began and ended. Two further tests cover removing the node from inside
 * its own sequence, and the last ones cover instants and stopping.
 */
#include <algorithm>
#include <cmath>

#include "ActionsFixture.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/MoveActions.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateActions.h"
#include "engine/actions/ScaleActions.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"

namespace stage {
namespace {

struct DtCase {
    const char* name;
    float dt;
    // At 0.3 s a frame the second one reaches 0.6 s, which is 0.1 s into the second half: 0.1 /
    // 0.5 = 0.2. At 0.7 s the first frame gives 0.2 / 0.5 = 0.4.
    float secondStartsAt;  // the first progress of the second half of a 0.5 + 0.5 s sequence
};

class SequenceAtDt : public ActionsTest, public ::testing::WithParamInterface<DtCase> {
protected:
    // Hides the base SetUp, so it has to call it before choosing the frame time.
    void SetUp() override {
        ActionsTest::SetUp();
        backend_.setFixedDt(GetParam().dt);
    }
    // Enough frames for `seconds` and one more.
    void runSeconds(float seconds) {
        // For 1 s at 0.3 s a frame this is ceil(3.33) + 1 = 5 frames. The spare frame covers time
        // sums that fall just short through rounding.
        runFrames(static_cast<unsigned long>(std::ceil(seconds / GetParam().dt)) + 1);
    }
    // The callback uses the fixture's log and keeps only the pointer to the text, so callers pass
    // string literals.
    CallFunc* record(const char* what) {
        return CallFunc::create([this, what] { log_.push_back(what); });
    }
};

// With 3 s frames the whole log has to be written in a single frame, still in this order and with
// no callback skipped or doubled.
TEST_P(SequenceAtDt, FinishesEachPartBeforeStartingTheNextAndCallsEachCallbackOnce) {
    Node* node = addNode();
    Probe* second = Probe::create(0.5f, "b", &log_);
    RefPtr<Probe> keep(second);
    node->runAction(Sequence::create({Probe::create(0.5f, "a", &log_), record("x"), second,
                                      record("y"), record("z")}));
    runSeconds(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a start", "a end", "a stop", "x", "b start",
                                              "b end", "b stop", "y", "z"}));
    ASSERT_FALSE(second->progress.empty());
    // Time left over when the first half ends must go to the second half in the same frame;
    // dropping it would give 0 here at every frame time.
    EXPECT_NEAR(second->progress.front(), GetParam().secondStartsAt, 1e-5f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The frame of the first update(1).
std::size_t endFrame(const Probe* probe) {
    // The index counts updates, and it equals the frame because each probe starts on the first
    // frame and gets one update per frame until it ends. Taking the first 1 matters for Repeat,
    // whose later rounds append more. If no 1 is found, the result is one past the number of
    // updates.
    const std::vector<float>& p = probe->progress;
    return std::find(p.begin(), p.end(), 1.0f) - p.begin() + 1;
}

// The long delays and the three rounds make each composite much longer than the part being timed,
// so rounding in the larger total could shift the part's end by a frame. The lone probe gives the
// frame to match.
TEST_P(SequenceAtDt, PartsEndOnTheFrameTheyWouldEndAlone) {
    for (float duration : {0.05f, 0.25f, 0.5f}) {
        Node* node = addNode();
        RefPtr<Probe> alone(Probe::create(duration, "alone", &log_));
        RefPtr<Probe> inSequence(Probe::create(duration, "sequence", &log_));
        RefPtr<Probe> inSpawn(Probe::create(duration, "spawn", &log_));
        RefPtr<Probe> inRepeat(Probe::create(duration, "repeat", &log_));
        node->runAction(alone.get());
        node->runAction(Sequence::create({inSequence.get(), DelayTime::create(3)}));
        node->runAction(Spawn::create({inSpawn.get(), DelayTime::create(3)}));
        node->runAction(Repeat::create(inRepeat.get(), 3));
        runSeconds(duration);
        EXPECT_EQ(endFrame(inSequence.get()), endFrame(alone.get())) << duration;
        EXPECT_EQ(endFrame(inSpawn.get()), endFrame(alone.get())) << duration;
        EXPECT_EQ(endFrame(inRepeat.get()), endFrame(alone.get())) << duration;
        // The composites may still be running, so this node leaves before the next duration starts
        // on a new one.
        node->removeFromParent();
    }
}

// Parts that a long frame jumps over must still be applied in full: scale reaches 2 and rotation
// 10 + 45 = 55, although only the final MoveTo decides the position.
TEST_P(SequenceAtDt, EndsInTheExactStateOfItsLastAction) {
    Node* node = addNode(NodeState().at(5, 5).turned(10));
    node->runAction(Sequence::create({MoveBy::create(0.3f, {1, 0}), ScaleTo::create(0.3f, 2),
                                      RotateBy::create(0.1f, 45),
                                      MoveTo::create(0.3f, {0.3f, 0.7f})}));
    runSeconds(1);
    EXPECT_EQ(NodeState::of(node),
              NodeState().at(0.3f, 0.7f).scaled(2, 2).turned(55));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The nested durations add up to 0.1 + 0.2 + 0 + 0.1 + 2 * 0.05 = 0.5 s. In the log c follows b
// directly because a spawn starts its parts together, and the repeated callback, which takes no
// time, still runs twice.
TEST_P(SequenceAtDt, RunsCallbacksInNestedActionsOnceEach) {
    Node* node = addNode();
    node->runAction(Sequence::create(
        {Sequence::create({record("a"), DelayTime::create(0.1f)}),
         Spawn::create({record("b"), DelayTime::create(0.2f), record("c")}),
         Repeat::create(record("d"), 2), Sequence::create({DelayTime::create(0.1f), record("e")}),
         Repeat::create(Sequence::create({DelayTime::create(0.05f), record("f")}), 2)}));
    runSeconds(0.5f);
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b", "c", "d", "d", "e", "f", "f"}));
}

// The removal ends the separate rotation but not the rest of the sequence, whose callback still
// runs and finds the node without a parent. Even a 3 s frame, longer than the whole 2 s turn, must
// not complete the rotation.
TEST_P(SequenceAtDt, RemoveSelfRemovesTheNodeAndEndsItsActions) {
    RefPtr<Node> node(addNode());
    int calls = 0;
    Node* calledWith = nullptr;
    bool hadParent = true;
    node->runAction(Sequence::create({MoveBy::create(0.5f, {10, 0}), RemoveSelf::create(),
                                      CallFuncN::create([&](Node* n) {
                                          ++calls;
                                          calledWith = n;
                                          hadParent = n->getParent() != nullptr;
                                      })}));
    node->runAction(RotateBy::create(2, 90));
    runSeconds(1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    // The callback falls due in the same frame as the removal.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledWith, node.get());
    EXPECT_FALSE(hadParent);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    float rotation = node->getRotation();
    EXPECT_LT(rotation, 90);
    runSeconds(2);
    EXPECT_EQ(node->getRotation(), rotation);
    // Only the test's own reference is left: neither the scene nor an ended action still holds the
    // node.
    EXPECT_EQ(node->getReferenceCount(), 1u);
}

// Reports its own destruction through a flag owned by the test. The flag has to outlive the node,
// since the destructor writes to it.
class Watched : public Node {
public:
    static Watched* create(bool* destroyed) {
        Watched* node = createAutoreleased<Watched>();
        node->destroyed_ = destroyed;
        return node;
    }
    ~Watched() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

// Here the scene held the node, so removal happens while the node's own action is running. The
// node must survive until the callback after it has run, and be gone within the frames that
// follow.
TEST_P(SequenceAtDt, RemoveSelfFreesANodeNobodyElseHolds) {
    bool destroyed = false;
    int calls = 0;
    Watched* node = Watched::create(&destroyed);
    scene_->addChild(node);
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(),
                                      CallFunc::create([&] { ++calls; })}));
    runSeconds(0.2f);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

// Fifty steps of 0.01 s must count as the full half second. Otherwise the first part would end on
// frame 51 and the second would start at 0.01 / 0.5 = 0.02 instead of 0.
INSTANTIATE_TEST_SUITE_P(Dts, SequenceAtDt,
                         ::testing::Values(DtCase{"Sixtieth", 1.0f / 60, 0},
                                           DtCase{"Tenth", 0.1f, 0},
                                           // 50 of these fall just short of 0.5 s.
                                           DtCase{"Hundredth", 0.01f, 0},
                                           DtCase{"PastTheMiddle", 0.3f, 0.2f},
                                           DtCase{"OnTheMiddle", 0.5f, 0},
                                           DtCase{"OverTheMiddle", 0.7f, 0.4f},
                                           DtCase{"OverEverything", 3, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither sequence takes any time, and the empty one must also finish and be removed rather than
// wait for a part.
TEST_F(ActionsTest, SequenceOfInstantsRunsInOneFrame) {
    Node* node = addNode();
    node->runAction(Sequence::create({CallFunc::create([&] { log_.push_back("a"); }),
                                      CallFunc::create([&] { log_.push_back("b"); })}));
    node->runAction(Sequence::create({}));
    runFrames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Stopping halfway through the probe leaves only its start in the log: the probe reports no end or
// stop, and the callback after it is not reached.
TEST_F(ActionsTest, StoppedSequenceRunsNothingMore) {
    Node* node = addNode();
    Probe* probe = Probe::create(1, "a", &log_);
    RefPtr<Probe> keep(probe);
    node->runAction(Sequence::create({probe, CallFunc::create([&] { log_.push_back("x"); })}))
        ->setTag(4);
    runFrames(30);
    node->stopActionByTag(4);
    std::size_t updates = probe->progress.size();
    runFrames(60);
    EXPECT_EQ(probe->progress.size(), updates);
    EXPECT_EQ(log_, std::vector<std::string>{"a start"});
}

}  // namespace
}  // namespace stage
