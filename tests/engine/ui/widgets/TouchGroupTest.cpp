/*
 * Follows a touch from the dispatcher into a TouchGroup, which looks for the topmost touchable
 * widget under it, and on to that widget's listener. An EventLog gathers the reports as text, and
 * a Backstop behind the groups counts the touches they let through, which tells a swallowed touch
 * from an ignored one. A button that has taken the Began gets the rest of that touch wherever the
 * finger goes. Buttons are placed by their centre, so one of 50 x 50 at (100, 100) covers 75 to
 * 125.
 */
#include "engine/ui/widgets/TouchGroup.h"

#include "engine/events/TouchHandler.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "WidgetsFixture.h"

namespace stage::ui::test {
namespace {

// The events a widget reported, as "name:kind".
struct EventLog {
    // The returned call-back keeps a pointer to this log, so the log must stay in place while a
    // widget can still report to it.
    TouchCallback listener() {
        return [this](Widget* widget, TouchEventType type) {
            // Indexed by the enum's value, so the words must keep the order of TouchEventType.
            static const char* kinds[] = {"began", "moved", "ended", "cancelled"};
            events.push_back(widget->getName() + ":" + kinds[static_cast<int>(type)]);
        };
    }
    std::vector<std::string> events;
};

// A handler under every touch group, to see what they let through.
struct Backstop : TouchHandler {
    bool onTouchBegan(Touch&) override {
        ++began;
        return true;
    }
    int began = 0;
};

class TouchGroupTest : public WidgetsTest {
protected:
    TouchGroupTest() {
        assets_.writePng("n.png", 50, 50);
        assets_.writePng("p.png", 50, 50);
        assets_.writePng("d.png", 50, 50);
        // Lower numbers are asked first, so 100 puts the backstop behind the groups.
        Director::getInstance().getTouchDispatcher().addTargetedHandler(&backstop, 100, true);
    }
    // The dispatcher was given a pointer to a member, so it is taken out before that member is
    // destroyed.
    ~TouchGroupTest() override { Director::getInstance().getTouchDispatcher().removeHandler(&backstop); }

    // A button of 50 x 50 centred at `centre`.
    Button* button(const std::string& name, Vec2 centre) {
        Button* b = Button::create("n.png", "p.png", "d.png");
        b->setName(name);
        b->setPosition(centre);
        b->addTouchEventListener(log.listener());
        return b;
    }

