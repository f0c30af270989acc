/*
 * Plays the actions of a layout file on the widget tree loaded from it and checks the widgets
 * after a known time. Loading the JSON builds the tree and also gives LayoutActionManager the
 * actions, so the fixture loads first and the tests then ask by file and action name. The tests
 * move time with frame() and frames(), so the expected poses are arithmetic on the keys. The
 * manager is shared and its actions can outlive a tree, which the last tests cover.
 */
#include "engine/ui/widgets/LayoutAction.h"

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "WidgetsFixture.h"

namespace stage::ui::test {
namespace {

// "Animation0": frames at 30 per second, one second long; "1": in seconds,
// looping, half a second; "2" moves a widget that no tree has.
const char* kAnimated = R"({
  "root": {"type": "Layout", "name": "root", "children": [
    {"type": "ImageView", "name": "Image_1", "x": 7, "y": 8, "picture": "a.png"},
    {"type": "Button", "name": "Button_1", "normal": "a.png"}]},
  "actions": [
    {"name": "Animation0", "fps": 30, "tracks": [
      {"widget": "Image_1", "keys": [
        {"frame": 0, "x": 0, "opacity": 0, "scaleX": 1, "visible": false, "picture": "a.png"},
        {"frame": 15, "visible": true, "picture": "b.png", "rotation": 90},
        {"frame": 30, "x": 100, "opacity": 255, "scaleX": 3}]},
      {"widget": "Button_1", "keys": [{"frame": 0, "y": 0}, {"frame": 30, "y": 60}]}]},
    {"name": "1", "loop": true, "tracks": [
      {"widget": "Image_1", "keys": [{"time": 0, "x": 0}, {"time": 0.5, "x": 50}]}]},
    {"name": "2", "duration": 0.25, "tracks": [{"widget": "Nobody", "keys": [{"time": 0, "x": 5}]}]}
  ]
})";

class LayoutActionTest : public WidgetsTest {
protected:
    // The pictures are written before the load because the image takes its size from its picture.
    // root holds the tree; image and button are plain pointers into it and dangle once it goes.
    LayoutActionTest() {
        assets_.writePng("ui/a.png", 10, 10);
        assets_.writePng("ui/b.png", 20, 20);
        root = load("ui/Animated.json", kAnimated);
        image = dynamic_cast<ImageView*>(root->findWidget("Image_1"));
        button = dynamic_cast<Button*>(root->findWidget("Button_1"));
    }

    LayoutActionManager& manager() { return LayoutActionManager::getInstance(); }

    RefPtr<Widget> root;
    ImageView* image = nullptr;
    Button* button = nullptr;
};

TEST_F(LayoutActionTest, KeyFramesAreLinearBetweenThemAndHeldAround) {
    ASSERT_NE(image, nullptr);
    int ended = 0;
    LayoutAction* action = manager().playAction("Animated.json", "Animation0", [&] { ++ended; });
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action, manager().getAction("ui/Animated.json", "Animation0"));  // by the file's name
    EXPECT_EQ(action->getDuration(), 1.0f);
    EXPECT_TRUE(action->isPlaying());
    EXPECT_FALSE(action->isLooping());
    // The first pose is taken at once; a property is only set where a key gives it.
    EXPECT_EQ(image->getPositionX(), 0);
    EXPECT_EQ(image->getPositionY(), 8);
    EXPECT_EQ(image->getOpacity(), 0);
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(image->getRotation(), 90);  // before its only key: held

    // A quarter of the way to frame 30: opacity is 255 * 0.25 = 63.75, rounded to 64, scaleX 1 + 2
    // * 0.25 = 1.5 and the button's y 60 * 0.25 = 15. Visibility and picture cannot be blended and
    // keep their values of frame 0.
    frames(1, 0.25f);
    EXPECT_NEAR(image->getPositionX(), 25, 1e-4);
    EXPECT_EQ(image->getOpacity(), 64);
    EXPECT_NEAR(image->getScaleX(), 1.5f, 1e-4);
    EXPECT_NEAR(button->getPositionY(), 15, 1e-4);
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(image->getTexture(), "ui/a.png");

    frames(1, 0.25f);  // 0.5 s: the stepped keys switch
    EXPECT_TRUE(image->isVisible());
    EXPECT_EQ(image->getTexture(), "ui/b.png");
    EXPECT_EQ(image->getSize(), Size(20, 20));
    EXPECT_EQ(ended, 0);

    // The time is now exactly 1 s, as 0.25 has no rounding error that could push the end into
    // another frame.
    frames(2, 0.25f);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(image->getPositionX(), 100);
    EXPECT_EQ(image->getOpacity(), 255);
    EXPECT_EQ(image->getScaleX(), 3);
    frames(4, 0.25f);
    EXPECT_EQ(ended, 1);
}

