/*
 * Checks where a scroll view puts its inner container and where a list, which adds item layout to
 * the same scrolling, puts its items. y grows upwards, so a container taller than its view starts
 * at a negative y, showing its top, and rises to 0 at 100 percent. Jumps, timed scrolls and drags
 * all come down to that one position, which the tests read back. Tests that touch a view first put
 * it in a touch group.
 */
#include "engine/ui/widgets/ScrollView.h"

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "WidgetsFixture.h"

namespace stage::ui::test {
namespace {

using ScrollViewTest = WidgetsTest;

// A vertical view of 100 x 100 at (100, 100) over a container 500 high.
ScrollView* tallView() {
    // The container's y runs from 100 - 500 = -400 at the top to 0 at the bottom, so one percent
    // is 4 units.
    ScrollView* view = ScrollView::create();
    view->setContentSize({100, 100});
    view->setPosition(100, 100);
    view->setInnerContainerSize({100, 500});
    return view;
}

TEST_F(ScrollViewTest, PercentsRunFromTheTopDownOrFromTheLeftAcross) {
    ScrollView* view = tallView();
    Layout* inner = view->getInnerContainer();
    EXPECT_EQ(inner->getPosition(), Vec2(0, -400));  // its top at the view's top
    EXPECT_EQ(view->getScrollPercent(), 0);
    view->jumpToPercentVertical(100);
    EXPECT_EQ(inner->getPosition(), Vec2(0, 0));
    view->jumpToPercentVertical(25);
    EXPECT_EQ(inner->getPosition(), Vec2(0, -300));
    EXPECT_EQ(view->getScrollPercent(), 25);
    view->jumpToPercentVertical(-50);  // held in range
    EXPECT_EQ(inner->getPosition(), Vec2(0, -400));
    view->jumpToPercentHorizontal(100);  // not its direction
    EXPECT_EQ(inner->getPosition(), Vec2(0, -400));

    view->setDirection(ScrollDirection::Horizontal);
    // The height of 50 is raised to the view's 100. Across, the range is 300 - 100 = 200 and x
    // falls as the percent rises, so 50 percent gives -100.
    view->setInnerContainerSize({300, 50});  // never smaller than the view
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 100));
    EXPECT_EQ(inner->getPosition(), Vec2(0, 0));
    view->jumpToPercentHorizontal(50);
    EXPECT_EQ(inner->getPosition(), Vec2(-100, 0));

    // Children go into the container.
    Widget* child = Widget::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), inner);
}

struct ScrollCase {
    const char* name;
    bool attenuated;
    float atHalfTime;  // the container's y halfway
};

void PrintTo(const ScrollCase& c, std::ostream* out) { *out << c.name; }

