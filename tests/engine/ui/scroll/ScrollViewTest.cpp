/*
 * Drives a scroll view with made-up touches and counted frames on a headless backend, and checks
 * where its content ends up. The fixture puts one view with its container into the running scene.
 * Tests then move the content by code or by touch, run frames so that touches and scrolls take
 * effect, and read the offset back. An offset is the position of the container's lower-left corner
 * in the view, with y upwards, so content scrolled towards its right end has a negative x. A small
 * delegate and a small renderer keep lists of what they are told, for tests that compare whole
 * sequences.
 */
#include "engine/ui/scroll/ScrollView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace stage {
namespace {

// Keeps the offset the view has at the moment of each call, so a test can check both how often the
// delegate is told and in what order.
struct Offsets : ScrollViewDelegate {
    void scrollViewDidScroll(ScrollView* view) override { seen.push_back(view->getContentOffset()); }
    std::vector<Vec2> seen;
};

// Writes down clips and fills, in order.
struct RecordingRenderer : Renderer {
    // Notes the transformed origin and the untransformed width, cut to whole numbers; height and
    // color are left out of the text, so tests cannot tell fills apart by those.
    void fillRect(const AffineTransform& t, const Size& size, const Color4B&) override {
        Vec2 at = t.apply({0, 0});
        calls.push_back("fill " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)) + " " +
                        std::to_string(int(size.width)));
    }
    void drawImage(const std::shared_ptr<const PicturePixels>&, const ImageRegion&, const AffineTransform&,
                   const Size&, const Color4B&, BlendMode) override {}
    void pushClip(const Rect& r) override {
        calls.push_back("clip " + std::to_string(int(r.minX())) + "," + std::to_string(int(r.minY())) + " " +
                        std::to_string(int(r.size.width)) + "x" + std::to_string(int(r.size.height)));
    }
    void popClip() override { calls.push_back("pop"); }
    std::vector<std::string> calls;
};

// A 300 x 200 view at (20, 30) onto a 1000 x 500 container, in the running
// scene.
class ScrollViewTest : public ::testing::Test {
protected:
    // The delegate is set before any offset is, so the list starts empty and the first entry is
    // the test's own first scroll.
    ScrollViewTest() {
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        Node* container = Node::create();
        container->setContentSize({1000, 500});
        view = ScrollView::create({300, 200}, container);
        view->setPosition(20, 30);
        view->setDelegate(&offsets);
        scene->addChild(view);
    }
    // The Director is shared by all tests in the process, so its scene must go before the next one
    // starts. This body runs before the members are destroyed, so the backend and the delegate
    // still exist during the purge.
    ~ScrollViewTest() override { Director::getInstance().purge(); }

    // Touches the first point, moves through the rest and lifts at the last, with a frame after
    // each event. The path needs at least one point; exactly one makes a tap, with no move sent at
    // all.
    void drag(std::vector<Vec2> path) {
        backend.touchBegan(1, path.front());
        backend.runFrames(1);
        for (std::size_t i = 1; i < path.size(); ++i) {
            backend.touchMoved(1, path[i]);
            backend.runFrames(1);
        }
        backend.touchEnded(1, path.back());
        backend.runFrames(1);
    }

    HeadlessBackend backend;
    Scene* scene = nullptr;
    ScrollView* view = nullptr;
    Offsets offsets;
};

// The lower bound is the view's size less the scaled container's: at scale 2 that is 300 - 2000 =
// -1700 and 200 - 1000 = -800. A container 50 high leaves 200 - 50 = 150, and both bounds meet
// there, so it has a single place to rest.
TEST_F(ScrollViewTest, BoundsKeepTheViewCovered) {
    struct Case {
        Size container;
        float scale;
        Vec2 min;
        Vec2 max;
    };
    const Case cases[] = {
        {{1000, 500}, 1, {-700, -300}, {0, 0}},
        {{1000, 500}, 2, {-1700, -800}, {0, 0}},
        {{300, 200}, 1, {0, 0}, {0, 0}},
        // Smaller than the view: at the left and at the top.
        {{100, 50}, 1, {0, 150}, {0, 150}},
    };
    for (const Case& c : cases) {
        view->getContainer()->setContentSize(c.container);
        view->getContainer()->setScale(c.scale);
        EXPECT_EQ(view->minContainerOffset(), c.min);
        EXPECT_EQ(view->maxContainerOffset(), c.max);
    }
}

TEST_F(ScrollViewTest, OffsetsSetAtOnceTellTheDelegate) {
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // With the anchor in the corner, the container's position and the content offset are the same
    // numbers, which the checks below rely on.
    EXPECT_EQ(view->getContainer()->getAnchorPoint(), Vec2(0, 0));
    view->setContentOffset({-120, -40});
    EXPECT_EQ(view->getContentOffset(), Vec2(-120, -40));
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(-120, -40));
    // Bounceable views take any offset; others keep within the bounds.
    view->setContentOffset({-2000, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(-2000, 50));
    // Turning bouncing off reports nothing by itself: the list below has three entries, one for
    // each offset set. The last one is limited per axis, x from -2000 up to -700 and y from 50
    // down to 0.
    view->setBounceable(false);
    view->setContentOffset({-2000, 50});
    EXPECT_EQ(view->getContentOffset(), Vec2(-700, 0));
    EXPECT_EQ(offsets.seen, (std::vector<Vec2>{{-120, -40}, {-2000, 50}, {-700, 0}}));
}

