// Buttons and menu items set to answer the back key: pressed as a tap would
// press them, held while their panel cannot answer yet, passed over when
// their panel is not on screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WidgetsFixture.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutActionManager.h"

namespace stage::ui::test {
namespace {

// A panel whose close button comes in with the panel's "Animation0".
const char* kPanel = R"({
  "root": {"type": "Layout", "name": "panel", "children": [
    {"type": "Button", "name": "close", "x": 50, "y": 50, "normal": "a.png"}]},
  "actions": [
    {"name": "Animation0", "duration": 0.5, "tracks": [
      {"widget": "panel", "keys": [{"time": 0, "scaleX": 0.5}, {"time": 0.5, "scaleX": 1}]}]},
    {"name": "glow", "loop": true, "duration": 0.5, "tracks": [
      {"widget": "close", "keys": [{"time": 0, "opacity": 200}, {"time": 0.5, "opacity": 255}]}]}
  ]
})";

// Sends one back key and tells whether anything took it, which is not the same as a button having
// been pressed.
bool back() { return KeyboardDispatcher::getInstance().dispatch("Back"); }

class BackKeyButtonTest : public WidgetsTest {
protected:
    // The layouts are loaded from ui/ and name their picture without a folder, so it has to lie
    // beside them.
    BackKeyButtonTest() { assets_.writePng("ui/a.png", 20, 20); }

    // A panel in the running scene, its close button answering the back key
    // and counting what it hears.
    Button* openPanel() {
        Widget* panel = load("ui/Panel.json", kPanel);
        panelGroup = group(panel);
        auto* close = dynamic_cast<Button*>(panel->findWidget("close"));
        close->setBackKey(true);
        close->addTouchEventListener([this](Widget*, TouchEventType type) { heard.push_back(type); });
        return close;
    }

    TouchGroup* panelGroup = nullptr;
    // Filled by the close button of any panel opened in the test, so a test that opens several has
    // to clear it in between.
    std::vector<TouchEventType> heard;
};

// Two results are checked separately. A key that is taken without a press is held: the button
// cannot answer, yet the key goes no further because its panel is on screen. A key that is not
// taken was passed over. The opening animation holds the key, while the looping glow does not,
// since waiting for a loop to end would block the button for good.
TEST_F(BackKeyButtonTest, TheKeyPressesTheButtonOnlyWhenATapWouldAndIsHeldWhileThePanelIsSeen) {
    using Prepare = std::function<void(Button*, TouchGroup*)>;
    const struct {
        const char* what;
        Prepare prepare;
        bool taken;
        bool pressed;
    } cases[] = {
        {"ready", [](Button*, TouchGroup*) {}, true, true},
        {"disabled", [](Button* b, TouchGroup*) { b->setEnabled(false); }, true, false},
        {"not touch enabled", [](Button* b, TouchGroup*) { b->setTouchEnabled(false); }, true, false},
        {"its panel opening",
         [](Button*, TouchGroup*) { LayoutActionManager::getInstance().playAction("Panel.json", "Animation0"); }, true,
         false},
        {"a looping glow on it",
         [](Button*, TouchGroup*) { LayoutActionManager::getInstance().playAction("Panel.json", "glow"); }, true,
         true},
        {"its panel hidden", [](Button*, TouchGroup* g) { g->setVisible(false); }, false, false},
        {"out of the scene", [](Button*, TouchGroup* g) { g->removeFromParent(); }, false, false},
        {"no longer set", [](Button* b, TouchGroup*) { b->setBackKey(false); }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        Button* close = openPanel();
        // Each change is made after the panel is in the scene with its back key set, so the
        // button's state has to be looked at when the key arrives. Actions are played by the plain
        // file name, although the layout was loaded from ui/.
        c.prepare(close, panelGroup);
        EXPECT_EQ(back(), c.taken);
        // A press is heard as the same pair a tap gives, Began and then Ended, within the one
        // dispatch.
        EXPECT_EQ(heard, c.pressed ? (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Ended})
                                   : std::vector<TouchEventType>{});
        // Each case loads the same file again, so an animation still playing from this one must
        // not carry over and hold the next button.
        LayoutActionManager::getInstance().releaseActions();
        panelGroup->removeFromParent();
    }
}

TEST_F(BackKeyButtonTest, ThePanelOpenedLastIsAskedFirst) {
    Button* below = openPanel();
    std::vector<std::string> pressed;
    // Counts just the end of a press; Began is heard as well and would put two entries in the list
    // for one key.
    below->addTouchEventListener([&](Widget*, TouchEventType type) {
        if (type == TouchEventType::Ended) pressed.push_back("below");
    });
    Widget* top = load("ui/Top.json", R"({"root": {"type": "Button", "name": "top", "normal": "a.png"}})");
    auto* topButton = dynamic_cast<Button*>(top);
    ASSERT_NE(topButton, nullptr);
    topButton->setBackKey(true);
    TouchGroup* topGroup = group(top);
    // The top panel closes itself when pressed, as a panel's close button does.
    topButton->addTouchEventListener([&](Widget*, TouchEventType type) {
        if (type != TouchEventType::Ended) return;
        pressed.push_back("top");
        // The group leaves the scene while the key is still being dispatched, so the dispatcher
        // has to cope with handlers going away under it. The first key must stop here all the
        // same, and the second then finds the lower button.
        topGroup->removeFromParent();
    });
    EXPECT_TRUE(back());
    EXPECT_TRUE(back());
    EXPECT_EQ(pressed, (std::vector<std::string>{"top", "below"}));
}

TEST_F(BackKeyButtonTest, AMenuItemIsActivatedWhileEnabled) {
    int activated = 0;
    MenuItem* item = MenuItem::create([&](MenuItem*) { ++activated; });
    item->setContentSize({40, 40});
    item->setBackKey(true);
    Menu* menu = Menu::create({item});
    scene().addChild(menu);
    EXPECT_TRUE(back());
    EXPECT_EQ(activated, 1);
    // The item stays disabled from here on. It still takes the key while its menu is visible, so
    // the two refusals at the end come from the menu being hidden or removed, not from the item's
    // state.
    item->setEnabled(false);
    EXPECT_TRUE(back()) << "its menu is on screen";
    EXPECT_EQ(activated, 1);
    menu->setVisible(false);
    EXPECT_FALSE(back());
    menu->removeFromParent();
    EXPECT_FALSE(back());
}

}  // namespace
}  // namespace stage::ui::test
