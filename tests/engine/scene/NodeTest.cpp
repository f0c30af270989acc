/*
 * Builds small node trees and checks what the tree promises: child order, ownership, coordinate
 * conversion, cascading colour and opacity, lifecycle hooks and timers. Nodes are created
 * autoreleased, so a test that needs one beyond a drain either retains it or gives it to a parent
 * that is kept. Tests about the running scene start it through the director, and the timer tests
 * then run headless frames, which advance the timers and also drain the pool. The director is
 * purged after each test, so no running scene carries over.
 */
#include "engine/scene/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace stage {
namespace {

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance().purge(); }
    // Each frame lasts 0.1 s, whatever time the test really takes.
    HeadlessBackend backend{0.1f};
};

// Takes the children as the node returns them, without sorting, so the result shows the order the
// node itself keeps.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (const Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

TEST_F(NodeTest, ChildrenAreOrderedByZAndStableForEqualZ) {
    Node* parent = Node::create();
    parent->addChild(Node::create(), 1, 10);
    parent->addChild(Node::create(), 0, 11);
    parent->addChild(Node::create(), 1, 12);
    parent->addChild(Node::create(), -1, 13);
    parent->addChild(Node::create(), 0, 14);
    // By z: 13 at -1, then 11 and 14 at 0, then 10 and 12 at 1. Children with equal z stay in the
    // order they were added.
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 11, 14, 10, 12}));

    parent->reorderChild(parent->getChildByTag(10), 1);  // moves behind its equals
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 11, 14, 12, 10}));
    parent->removeChildByTag(11);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{13, 14, 12, 10}));
    EXPECT_EQ(parent->getChildByTag(99), nullptr);
}

TEST_F(NodeTest, ParentRetainsChildrenAndReleasesThemWhenRemoved) {
    Node* p = Node::create();
    Node* c = Node::create();
    // This reference keeps the parent alive through the drain; without it, the drain would free
    // the parent and its child.
    p->retain();
    p->addChild(c);
    AutoreleasePool::current().drain();
    // Creation and addChild make two references. The drain takes back the first, so the one left
    // is the parent's.
    EXPECT_EQ(c->getReferenceCount(), 1u);
    EXPECT_EQ(c->getParent(), p);
    // Removing the child drops the parent's reference, so the test needs its own to look at the
    // child afterwards.
    c->retain();
    p->removeChild(c);
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(c->getReferenceCount(), 1u);
    c->release();
    p->release();
}

// A child that, as it goes, takes a node it shares out of its parent (as a
// layer hides a shared mask it showed beside itself).
class SiblingRemover : public Node {
public:
    // Not retained: whoever sets it must keep that node alive until this one is gone.
    Node* sibling = nullptr;
    ~SiblingRemover() override {
        if (sibling) sibling->removeFromParent();
    }
};

TEST_F(NodeTest, ADestroyedParentsChildrenCannotReachBackIntoIt) {
    Node* parent = Node::create();
    Node* shared = Node::create();
    shared->retain();  // held by its owner elsewhere, as the shared masks are
    auto* remover = createAutoreleased<SiblingRemover>();
    remover->sibling = shared;
    // The remover is added ahead of the shared node, so its destructor can run while the parent is
    // still letting go of its children.
    parent->addChild(remover);
    parent->addChild(shared);
    parent->addChild(Node::create());
    parent->retain();
    AutoreleasePool::current().drain();
    // Drops the last reference to the parent. The shared node may lose the parent's reference only
    // once, either through the remover or through the parent itself; the count of 1 below shows
    // that it was not released twice.
    parent->release();
    EXPECT_EQ(shared->getParent(), nullptr);
    EXPECT_EQ(shared->getReferenceCount(), 1u);
    shared->release();
}

// The second addChild is refused and has no effect: the child stays with its first parent and the
// other one remains empty.
TEST_F(NodeTest, AChildCannotHaveTwoParents) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* child = Node::create();
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

// Rotated coordinates are not exact in floating point, hence the small tolerance.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST_F(NodeTest, SpaceConversionsFollowPositionAnchorScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    Node* child = Node::create();
    child->setContentSize({20, 10});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);

    // The anchor point lands on the position.
    expectNear(child->convertToWorldSpace({10, 5}), {110, 60});
    expectNear(child->convertToWorldSpaceAR({0, 0}), {110, 60});

    child->setRotation(90);  // clockwise: +x of the node points down
    // One unit along the node's x axis now lowers world y from 60 to 59, and at scale 2 from 60 to
    // 58. The inverse conversion must lead back to (1, 0).
    expectNear(child->convertToWorldSpaceAR({1, 0}), {110, 59});
    child->setScale(2);
    expectNear(child->convertToWorldSpaceAR({1, 0}), {110, 58});
    expectNear(child->convertToNodeSpaceAR({110, 58}), {1, 0});
    expectNear(child->convertToNodeSpace(child->convertToWorldSpace({3, 4})), {3, 4});

    Rect box = child->getBoundingBox();  // 20x10 turned a quarter and doubled
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
}