TEST_F(ScrollViewTest, AnAnimatedOffsetMovesFrameByFrame) {
    view->setContentOffsetInDuration({-300, -60}, 0.5f);
    EXPECT_TRUE(view->isScrollAnimating());
    // Half a second is 30 frames here, so 15 frames reach the middle of an even movement: -300 / 2
    // = -150 and -60 / 2 = -30.
    backend.runFrames(15);
    EXPECT_NEAR(view->getContentOffset().x, -150, 1e-3);
    EXPECT_NEAR(view->getContentOffset().y, -30, 1e-3);
    backend.runFrames(15);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, -60));
    EXPECT_FALSE(view->isScrollAnimating());
    backend.runFrames(5);
    EXPECT_EQ(offsets.seen.size(), 30u);  // once a frame, then quiet
    for (std::size_t i = 1; i < offsets.seen.size(); ++i) EXPECT_LT(offsets.seen[i].x, offsets.seen[i - 1].x);

    // "Animated" is a short scroll; a later offset replaces a running one.
    view->setContentOffset({0, 0}, true);
    backend.runFrames(2);
    EXPECT_TRUE(view->isScrollAnimating());
    view->setContentOffset({-10, 0});
    EXPECT_FALSE(view->isScrollAnimating());
    // Long enough for the replaced scroll to show itself if it were still writing offsets towards
    // 0.
    backend.runFor(kScrollBounceTime);
    EXPECT_EQ(view->getContentOffset(), Vec2(-10, 0));

    view->setContentOffsetInDuration({-5, 0}, 0);  // no time: at once
    EXPECT_EQ(view->getContentOffset(), Vec2(-5, 0));
}

TEST_F(ScrollViewTest, TheContentFollowsTheFingerAlongTheDirection) {
    struct Case {
        ScrollViewDirection direction;
        Vec2 offset;
    };
    const Case cases[] = {
        {ScrollViewDirection::Horizontal, {-50, 0}},
        {ScrollViewDirection::Vertical, {0, 30}},
        {ScrollViewDirection::Both, {-50, 30}},
    };
    for (const Case& c : cases) {
        view->setContentOffset({0, 0});
        view->setDirection(c.direction);
        // The two moves add up to (-50, 30), and the direction decides which parts of that count.
        // Both are sent before the single frame, so neither may be lost when several arrive
        // together.
        backend.touchBegan(1, {200, 100});
        backend.touchMoved(1, {170, 120});
        backend.touchMoved(1, {150, 130});
        backend.runFrames(1);
        EXPECT_TRUE(view->isDragging());
        EXPECT_EQ(view->getContentOffset(), c.offset);
        // Above the bounds, so it bounces back down on release.
        backend.touchEnded(1, {150, 130});
        backend.runFrames(1);
        EXPECT_FALSE(view->isDragging());
        backend.runFor(kScrollBounceTime);
        // Only y was out of bounds, 30 above the upper bound of 0. The x of -50 lies between -700
        // and 0 and must survive the bounce.
        EXPECT_EQ(view->getContentOffset(), Vec2(c.offset.x, 0));
    }
}

TEST_F(ScrollViewTest, DragsOutOfBoundsBounceBackUnlessTheViewIsNotBounceable) {
    view->setDirection(ScrollViewDirection::Horizontal);
    backend.touchBegan(1, {100, 100});
    backend.touchMoved(1, {200, 100});
    backend.runFrames(1);
    EXPECT_EQ(view->getContentOffset(), Vec2(100, 0));
    backend.touchEnded(1, {200, 100});
    backend.runFrames(1);
    EXPECT_TRUE(view->isScrollAnimating());
    // One frame after the release the content is still on its way back, so the return is a scroll
    // and not a jump.
    EXPECT_GT(view->getContentOffset().x, 0);
    backend.runFor(kScrollBounceTime);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));

    view->setBounceable(false);
    // Limits apply at each move, not to the whole path: the first move wants 100 and is held at 0,
    // then the second takes 150 off, giving -150. Measured from the first touch it would have been
    // -50.
    drag({{100, 100}, {200, 100}, {50, 100}});
    EXPECT_EQ(view->getContentOffset(), Vec2(-150, 0));
    EXPECT_FALSE(view->isScrollAnimating());
}

