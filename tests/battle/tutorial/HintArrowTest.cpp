/*
 * Follows the single shared hint arrow from its first use to its purge. sharedInstance() hands out
 * the one arrow, show() moves it from node to node, hide() takes it off, and purge() drops it so
 * that the next call builds a new one. Because the arrow is shared beyond a single scene, a test
 * that left it behind would pass its state on to the next.
 */
#include "battle/tutorial/HintArrow.h"

#include <gtest/gtest.h>

#include "TutorialFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"

namespace zavro::test {
namespace {

class HintArrowTest : public TutorialFixture {
protected:
    void TearDown() override {
        // The arrow may still hang in the scene, so it is purged before the base class takes the
        // scene down.
        HintArrow::purge();
        TutorialFixture::TearDown();
    }
};

TEST_F(HintArrowTest, OneSharedPointingHand) {
    HintArrow* arrow = HintArrow::sharedInstance();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(HintArrow::sharedInstance(), arrow);
    EXPECT_EQ(arrow->getParent(), nullptr);
    // Fetching the arrow is enough to register its armature file. This test does not show it
    // anywhere.
    EXPECT_TRUE(stage::ArmatureDataManager::getInstance().isRegistered(HintArrow::kArmatureFile));
    stage::Armature* armature = arrow->getArmature();
    EXPECT_EQ(armature->getArmatureName(), "shouzitishi");
    EXPECT_EQ(armature->getAnchorPoint(), (stage::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(armature->getPosition(), (stage::Vec2{0, 0}));
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "Animation1");
}

TEST_F(HintArrowTest, ShowMovesTheArrowAboveEverythingInTheNode) {
    HintArrow* arrow = HintArrow::sharedInstance();
    stage::Node* first = stage::Node::create();
    stage::Node* second = stage::Node::create();
    scene->addChild(first);
    scene->addChild(second);
    // A child at order 500 gives the arrow something to beat. It must still come last among the
    // children.
    first->addChild(stage::Node::create(), 500);

    arrow->show(first, {530, 92});
    EXPECT_EQ(arrow->getParent(), first);
    EXPECT_EQ(arrow->getPosition(), (stage::Vec2{530, 92}));
    EXPECT_EQ(arrow->getZOrder(), HintArrow::kZOrder);
    EXPECT_EQ(first->getChildren().back(), arrow);

    // A null node is ignored, and the arrow stays with its present parent.
    arrow->show(nullptr, {1, 1});
    EXPECT_EQ(arrow->getParent(), first);

    arrow->show(second, {110, 92});
    EXPECT_EQ(arrow->getParent(), second);
    // Only the child at order 500 is left, so the arrow has moved and was not added twice.
    EXPECT_EQ(first->getChildrenCount(), 1u);
    EXPECT_EQ(arrow->getPosition(), (stage::Vec2{110, 92}));
    // Moved between screens, the hand keeps pointing.
    backend.runFor(0.5);
    EXPECT_TRUE(arrow->getArmature()->getAnimation()->isPlaying());
    EXPECT_GT(arrow->getArmature()->getAnimation()->getElapsed(), 0);

    arrow->hide();
    EXPECT_EQ(arrow->getParent(), nullptr);
    EXPECT_TRUE(second->getChildren().empty());
    // Hiding an arrow that has no parent is allowed.
    arrow->hide();
}

TEST_F(HintArrowTest, PurgeLeavesAFreshArrowForTheNextUse) {
    stage::Node* screen = stage::Node::create();
    scene->addChild(screen);
    HintArrow::sharedInstance()->show(screen, {10, 10});
    HintArrow::purge();
    EXPECT_TRUE(screen->getChildren().empty());
    backend.runFrames(1);  // the autorelease pool lets go too
    // The registration lasts as long as the armature does, so this holds only after the frame
    // above.
    EXPECT_FALSE(stage::ArmatureDataManager::getInstance().isRegistered(HintArrow::kArmatureFile));

    HintArrow* fresh = HintArrow::sharedInstance();
    EXPECT_EQ(fresh->getParent(), nullptr);
    EXPECT_EQ(fresh->getArmature()->getAnimation()->getCurrentMovementID(), "Animation1");
    HintArrow::purge();
    // The second call finds no arrow and must do nothing, which TearDown's own purge also relies
    // on.
    HintArrow::purge();
}

}  // namespace
}  // namespace zavro::test
