/*
 * Checks the order in which KeyboardDispatcher offers a key to its handlers, and what happens when
 * the list changes. Recorder handlers write what they hear into one list owned by the fixture, so
 * a single comparison at the end of a test shows who was asked and in what order.
 */
#include "engine/events/KeyboardDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace stage {
namespace {

struct Recorder : KeyboardHandler {
    Recorder(std::string name, std::vector<std::string>& heard, bool takes = true)
        : name(std::move(name)), heard(heard), takes(takes) {}
    bool onKeyPressed(const std::string& key) override {
        heard.push_back(name + ":" + key);
        // Runs in the middle of a dispatch, before the answer is returned, which lets a test
        // change the handler list at that point.
        if (then) then();
        return takes;
    }
    std::string name;
    std::vector<std::string>& heard;
    bool takes;
    std::function<void()> then;
};

class KeyboardDispatcherTest : public ::testing::Test {
protected:
    // The dispatcher is a shared instance that outlives the test, while the recorders are locals
    // already destroyed here, so their pointers must not stay registered.
    void TearDown() override { keyboard.removeAllHandlers(); }
    KeyboardDispatcher& keyboard = KeyboardDispatcher::getInstance();
    std::vector<std::string> heard;
};

TEST_F(KeyboardDispatcherTest, TheLatestHandlerIsAskedFirstAndTheFirstTakerWins) {
    Recorder screen("screen", heard), panel("panel", heard, false), top("top", heard);
    keyboard.addHandler(&screen);
    keyboard.addHandler(&panel);
    // Adding the same handler twice has no further effect: "panel:Back" is heard once.
    keyboard.addHandler(&panel);
    EXPECT_TRUE(keyboard.dispatch("Back"));
    keyboard.addHandler(&top);
    EXPECT_TRUE(keyboard.dispatch("A"));
    keyboard.removeHandler(&top);
    keyboard.removeHandler(&screen);
    EXPECT_FALSE(keyboard.dispatch("Space"));
    EXPECT_EQ(heard, (std::vector<std::string>{"panel:Back", "screen:Back", "top:A", "panel:Space"}));
}

TEST_F(KeyboardDispatcherTest, HandlersComingAndGoingDuringADispatchAreSafe) {
    Recorder below("below", heard, false), above("above", heard, false), added("added", heard);
    keyboard.addHandler(&below);
    keyboard.addHandler(&above);
    above.then = [&] {
        keyboard.removeHandler(&below);
        keyboard.addHandler(&added);
    };
    // The removed handler is skipped at once, but the one added has to wait for the next dispatch,
    // so nobody takes this key. On the second Enter, "added" is the latest, takes the key, and
    // "above" is not asked.
    EXPECT_FALSE(keyboard.dispatch("Enter"));
    above.then = nullptr;
    EXPECT_TRUE(keyboard.dispatch("Enter"));
    EXPECT_EQ(heard, (std::vector<std::string>{"above:Enter", "added:Enter"}));
}

}  // namespace
}  // namespace stage

namespace stage {
namespace {

TEST_F(KeyboardDispatcherTest, TheFirstHandlerIsAskedBeforeHandlersAddedLater) {
    Recorder outer("outer", heard, false), panel("panel", heard);
    keyboard.setFirstHandler(&outer);
    keyboard.addHandler(&panel);
    EXPECT_TRUE(keyboard.dispatch("Back"));
    // While outer declined, the key went on to panel; now that it takes the key, panel hears
    // nothing.
    outer.takes = true;
    EXPECT_TRUE(keyboard.dispatch("Back"));
    keyboard.setEnabled(false);
    EXPECT_FALSE(keyboard.dispatch("Back"));
    keyboard.setEnabled(true);
    // removeHandler also clears the first handler, so the next key goes straight to panel.
    keyboard.removeHandler(&outer);
    EXPECT_EQ(keyboard.firstHandler(), nullptr);
    EXPECT_TRUE(keyboard.dispatch("A"));
    EXPECT_EQ(heard, (std::vector<std::string>{"outer:Back", "panel:Back", "outer:Back", "panel:A"}));
}

}  // namespace
}  // namespace stage