// An owner that pages by code keeps its container no wider than the view,
// so every page but the first lies out of the bounds: a tap must leave it
// there, and must not stop a page turn under way either.
TEST_F(ScrollViewTest, ATapThatMovesNothingLeavesTheContentWhereItIs) {
    // A container as large as the view has both bounds at 0, so the -600 set below is out of
    // bounds and would spring back to 0 if a tap counted as a drag.
    view->getContainer()->setContentSize({300, 200});
    view->setDirection(ScrollViewDirection::Horizontal);
    view->setContentOffset({-600, 0});
    drag({{200, 100}});
    backend.runFor(0.5);
    EXPECT_EQ(view->getContentOffset(), Vec2(-600, 0));
    EXPECT_FALSE(view->isScrollAnimating());

    // A finger moved across the view's direction moves nothing either.
    drag({{200, 100}, {200, 150}});
    backend.runFor(0.5);
    EXPECT_EQ(view->getContentOffset(), Vec2(-600, 0));

    view->setContentOffsetInDuration({-900, 0}, 0.5f);
    // Ten frames and the tap's two make 12 of the 30 that the page turn takes, so it must still be
    // running at the check.
    backend.runFrames(10);
    drag({{200, 100}});
    EXPECT_TRUE(view->isScrollAnimating()) << "a tap does not stop a page turn";
    backend.runFor(0.5);
    EXPECT_EQ(view->getContentOffset(), Vec2(-900, 0));

    // A real drag still takes over and springs back into the bounds.
    view->setContentOffsetInDuration({-1200, 0}, 0.5f);
    backend.runFrames(10);
    // Ten points of movement are enough to end the page turn; the content then goes to 0, the one
    // offset within bounds, and never to -1200.
    drag({{200, 100}, {210, 100}});
    backend.runFor(kScrollBounceTime);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchOffAreNotTaken) {
    // The view covers x from 20 to 320 and y from 30 to 230, so x = 10 and y = 240 both miss it.
    drag({{10, 100}, {0, 100}});      // left of the view
    drag({{200, 240}, {100, 240}});   // above it
    EXPECT_TRUE(offsets.seen.empty());

    view->setTouchEnabled(false);
    EXPECT_FALSE(Director::getInstance().getTouchDispatcher().hasHandler(view));
    drag({{200, 100}, {100, 100}});
    EXPECT_TRUE(offsets.seen.empty());
    view->setContentOffset({-20, 0});  // code still scrolls it
    EXPECT_EQ(view->getContentOffset(), Vec2(-20, 0));

    view->setTouchEnabled(true);
    // Adds -100 to the -20 set by code, which shows that a drag starts from the present offset.
    // The result is within bounds, so no bounce follows.
    drag({{200, 100}, {100, 100}});
    EXPECT_EQ(view->getContentOffset(), Vec2(-120, 0));

    view->setVisible(false);
    drag({{200, 100}, {100, 100}});
    EXPECT_EQ(view->getContentOffset(), Vec2(-120, 0));
}

// The owner of a view watches the same finger and snaps to a page when it
// lifts; whichever of the two hears the end first, the owner's scroll wins.
struct PageSnapper : TouchHandler {
    explicit PageSnapper(ScrollView* v) : view(v) {}
    // Takes the touch, so that its end is delivered here too.
    bool onTouchBegan(Touch&) override { return true; }
    void onTouchEnded(Touch&) override { view->setContentOffsetInDuration({-300, 0}, 0.3f); }
    ScrollView* view;
};

TEST_F(ScrollViewTest, TheViewSharesTheFingerAndLeavesTheOwnersScrollAlone) {
    view->getContainer()->setContentSize({300, 200});  // no room: a drag is out of bounds
    view->setDirection(ScrollViewDirection::Horizontal);
    // One pass hears the end of the touch before a priority of 0, the other after it. The page at
    // -300 is itself out of bounds, so a bounce started by the view in either order would show up
    // as a wrong final offset.
    for (int priority : {-1, 1}) {
        SCOPED_TRACE(priority);
        view->setContentOffset({0, 0});
        PageSnapper owner(view);
        Director::getInstance().getTouchDispatcher().addTargetedHandler(&owner, priority, true);
        drag({{250, 100}, {150, 100}});
        backend.runFor(0.5);
        EXPECT_EQ(view->getContentOffset(), Vec2(-300, 0));
        // The handler was registered by address and lives on the stack of this pass, so it has to
        // leave the dispatcher before the pass ends.
        Director::getInstance().getTouchDispatcher().removeHandler(&owner);
    }
}

TEST_F(ScrollViewTest, DrawingIsClippedToTheViewRectangle) {
    Node* holder = Node::create();
    holder->setPosition(100, 0);
    view->removeFromParent();
    holder->addChild(view);
    scene->addChild(holder);
    Node* content = ColorLayer::create({255, 0, 0, 255}, 50, 50);
    view->getContainer()->addChild(content);
    // The holder at 100 and the view at 20 put the clip at x = 120; the offset then puts the fill
    // at 120 - 10 = 110 and 30 - 20 = 10. The clip has to be in world coordinates, not the view's
    // own.
    view->setContentOffset({-10, -20});

    RecordingRenderer renderer;
    scene->visit(renderer);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"clip 120,30 300x200", "fill 110,10 50", "pop"}));

    view->setClippingToBounds(false);
    renderer.calls.clear();
    scene->visit(renderer);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"fill 110,10 50"}));

    view->setClippingToBounds(true);
    // With clipping on again, a hidden view must not even leave an empty clip and pop pair.
    view->setVisible(false);
    renderer.calls.clear();
    scene->visit(renderer);
    EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace stage