    EventLog log;
    Backstop backstop;
};

TEST_F(TouchGroupTest, APressAndReleaseOnAButtonEndsAndShowsThePressedPictureMeanwhile) {
    Button* ok = button("ok", {100, 100});
    ok->setPressedActionEnabled(true);
    group(ok);
    EXPECT_TRUE(ok->isTouchable());
    EXPECT_EQ(ok->shownTexture(), "n.png");

    touch(TouchPhase::Began, {110, 90});
    EXPECT_TRUE(ok->isHighlighted());
    EXPECT_EQ(ok->shownTexture(), "p.png");
    EXPECT_EQ(ok->shownZoom(), kPressZoom);
    touch(TouchPhase::Moved, {120, 95});
    touch(TouchPhase::Ended, {120, 95});
    EXPECT_FALSE(ok->isHighlighted());
    EXPECT_EQ(ok->shownTexture(), "n.png");
    EXPECT_EQ(ok->shownZoom(), 1);
    EXPECT_EQ(log.events, (std::vector<std::string>{"ok:began", "ok:moved", "ok:ended"}));
    EXPECT_EQ(backstop.began, 0);  // the group swallowed it
}

TEST_F(TouchGroupTest, MovingOutLosesThePressedLookAndLiftingOutsideCancels) {
    Button* ok = button("ok", {100, 100});
    group(ok);
    EXPECT_EQ(ok->shownZoom(), 1);  // no press zoom unless asked

    touch(TouchPhase::Began, {100, 100});
    // Outside, the button loses its pressed look but keeps the touch: it goes on hearing moves,
    // and coming back restores the look.
    touch(TouchPhase::Moved, {300, 300});
    EXPECT_FALSE(ok->isHighlighted());
    EXPECT_EQ(ok->shownTexture(), "n.png");
    touch(TouchPhase::Moved, {101, 101});  // back on it
    EXPECT_TRUE(ok->isHighlighted());
    touch(TouchPhase::Moved, {300, 300});
    // Where the finger lifts decides the report: the touch ends normally, but outside the button
    // the listener hears Cancelled, so no click is counted.
    touch(TouchPhase::Ended, {300, 300});
    EXPECT_EQ(log.events, (std::vector<std::string>{"ok:began", "ok:moved", "ok:moved", "ok:moved",
                                                    "ok:cancelled"}));

    log.events.clear();
    touch(TouchPhase::Began, {100, 100});
    touch(TouchPhase::Cancelled, {100, 100});
    EXPECT_EQ(log.events, (std::vector<std::string>{"ok:began", "ok:cancelled"}));
    EXPECT_FALSE(ok->isHighlighted());
}

TEST_F(TouchGroupTest, SelectedAndDisabledLooks) {
    Button* b = button("b", {100, 100});
    b->setSelected(true);
    EXPECT_EQ(b->shownTexture(), "p.png");
    b->setSelected(false);
    b->setBright(false);
    EXPECT_EQ(b->shownTexture(), "d.png");
    b->setBright(true);
    // Bright is true again here, so being disabled is enough by itself to bring up the disabled
    // picture.
    b->setEnabled(false);
    EXPECT_EQ(b->shownTexture(), "d.png");
    b->loadTextureDisabled("");
    EXPECT_EQ(b->shownTexture(), "n.png");  // no disabled picture: the normal one
}

struct IgnoredCase {
    const char* name;
    // Puts the button or the panel around it into the state under test.
    std::function<void(Button&, Layout&)> make;
};

class IgnoredTouches : public TouchGroupTest, public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredTouches, ReachNeitherTheButtonNorTheGroup) {
    Layout* panel = Layout::create();
    panel->setContentSize({640, 960});
    Button* b = button("b", {100, 100});
    panel->addChild(b);
    TouchGroup* touchGroup = group(panel);
    // The state changes after the group is built, so it has to be read when the touch comes and
    // not remembered from when the widgets were added.
    GetParam().make(*b, *panel);
    // The ancestors count too: in the panel cases the button's own flags are unchanged.
    EXPECT_FALSE(b->isTouchable());
    // The panel also covers this point, but it is not touch-enabled and so does not take the touch
    // in the button's place.
    EXPECT_EQ(touchGroup->widgetAt({100, 100}), nullptr);