class ScrollOverTime : public WidgetsTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(ScrollOverTime, ReachesThePercentAtTheEndOfTheTime) {
    ScrollView* view = tallView();
    scene().addChild(view);
    view->scrollToPercentVertical(50, 1.0f, GetParam().attenuated);
    EXPECT_TRUE(view->isAutoScrolling());
    // Half the time: the attenuated case has covered 0.875 of the 200 and stands at -225, ahead of
    // the even one.
    frames(5, 0.1f);
    EXPECT_NEAR(view->getInnerContainer()->getPositionY(), GetParam().atHalfTime, 1e-3);
    frames(4, 0.1f);
    EXPECT_TRUE(view->isAutoScrolling());
    // The steps add up to 1.1 s, so the last one overshoots and has to be held at the target.
    frames(2, 0.1f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_NEAR(view->getInnerContainer()->getPositionY(), -200, 1e-3);
    EXPECT_NEAR(view->getScrollPercent(), 50, 1e-3);
}

// From -400 to -200: evenly half the way at half the time; eased out 1 - 0.5^3.
INSTANTIATE_TEST_SUITE_P(Easings, ScrollOverTime,
                         ::testing::Values(ScrollCase{"even", false, -300},
                                           ScrollCase{"attenuated", true, -400 + 200 * 0.875f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, NoTimeScrollsAtOnce) {
    ScrollView* view = tallView();
    // With no time to spread the way over, the view is at its target when the call returns; no
    // frame has to run.
    view->scrollToPercentVertical(100, 0, true);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(view->getInnerContainer()->getPositionY(), 0);
}

TEST_F(ScrollViewTest, DraggingFollowsTheFingerWithinTheBounds) {
    ScrollView* view = tallView();
    group(view);
    touch(TouchPhase::Began, {150, 150});
    touch(TouchPhase::Moved, {150, 155});  // within the threshold: nothing moves
    EXPECT_EQ(view->getInnerContainer()->getPositionY(), -400);
    // The full 30 since the touch began count, so the 5 spent within the threshold are not lost.
    touch(TouchPhase::Moved, {150, 180});
    EXPECT_EQ(view->getInnerContainer()->getPositionY(), -370);
    touch(TouchPhase::Moved, {160, 2000});
    EXPECT_EQ(view->getInnerContainer()->getPosition(), Vec2(0, 0));
    touch(TouchPhase::Moved, {150, -2000});
    EXPECT_EQ(view->getInnerContainer()->getPositionY(), -400);
    // The way is measured from where the touch began: -400 + 100 = -300. Adding up the steps
    // instead would count the 2250 from the last point and throw the container to its other end.
    touch(TouchPhase::Moved, {150, 250});
    touch(TouchPhase::Ended, {150, 250});
    EXPECT_EQ(view->getInnerContainer()->getPositionY(), -300);

    // A touch stops a scroll in progress.
    view->scrollToPercentVertical(100, 1.0f, false);
    frame(0.1f);
    touch(TouchPhase::Began, {150, 150});
    EXPECT_FALSE(view->isAutoScrolling());
    touch(TouchPhase::Ended, {150, 150});
}

TEST_F(ScrollViewTest, ABouncingViewStretchesPastItsEndsAndSpringsBackWhenLetGo) {
    ScrollView* view = tallView();
    view->setBounceEnabled(true);
    Button* b = Button::create();
    b->setContentSize({80, 80});
    // The button's centre is at 100 - 400 + 450 = 150 on the screen and it spans 110 to 190, so
    // (105, 105) below touches the bare view and (150, 150) the button.
    b->setPosition(50, 450);
    view->addChild(b);
    group(view);
    Layout* inner = view->getInnerContainer();
    // Dragged on the view itself, and from a button inside, which loses the touch.
    for (Vec2 start : {Vec2{105, 105}, Vec2{150, 150}}) {
        // The container is already at its end, so the whole way counts as past it: -400 - 30 / 2 =
        // -415, then at most -400 - 100 / 4 = -425.
        touch(TouchPhase::Began, start);
        touch(TouchPhase::Moved, start + Vec2{0, -30});
        EXPECT_EQ(inner->getPositionY(), -415) << "half the finger's way past the end";
        touch(TouchPhase::Moved, start + Vec2{0, -2000});
        EXPECT_EQ(inner->getPositionY(), -425) << "a quarter of the view at most";
        touch(TouchPhase::Ended, start + Vec2{0, -2000});
        EXPECT_TRUE(view->isAutoScrolling());
        // One and a half times the spring's length. It must land on the bound itself, as the next
        // round starts from there.
        frames(3, kBounceBackTime / 2);
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_EQ(inner->getPositionY(), -400);
    }
    // The other end, and within the bounds it drags as any view.
    view->jumpToPercentVertical(100);
    // y is 0 at this end, so 20 up is halved to 10, while 20 down lies within the bounds and
    // counts in full.
    touch(TouchPhase::Began, {150, 150});
    touch(TouchPhase::Moved, {150, 170});
    EXPECT_EQ(inner->getPositionY(), 10);
    touch(TouchPhase::Moved, {150, 130});
    EXPECT_EQ(inner->getPositionY(), -20);
    touch(TouchPhase::Ended, {150, 130});
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, ADragThatBeginsOnAButtonInsideTakesTheTouchFromIt) {
    ScrollView* view = tallView();
    Button* b = Button::create();
    b->setContentSize({80, 80});
    b->setPosition(50, 450);  // near the container's top, so in view
    view->addChild(b);
    std::vector<TouchEventType> events;
    b->addTouchEventListener([&](Widget*, TouchEventType type) { events.push_back(type); });
    TouchGroup* touchGroup = group(view);
    EXPECT_EQ(touchGroup->widgetAt({150, 150}), b);

    touch(TouchPhase::Began, {150, 150});
    // 4 is within the threshold, so the button still hears the move. At 20 the view takes the
    // touch over and the button hears Cancelled, never Ended, which would pass for a click.
    touch(TouchPhase::Moved, {150, 154});
    touch(TouchPhase::Moved, {150, 170});
    touch(TouchPhase::Ended, {150, 170});
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved,
                                                   TouchEventType::Cancelled}));
    EXPECT_EQ(view->getInnerContainer()->getPositionY(), -380);
    EXPECT_FALSE(b->isHighlighted());