TEST_F(NodeTest, LayersArePlacedByTheirOrigin) {
    Layer* layer = Layer::create();
    layer->setPosition(5, 7);
    // The layer is as large as the window, so an anchor in its middle would move this corner far
    // away from (5, 7).
    expectNear(layer->convertToWorldSpace({0, 0}), {5, 7});
    EXPECT_EQ(layer->getContentSize(), Director::getInstance().getWinSize());
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);

    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // The displayed value is the product of both: 128 * 128 / 255 is about 64. The child's own
    // opacity stays 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);

    // A child added after the parent was changed must take over the cascaded value at once.
    Node* late = Node::create();
    parent->addChild(late);
    EXPECT_EQ(late->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor({255, 0, 128});
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(child->getColor(), (Color3B{255, 255, 255}));
}

// Writes every hook call to a shared log.
struct HookNode : Node {
    // Not owned. The node writes to it when it leaves the scene as well, so the log must outlive
    // the node's time there.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // The log is set only after creation, so no hook may run before this returns.
    static HookNode* create(std::vector<std::string>* log, std::string name) {
        HookNode* node = createAutoreleased<HookNode>();
        node->log = log;
        node->name = std::move(name);
        return node;
    }
    // Each hook writes its line before calling the Node version, so a parent's entry comes ahead
    // of any its children make in that call.
    void onEnter() override { log->push_back(name + ".enter"); Node::onEnter(); }
    void onEnterTransitionDidFinish() override {
        log->push_back(name + ".finish");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log->push_back(name + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override { log->push_back(name + ".exit"); Node::onExit(); }
};

TEST_F(NodeTest, HooksGoDownTheTreeInZOrder) {
    std::vector<std::string> log;
    Scene* scene = Scene::create();
    HookNode* a = HookNode::create(&log, "a");
    a->addChild(HookNode::create(&log, "a1"), 0);
    scene->addChild(a, 1);
    scene->addChild(HookNode::create(&log, "b"), 0);

    Director::getInstance().runWithScene(scene);
    // b comes first because of its lower z, although a was added earlier. The whole tree enters
    // before the first finish hook runs.
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter", "a.enter", "a1.enter", "b.finish",
                                             "a.finish", "a1.finish"}));
    log.clear();
    // The scene is already running, so the new child gets both hooks straight away, without a
    // frame in between.
    scene->addChild(HookNode::create(&log, "c"));
    EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "c.finish"}));
    log.clear();
    scene->removeChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"a.exitStart", "a1.exitStart", "a.exit", "a1.exit"}));
    Director::getInstance().purge();  // before the log goes away
}

struct Ticker : Node {
    int ticks = 0;
    void tick(float) { ++ticks; }
    static Ticker* create() { return createAutoreleased<Ticker>(); }
};

TEST_F(NodeTest, TimersRunOnlyWhileTheNodeIsInTheRunningSceneAndNotPaused) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Ticker* ticker = Ticker::create();
    // The ticker is outside the scene at first and again later. Frames drain the pool, so without
    // this reference it would be freed while the test still uses it.
    ticker->retain();
    ticker->schedule(&Ticker::tick);
    backend.runFrames(2);
    EXPECT_EQ(ticker->ticks, 0);  // not in the scene yet

    scene->addChild(ticker);
    backend.runFrames(2);
    EXPECT_EQ(ticker->ticks, 2);

    ticker->pause();
    backend.runFrames(2);
    EXPECT_EQ(ticker->ticks, 2);
    ticker->resume();
    backend.runFrames(1);
    EXPECT_EQ(ticker->ticks, 3);

    // Without cleanup the timer survives but stands still, and adding the node again lets it go
    // on.
    scene->removeChild(ticker, false);  // kept scheduled, but off-scene
    backend.runFrames(2);
    EXPECT_EQ(ticker->ticks, 3);
    scene->addChild(ticker);
    backend.runFrames(1);
    EXPECT_EQ(ticker->ticks, 4);

    // Coming back to the scene does not restore a timer that cleanup removed, so the count stays
    // at 4.
    scene->removeChild(ticker);  // with cleanup: unscheduled for good
    scene->addChild(ticker);
    backend.runFrames(1);
    EXPECT_EQ(ticker->ticks, 4);
    ticker->release();
}

TEST_F(NodeTest, DestroyedNodeLeavesNoTimerBehind) {
    Scene* scene = Scene::create();
    Director::getInstance().runWithScene(scene);
    Ticker* ticker = Ticker::create();
    scene->addChild(ticker);
    ticker->schedule(&Ticker::tick, 0.1f);
    ticker->scheduleUpdate();
    // Without cleanup both the timer and the update are still registered when the node dies, so
    // its destruction has to remove them. Only the pool holds the ticker now.
    scene->removeChild(ticker, false);
    backend.runFrames(3);  // the drain destroyed it; frames must not reach it
    SUCCEED();
}

}  // namespace
}  // namespace stage