    tap({100, 100});
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(backstop.began, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, IgnoredTouches,
    ::testing::Values(IgnoredCase{"disabled", [](Button& b, Layout&) { b.setEnabled(false); }},
                      IgnoredCase{"touch_disabled", [](Button& b, Layout&) { b.setTouchEnabled(false); }},
                      IgnoredCase{"hidden", [](Button& b, Layout&) { b.setVisible(false); }},
                      IgnoredCase{"panel_hidden", [](Button&, Layout& p) { p.setVisible(false); }},
                      IgnoredCase{"panel_disabled", [](Button&, Layout& p) { p.setEnabled(false); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchGroupTest, AMissedTouchGoesOnToTheHandlersBelow) {
    group(button("b", {100, 100}));
    tap({400, 400});
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(backstop.began, 1);
}

TEST_F(TouchGroupTest, TheTopmostWidgetUnderTheFingerTakesTheTouch) {
    Layout* panel = Layout::create();
    panel->setContentSize({640, 960});
    // low covers x 75 to 125 and y 75 to 125, high x 95 to 145 and y 115 to 165, later x 115 to
    // 165 and y 75 to 125. All three meet at (120, 120), where z wins over the order of adding.
    Button* low = button("low", {100, 100});
    Button* high = button("high", {120, 140});
    Button* later = button("later", {140, 100});
    panel->addChild(low, 0);
    panel->addChild(high, 5);
    panel->addChild(later, 0);  // above low, added after it at the same z
    TouchGroup* touchGroup = group(panel);

    EXPECT_EQ(touchGroup->widgetAt({85, 100}), low);
    EXPECT_EQ(touchGroup->widgetAt({120, 100}), later);  // over low
    EXPECT_EQ(touchGroup->widgetAt({120, 120}), high);   // over low and later
    EXPECT_EQ(touchGroup->widgetAt({160, 100}), later);
    EXPECT_EQ(touchGroup->widgetAt({100, 160}), high);

    // A touch-enabled parent lies under its children at z >= 0 and over those below 0.
    Button* card = button("card", {320, 480});
    // 200 x 200 about (320, 480) puts the card's lower left corner at (220, 380), the offsets
    // added to the points below.
    card->setContentSize({200, 200});
    Button* front = button("front", {50, 50});
    Button* back = button("back", {150, 150});
    card->addChild(front, 1);
    card->addChild(back, -1);
    panel->addChild(card);
    EXPECT_EQ(touchGroup->widgetAt({220 + 50, 380 + 50}), front);
    // back covers this point too, but at z -1 it lies under its own parent.
    EXPECT_EQ(touchGroup->widgetAt({220 + 150, 380 + 150}), card);
    EXPECT_EQ(touchGroup->widgetAt({220 + 190, 380 + 10}), card);

    tap({120, 120});
    EXPECT_EQ(log.events, (std::vector<std::string>{"high:began", "high:ended"}));
}

TEST_F(TouchGroupTest, GroupsAreAskedByTouchPriority) {
    Button* under = button("under", {100, 100});
    Button* over = button("over", {100, 100});
    // -5 is asked before 0, so this group wins although the other is added after it.
    group(under, -5);
    TouchGroup* overGroup = group(over, 0);
    tap({100, 100});
    EXPECT_EQ(log.events, (std::vector<std::string>{"under:began", "under:ended"}));

    log.events.clear();
    // A new priority on a group already in use has to count from the next touch on.
    overGroup->setTouchPriority(-10);
    tap({100, 100});
    EXPECT_EQ(log.events, (std::vector<std::string>{"over:began", "over:ended"}));
}

TEST_F(TouchGroupTest, AClippingLayoutHidesTheTouchesOfWhatStandsOutsideIt) {
    Layout* clip = Layout::create();
    clip->setContentSize({100, 100});
    clip->setPosition(0, 0);
    clip->setClippingEnabled(true);
    Button* inside = button("inside", {50, 50});
    // It spans 85 to 135, so 95 hits the part that shows and 120 the part cut off at 100.
    Button* across = button("across", {110, 50});  // half of it outside the clip
    clip->addChild(inside);
    clip->addChild(across);
    TouchGroup* touchGroup = group(clip);
    EXPECT_EQ(touchGroup->widgetAt({50, 50}), inside);
    EXPECT_EQ(touchGroup->widgetAt({95, 50}), across);
    EXPECT_EQ(touchGroup->widgetAt({120, 50}), nullptr);
    // The widget's own test respects the clip, not just the group's search.
    EXPECT_FALSE(across->hitTest({120, 50}));
    clip->setClippingEnabled(false);
    EXPECT_EQ(touchGroup->widgetAt({120, 50}), across);
}

TEST_F(TouchGroupTest, AHandlerMayCloseThePanelThatHoldsTheButton) {
    Button* close = button("close", {100, 100});
    TouchGroup* touchGroup = group(close);
    // The group is removed while it is still delivering Ended. The plain pointer holds, since the
    // group lives until the pool is emptied in the next frame.
    close->addTouchEventListener([touchGroup](Widget*, TouchEventType type) {
        if (type == TouchEventType::Ended) touchGroup->removeFromParent();
    });
    tap({100, 100});
    frame();  // the group and its button are gone with the pool
    EXPECT_EQ(scene().getChildrenCount(), 0u);
    // The first tap was swallowed, so the backstop's count of 1 is this tap alone.
    tap({100, 100});
    EXPECT_EQ(backstop.began, 1);
}

TEST_F(TouchGroupTest, LeavingTheSceneCancelsAClaimedTouch) {
    // The reference keeps the button alive for the checks after its group has gone.
    RefPtr<Button> b = button("b", {100, 100});
    TouchGroup* touchGroup = group(b.get());
    touch(TouchPhase::Began, {100, 100});
    touchGroup->removeFromParent();
    // No frame has run yet: the cancel is sent during the removal itself.
    EXPECT_EQ(log.events, (std::vector<std::string>{"b:began", "b:cancelled"}));
    EXPECT_FALSE(b->isHighlighted());
    touch(TouchPhase::Ended, {100, 100});
    EXPECT_EQ(log.events.size(), 2u);
}

}  // namespace
}  // namespace stage::ui::test