    // Scrolled out of the view, the button takes no touch there.
    view->jumpToPercentVertical(100);
    // The container has risen by 400 and the button's centre with it, to 550.
    EXPECT_EQ(touchGroup->widgetAt({150, 150}), view);
}

TEST_F(ScrollViewTest, AListLaysItsItemsOutInOrderTheMarginApart) {
    ListView* list = ListView::create();
    list->setContentSize({200, 300});
    list->setItemsMargin(10);
    Widget* first = Widget::create();
    first->setContentSize({100, 50});
    Widget* second = Widget::create();
    second->setContentSize({60, 80});
    second->setAnchorPoint({0.5f, 0.5f});
    list->pushBackCustomItem(first);
    list->pushBackCustomItem(second);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));  // the view's, as they fit
    // The first item reaches from 300 down to 250, and (200 - 100) / 2 = 50 centres it across. The
    // second starts 10 lower, from 240 to 160; its position is that of its anchor, the centre.
    EXPECT_EQ(first->getPosition(), Vec2(50, 250));
    EXPECT_EQ(second->getPosition(), Vec2(100, 200));

    Widget* top = Widget::create();
    top->setContentSize({200, 300});
    list->insertCustomItem(top, 0);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300 + 10 + 50 + 10 + 80));
    // In a container 450 high the new item takes 450 to 150, first 140 to 90, and second 80 to 0
    // with its centre at 40.
    EXPECT_EQ(top->getPosition(), Vec2(0, 150));
    EXPECT_EQ(first->getPosition(), Vec2(50, 90));
    EXPECT_EQ(second->getPosition(), Vec2(100, 40));
    EXPECT_EQ(list->getIndex(first), 1u);
    EXPECT_EQ(list->getItem(2), second);
    EXPECT_EQ(list->getItem(3), nullptr);

    // Removing an item lays out the rest again and shrinks the container back to the view's 300.
    list->removeItem(0);
    EXPECT_EQ(list->getItems(), (std::vector<Widget*>{first, second}));
    EXPECT_EQ(first->getPosition(), Vec2(50, 250));
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ScrollViewTest, AHorizontalListRunsFromTheLeftCentredAcross) {
    ListView* list = ListView::create();
    list->setDirection(ScrollDirection::Horizontal);
    list->setContentSize({100, 60});
    list->setItemsMargin(5);
    for (int i = 0; i < 3; ++i) {
        Widget* item = Widget::create();
        item->setContentSize({40, 20});
        // Plain addChild() makes an item too, as the indexed lookups below show.
        list->addChild(item);
    }
    // Three items of 40 and two margins of 5; none follows the last item. Across, (60 - 20) / 2 =
    // 20 centres them.
    EXPECT_EQ(list->getInnerContainerSize(), Size(130, 60));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(0, 20));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(45, 20));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(90, 20));
    list->jumpToPercentHorizontal(100);
    // 100 - 130 = -30 brings the last item's right edge to that of the view.
    EXPECT_EQ(list->getInnerContainer()->getPositionX(), -30);
}

}  // namespace
}  // namespace stage::ui::test
