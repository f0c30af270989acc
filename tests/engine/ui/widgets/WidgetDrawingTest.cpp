/*
 * Draws widgets into a RecordingRenderer, which keeps the calls, and compares their kind, order,
 * rectangles and colours with the widget's state. The tests call visit() directly, so no scene has
 * to be drawn. The records pile up from one visit to the next, hence the clear() between them.
 */
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "WidgetsFixture.h"

namespace stage::ui::test {
namespace {

class WidgetDrawingTest : public WidgetsTest {
protected:
    RecordingRenderer renderer;
};

TEST_F(WidgetDrawingTest, AClippingLayoutClipsWhatItHolds) {
    assets_.writePng("i.png", 4, 4);
    Layout* panel = Layout::create();
    panel->setContentSize({100, 50});
    panel->setPosition(10, 20);
    panel->setBackgroundColor({1, 2, 3, 200});
    panel->setOpacity(128);
    panel->addChild(ImageView::create("i.png"));
    panel->setClippingEnabled(true);
    EXPECT_EQ(panel->clippingRect(), Rect(10, 20, 100, 50));

    panel->visit(renderer);
    // The clip opens before the panel's own background and closes after the children, so it cuts
    // both; a push without its pop would clip whatever is drawn next.
    EXPECT_EQ(renderer.kinds(), (std::vector<std::string>{"push", "fill", "image", "pop"}));
    EXPECT_EQ(renderer.calls[0].rect, Rect(10, 20, 100, 50));
    // 200 * 128 / 255 is about 100.4, which is stored as 100.
    EXPECT_EQ(renderer.calls[1].color, (Color4B{1, 2, 3, 100}));  // the colour's alpha, faded
    EXPECT_EQ(renderer.calls[2].color.a, 128);                     // the opacity cascades

    renderer.calls.clear();
    panel->setClippingEnabled(false);
    panel->visit(renderer);
    EXPECT_EQ(renderer.kinds(), (std::vector<std::string>{"fill", "image"}));

    renderer.calls.clear();
    panel->setClippingEnabled(true);
    // A hidden panel must not even push its clip.
    panel->setVisible(false);
    panel->visit(renderer);
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(WidgetDrawingTest, APressedButtonIsDrawnZoomedAboutItsCentre) {
    assets_.writePng("n.png", 40, 20);
    Button* button = Button::create("n.png");
    button->setPosition(100, 100);
    button->setPressedActionEnabled(true);
    group(button);
    touch(TouchPhase::Began, {100, 100});
    button->visit(renderer);
    ASSERT_EQ(renderer.kinds(), (std::vector<std::string>{"image"}));  // no pressed picture: the normal one
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.size, Size(40, 20));
    EXPECT_NEAR(call.toWorld.a, kPressZoom, 1e-5);
    // The middle of the 40 x 20 picture still lands on the button's position. A zoom about the
    // corner would shift it.
    Vec2 centre = call.toWorld.apply({20, 10});
    EXPECT_NEAR(centre.x, 100, 1e-4);
    EXPECT_NEAR(centre.y, 100, 1e-4);
    touch(TouchPhase::Ended, {100, 100});
}

TEST_F(WidgetDrawingTest, AMissingPictureDrawsNothing) {
    ImageView::create("absent.png")->visit(renderer);
    Button::create("absent.png")->visit(renderer);
    EXPECT_TRUE(renderer.calls.empty());
}

struct BarCase {
    const char* name;
    float percent;
    LoadingBarDirection direction;
    Rect shown;   // in the bar's space (200 x 10)
    Rect pixels;  // of the 100 x 5 picture
};

class LoadingBarDrawing : public WidgetDrawingTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(LoadingBarDrawing, ShowsItsPercentFromItsEdge) {
    const BarCase& c = GetParam();
    assets_.writePng("bar.png", 100, 5);
    LoadingBar* bar = LoadingBar::create("bar.png");
    bar->setScale(2);
    // Set after the picture, so this size stands and the 100 x 5 picture is stretched twofold: a
    // shown width of 80 comes from 40 pixels.
    bar->setContentSize({200, 10});
    bar->setDirection(c.direction);
    bar->setPercent(c.percent);
    EXPECT_EQ(bar->getPercent(), std::clamp(c.percent, 0.0f, 100.0f));
    EXPECT_EQ(bar->shownRect(), c.shown);
    bar->visit(renderer);
    // An empty bar makes no call at all, so there is no first call for the checks below to read.
    if (c.shown.size.width == 0) {
        EXPECT_TRUE(renderer.calls.empty());
        return;
    }
    ASSERT_EQ(renderer.kinds(), (std::vector<std::string>{"image"}));
    EXPECT_EQ(renderer.calls[0].rect, c.pixels);
    EXPECT_EQ(renderer.calls[0].size, c.shown.size);
    // Drawn where the shown part lies: its left edge at the bar's x + offset, scaled.
    Vec2 origin = bar->nodeToWorldTransform().apply(c.shown.origin);
    // The recorded matrix starts at the shown part and not at the bar: for right_25 its (0, 0) is
    // the bar's own x = 150.
    EXPECT_NEAR(renderer.calls[0].toWorld.apply({0, 0}).x, origin.x, 1e-4);
}

// For right_25, 25 percent of 200 is 50, which leaves 150 to its left, and of the picture the last
// 25 pixels, from 75. The empty bar on the right keeps its origin at the far edge, 200.
INSTANTIATE_TEST_SUITE_P(
    Percents, LoadingBarDrawing,
    ::testing::Values(BarCase{"left_40", 40, LoadingBarDirection::Left, {0, 0, 80, 10}, {0, 0, 40, 5}},
                      BarCase{"right_25", 25, LoadingBarDirection::Right, {150, 0, 50, 10}, {75, 0, 25, 5}},
                      BarCase{"full", 100, LoadingBarDirection::Left, {0, 0, 200, 10}, {0, 0, 100, 5}},
                      BarCase{"empty", 0, LoadingBarDirection::Right, {200, 0, 0, 10}, {}},
                      BarCase{"above", 140, LoadingBarDirection::Left, {0, 0, 200, 10}, {0, 0, 100, 5}},
                      BarCase{"below", -3, LoadingBarDirection::Left, {0, 0, 0, 10}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace stage::ui::test
