/*
 * Runs a HelpLayer over the shipped assets and checks its paging, its swipes, closing, and how
 * long its armature files stay registered. open() puts a layer with an observer into the running
 * scene, press() sends a tap through the backend and waits out the page turn, and the tests then
 * read the page, the scroll offset and the observer's list. Waiting after a turn matters, because
 * a press made while the pages move is dropped.
 */
#include "widgets/HelpLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ShippedAssetsFixture.h"
#include "app/GameGlobal.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureData.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/menus/MenuItemImage.h"
#include "engine/ui/scroll/ScrollView.h"

namespace zavro {
namespace {

// At the fixture's 1/60 s per frame a turn takes 30 frames, so 40 leave 10 to spare before a test
// reads the page or presses again.
constexpr int kPageFrames = 40;  // a page turn lasts 0.5 s

// Keeps the callbacks in one list in the order they arrive, so a test can check the count, the
// order and that nothing else was heard.
struct Heard : HelpLayerObserver {
    void onHelpLayerClickBack() override { heard.push_back("back"); }
    void onHelpLayerClickNext() override { heard.push_back("next"); }
    void onHelpLayerClosed() override { heard.push_back("closed"); }
    std::vector<std::string> heard;
};

class HelpLayerTest : public test::ShippedAssetsFixture {
protected:
    // The result is a borrowed pointer. A test that removes the layer and still reads it
    // afterwards holds it in a RefPtr.
    HelpLayer* open() {
        HelpLayer* help = HelpLayer::create();
        help->registerObserver(&observer);
        scene->addChild(help);
        runFrames(1);
        return help;
    }
    // The centre is worked out in the button's own space and converted, so the tap lands right
    // wherever the canvas places the button. Unlike activate(), this goes through touch handling.
    void press(stage::MenuItemImage* button) {
        backend.tap(button->convertToWorldSpace({button->getContentSize().width / 2,
                                                 button->getContentSize().height / 2}));
        runFrames(kPageFrames);
    }
    // The container moves left as the pages advance, so page n rests at -640 * n; page 3 is at
    // -1920.
    static float offset(HelpLayer* help) { return help->getScrollView()->getContentOffset().x; }
    Heard observer;
};

TEST_F(HelpLayerTest, TenPagesStartAtTheFirstWithoutABackButton) {
    HelpLayer* help = open();
    EXPECT_EQ(help->getOpacity(), 128);
    EXPECT_EQ(help->getPage(), 0);
    EXPECT_FALSE(help->getBackButton()->isVisible());
    EXPECT_TRUE(help->getNextButton()->isVisible());
    EXPECT_EQ(help->getScrollView()->getContainer()->getChildren().size(), 10u);
    EXPECT_EQ(help->getBackButton()->getPosition(), (stage::Vec2{48, 48}));
    // Mirrors the back button across the 640 wide page: 640 - 48 = 592.
    EXPECT_EQ(help->getNextButton()->getPosition(), (stage::Vec2{592, 48}));
}

TEST_F(HelpLayerTest, TheButtonsPageBothWaysAndStopAtTheEnds) {
    HelpLayer* help = open();
    for (int page = 1; page <= 9; ++page) {
        press(help->getNextButton());
        EXPECT_EQ(help->getPage(), page);
        EXPECT_FLOAT_EQ(offset(help), -640.0f * page);
        EXPECT_TRUE(help->getBackButton()->isVisible());
    }
    EXPECT_FALSE(help->getNextButton()->isVisible()) << "the last page has no next button";
    // activate() needs no touch, so this checks the layer's own limit at page 9 and not just that
    // the button is out of sight.
    help->getNextButton()->activate();  // a hidden button, pressed all the same
    runFrames(kPageFrames);
    EXPECT_EQ(help->getPage(), 9);
    EXPECT_FLOAT_EQ(offset(help), -5760.0f);

    for (int page = 8; page >= 0; --page) {
        press(help->getBackButton());
        EXPECT_EQ(help->getPage(), page);
        EXPECT_TRUE(help->getNextButton()->isVisible());
    }
    EXPECT_FALSE(help->getBackButton()->isVisible());
    help->getBackButton()->activate();
    runFrames(kPageFrames);
    EXPECT_EQ(help->getPage(), 0);
    EXPECT_FLOAT_EQ(offset(help), 0.0f);
    // Nine presses forward, one more at the last page, nine back and one more at the first make
    // 20.
    EXPECT_EQ(observer.heard.size(), 20u) << "every press is heard, even at the ends";
    EXPECT_EQ(observer.heard.front(), "next");
    EXPECT_EQ(observer.heard.back(), "back");
}

TEST_F(HelpLayerTest, ButtonsAreIgnoredWhileThePagesMove) {
    HelpLayer* help = open();
    help->getNextButton()->activate();
    // Ten frames are a sixth of a second, well inside the half second turn, so the second press
    // comes while the pages still move.
    runFrames(10);
    EXPECT_TRUE(help->isScrolling());
    help->getNextButton()->activate();
    runFrames(kPageFrames);
    EXPECT_EQ(help->getPage(), 1);
    // A press during a turn is dropped before the observer hears of it, unlike a press at either
    // end, which is reported though the page stays.
    EXPECT_EQ(observer.heard, std::vector<std::string>{"next"});
}

// A negative dx moves the finger left, towards the next page. The name becomes part of the test's
// name, so it must be unique and made of letters, digits or underscores.
struct Swipe {
    const char* name;
    int fromPage;
    float dx;
    int toPage;
};

class HelpLayerSwipes : public HelpLayerTest, public ::testing::WithParamInterface<Swipe> {};

TEST_P(HelpLayerSwipes, ADragSnapsToAPage) {
    const Swipe& swipe = GetParam();
    HelpLayer* help = open();
    for (int page = 0; page < swipe.fromPage; ++page) {
        help->switchToNextPage();
        runFrames(kPageFrames);
    }
    ASSERT_EQ(help->getPage(), swipe.fromPage);
    // Starting on the side the finger moves away from keeps the whole drag on the 640 wide canvas:
    // the longest one left runs from 500 to 100, the longest one right from 100 to 430.
    const float start = swipe.dx < 0 ? 500 : 100;
    drag({start, 480}, {start + swipe.dx, 480});
    runFrames(kPageFrames);
    EXPECT_EQ(help->getPage(), swipe.toPage);
    EXPECT_FLOAT_EQ(offset(help), -640.0f * swipe.toPage);
    EXPECT_FALSE(help->isScrolling());
    EXPECT_EQ(help->getBackButton()->isVisible(), swipe.toPage != 0);
    EXPECT_EQ(help->getNextButton()->isVisible(), swipe.toPage != 9);
}

// The first two cases sit on either side of half a page, 320: a drag of 300 falls back and one of
// 330 turns. The last two pull beyond the ends, where the page must hold; 400 is more than half a
// page and still stays on 9.
INSTANTIATE_TEST_SUITE_P(Cases, HelpLayerSwipes,
                         ::testing::Values(Swipe{"threeHundredSnapsBack", 0, -300, 0},
                                           Swipe{"threeHundredThirtyGoesOn", 0, -330, 1},
                                           Swipe{"backFromThree", 3, 330, 2},
                                           Swipe{"shortBackStays", 3, 200, 3},
                                           Swipe{"pastTheLastPageStays", 9, -400, 9},
                                           Swipe{"beforeTheFirstPageStays", 0, 250, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A tap on a page is no swipe, nor is a drag brought back to where it
// began: the page, its buttons and the view stay.
TEST_F(HelpLayerTest, ATapOrADragBackToItsStartLeavesThePageWhereItIs) {
    // The first finger goes down and up with no move at all; the second goes 40 to the right and
    // returns, so it does move but ends with no distance covered.
    const std::vector<std::vector<stage::Vec2>> fingers = {
        {{320, 480}},
        {{320, 480}, {360, 480}, {320, 480}},
    };
    for (const std::vector<stage::Vec2>& finger : fingers) {
        SCOPED_TRACE(finger.size());
        HelpLayer* help = open();
        for (int page = 0; page < 3; ++page) press(help->getNextButton());
        ASSERT_EQ(help->getPage(), 3);
        backend.touchBegan(0, finger.front());
        runFrames(1);
        // Point 0 was the touch's start, so a list of one point sends no move.
        for (std::size_t i = 1; i < finger.size(); ++i) {
            backend.touchMoved(0, finger[i]);
            runFrames(1);
        }
        backend.touchEnded(0, finger.back());
        runFrames(kPageFrames);
        EXPECT_EQ(help->getPage(), 3);
        EXPECT_FLOAT_EQ(offset(help), -1920.0f);
        // A layer that still believed it was scrolling would ignore this press, so reaching page 2
        // shows that the touch left no turn pending.
        press(help->getBackButton());
        EXPECT_EQ(help->getPage(), 2);
        EXPECT_FLOAT_EQ(offset(help), -1280.0f);
        // Takes this layer out of the scene so that the next pass taps a new layer with no old one
        // in the way.
        help->removeFromParent();
    }
}

// The director and the canvas fitted to a frame, as at launch, for one test.
struct FittedFrame {
    explicit FittedFrame(stage::Size frame) { fit(frame); }
    // The director and zeroPoint are shared by the whole process, so the 640 x 960 frame is put
    // back when the object leaves scope; otherwise later tests would run on this test's canvas.
    ~FittedFrame() { fit({640, 960}); }
    static void fit(stage::Size frame) {
        const CanvasFit canvas = GameGlobal::fitToFrame(frame);
        stage::Director::getInstance().setFrameSize(frame);
        stage::Director::getInstance().setDesignResolutionSize(
            canvas.designResolution.width, canvas.designResolution.height, stage::ResolutionPolicy::ShowAll);
        GameGlobal::zeroPoint = canvas.zeroPoint;
    }
};

// A 3:4 frame widens the canvas to 720 x 960 with the design area in its
// middle; the pages are still the design area's width.
TEST_F(HelpLayerTest, OnAFrameWiderThanTheCanvasTheButtonsTurnWholePages) {
    // Must come before open(), so that the layer is built for the wide canvas. The scale is 1024 /
    // 960, and 768 divided by it gives the width of 720.
    FittedFrame tablet({768, 1024});
    // Guards the premise: on a canvas no wider than a page, the checks below could not tell the
    // page's width from the window's.
    ASSERT_GT(stage::Director::getInstance().getWinSize().width, HelpLayer::kPageWidth);
    HelpLayer* help = open();
    for (int page = 1; page <= 3; ++page) {
        press(help->getNextButton());
        EXPECT_EQ(help->getPage(), page);
        // Three turns must end at -1920; stepping by the window's width of 720 would give -2160.
        EXPECT_FLOAT_EQ(offset(help), -640.0f * page);
        EXPECT_FALSE(help->isScrolling());
    }
    press(help->getBackButton());
    EXPECT_EQ(help->getPage(), 2);
    EXPECT_FLOAT_EQ(offset(help), -1280.0f);
}

// Each board shows its words in lines under its picture well, from 197
// points below the board's centre down; the animated pictures (the bullet,
// the FIRE button, the pointing hand) stay above them all the loop long.
TEST_F(HelpLayerTest, NoPictureOfAPageCoversItsWords) {
    constexpr float kWordsTop = -197;
    HelpLayer* help = open();
    for (stage::Node* node : help->getScrollView()->getContainer()->getChildren()) {
        auto* board = dynamic_cast<stage::Armature*>(node);
        ASSERT_NE(board, nullptr);
        // Looks at each board every 5 frames over 150 frames, 2.5 s, which makes 30 samples per
        // board.
        for (int frame = 0; frame < 150; frame += 5) {
            for (const stage::BoneData& bone : board->getArmatureData()->bones) {
                const stage::Sprite* picture = board->getBone(bone.name);
                // The board itself carries the words and is left out, as are bones with no sprite
                // and pictures that are fully transparent at this moment.
                if (bone.name == "board" || !picture || picture->getOpacity() == 0) continue;
                // Y grows upwards, so a lower edge at -190 passes and one at -200 would reach into
                // the words.
                EXPECT_GE(picture->getBoundingBox().minY(), kWordsTop)
                    << board->getArmatureName() << " " << bone.name << " at frame " << frame;
            }
            runFrames(5);
        }
    }
}

TEST_F(HelpLayerTest, CloseTellsTheObserverOrHides) {
    // Holds a reference because the second close takes the layer out of the scene, and getParent()
    // is read after that.
    stage::RefPtr<HelpLayer> help(open());
    press(help->getCloseButton());
    EXPECT_EQ(observer.heard, std::vector<std::string>{"closed"});
    // With an observer registered, closing just reports and leaves the layer in place; without
    // one, the layer removes itself.
    EXPECT_EQ(help->getParent(), scene);
    help->unregisterObserver();
    press(help->getCloseButton());
    EXPECT_EQ(help->getParent(), nullptr);
}

TEST_F(HelpLayerTest, TheLayerHoldsItsArmatureFilesWhileItLives) {
    {
        // This reference must be gone before the second loop, hence the inner block: while it is
        // held the layer lives on, and its files with it.
        stage::RefPtr<HelpLayer> help(open());
        for (const HelpPage& page : HelpLayer::kHelpPages) {
            EXPECT_TRUE(stage::ArmatureDataManager::getInstance().isRegistered(page.file)) << page.file;
        }
        HelpLayer::destroy(help.get());
        runFrames(1);
    }
    for (const HelpPage& page : HelpLayer::kHelpPages) {
        EXPECT_FALSE(stage::ArmatureDataManager::getInstance().isRegistered(page.file)) << page.file;
    }
}

TEST_F(HelpLayerTest, EveryShippedPageDrawsWhole) {
    HelpLayer* help = open();
    for (int page = 0; page < HelpLayer::kPages; ++page) {
        // Lets the page's animation run for a third of a second, so the drawing is checked in
        // mid-motion and not just at its first frame.
        runFrames(20);
        expectDrawnWhole();
        help->switchToNextPage();
        runFrames(kPageFrames);
    }
}

}  // namespace
}  // namespace zavro