TEST_F(LayoutActionTest, ALoopedActionEndsEveryRoundUntilStopped) {
    int rounds = 0;
    LayoutAction* action = manager().playAction("Animated.json", "1", [&] { ++rounds; });
    EXPECT_TRUE(action->isLooping());  // as the file says
    // 0.1 s into the second round, x is 50 * 0.1 / 0.5 = 10. The time beyond the end carries over;
    // a round restarted from 0 would give x = 0.
    frames(3, 0.2f);                   // 0.6 s
    EXPECT_EQ(rounds, 1);
    EXPECT_NEAR(image->getPositionX(), 10, 1e-3);
    frames(3, 0.2f);  // 1.2 s
    EXPECT_EQ(rounds, 2);
    EXPECT_NEAR(image->getPositionX(), 20, 1e-3);

    action->stop();
    EXPECT_FALSE(action->isPlaying());
    frames(10, 0.2f);
    EXPECT_EQ(rounds, 2);
    EXPECT_NEAR(image->getPositionX(), 20, 1e-3);  // left where it was

    // Asked to play once, a looping action plays once.
    manager().playAction("Animated.json", "1", false, [&] { ++rounds; });
    // One second is twice the action's length, so a loop would have added two rounds here instead
    // of one.
    frames(5, 0.2f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(image->getPositionX(), 50);
}

TEST_F(LayoutActionTest, PlayingAgainStartsOverAndTheEndCallBackMayPlayOn) {
    LayoutAction* action = manager().getAction("Animated.json", "Animation0");
    std::vector<std::string> calls;
    action->play([&] {
        calls.push_back("first");
        manager().playAction("Animated.json", "1", false, [&] { calls.push_back("second"); });
    });
    // 0.75 s of 1 s, so the first call-back is not yet due when play() is called again.
    frames(3, 0.25f);
    action->play([&] { calls.push_back("restarted"); });  // from the start, the old call-back gone
    EXPECT_EQ(image->getPositionX(), 0);
    frames(4, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"restarted"}));
    action->play([&] {
        calls.push_back("first");
        manager().playAction("Animated.json", "1", false, [&] { calls.push_back("second"); });
    });
    // The first second ends Animation0, whose call-back starts the other action from inside the
    // frame that ended this one. The next second is more than the 0.5 s that one needs.
    frames(8, 0.25f);
    EXPECT_EQ(calls, (std::vector<std::string>{"restarted", "first", "second"}));
}

TEST_F(LayoutActionTest, AnActionNoFileDefinesStillEndsAfterTheDefaultTime) {
    // getAction() gives null for an unknown action, while playAction() below still returns one, so
    // a caller waiting for the end call-back is not left hanging.
    EXPECT_EQ(manager().getAction("Absent.json", "Animation0"), nullptr);
    int ended = 0;
    LayoutAction* action = manager().playAction("panel/Absent.json", "Animation0", [&] { ++ended; });
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getDuration(), kDefaultLayoutActionDuration);
    // The checks stand at 0.9 s and 1.1 s, clear of the end, so rounding in the sums of 0.1 does
    // not decide them.
    frames(9, 0.1f);
    EXPECT_EQ(ended, 0);
    frames(2, 0.1f);
    EXPECT_EQ(ended, 1);
    manager().playAction("Animated.json", "nope");
    // The directory is dropped from the name, and Absent.json is listed once although it was asked
    // for twice.
    EXPECT_EQ(manager().missingActions(),
              (std::vector<std::string>{"Absent.json: Animation0", "Animated.json: nope"}));

    // A track whose widget the tree lacks moves nothing and the action still ends.
    manager().playAction("Animated.json", "2", [&] { ++ended; });
    frames(3, 0.1f);
    EXPECT_EQ(ended, 2);
}

TEST_F(LayoutActionTest, LoadingTheFileAgainBindsTheSameHandleToTheNewTree) {
    LayoutAction* action = manager().getAction("Animated.json", "Animation0");
    // root still holds the first tree, so both are alive, and the handle taken before this load
    // must stay valid.
    RefPtr<Widget> second = WidgetReader::widgetFromFile("ui/Animated.json");
    EXPECT_EQ(manager().getAction("Animated.json", "Animation0"), action);
    EXPECT_EQ(action->getRoot(), second.get());
    action->play();
    frames(4, 0.25f);
    EXPECT_EQ(second->findWidget("Image_1")->getPositionX(), 100);
    EXPECT_EQ(image->getPositionX(), 7);  // the first tree is left alone
}

TEST_F(LayoutActionTest, ATreeThatGoesStopsItsActions) {
    LayoutAction* action = manager().playAction("Animated.json", "Animation0");
    frames(1, 0.25f);
    // The action must not keep the tree alive by a reference of its own, or it would go on playing
    // here.
    root.reset();
    image = nullptr;
    frame();  // the pool lets the tree go
    EXPECT_FALSE(action->isPlaying());
    EXPECT_EQ(action->getRoot(), nullptr);
    action->play();  // on nothing: it only runs its time
    frames(5, 0.25f);
    EXPECT_FALSE(action->isPlaying());
}

TEST_F(LayoutActionTest, ReleasingTheActionsFromTheEndCallBackIsSafe) {
    // The call-back drops the very action whose end is being reported, so the code that runs it
    // must not rely on that action after the call.
    manager().playAction("Animated.json", "Animation0", [&] { manager().releaseActions(); });
    frames(5, 0.25f);
    EXPECT_EQ(manager().getAction("Animated.json", "Animation0"), nullptr);
}

}  // namespace
}  // namespace stage::ui::test
