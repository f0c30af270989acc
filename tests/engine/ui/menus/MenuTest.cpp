/*
 * Drives a menu of two image items with simulated touches and checks which item is selected, how
 * it looks and which call-backs run. Touches enter through the headless backend, pass the
 * Director's touch dispatcher in priority order and reach the menu, which picks the item under the
 * finger. Activated items append their name to a list that the tests compare. A second handler,
 * registered where needed, shows which touches the menu let through. Every test ends by purging
 * the Director, since it is shared by the whole process.
 */
#include "engine/ui/menus/Menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/menus/MenuItemImage.h"
#include "support/TempAssetRoot.h"

namespace stage {
namespace {

using zavro::test::TempAssetRoot;

// Claims every touch and swallows it; counts what it hears.
struct Catcher : TouchHandler {
    bool onTouchBegan(Touch&) override {
        ++began;
        return true;
    }
    void onTouchEnded(Touch&) override { ++ended; }
    int began = 0;
    int ended = 0;
};

// Two 40 x 20 items in a menu at the origin: "a" centred at (100, 100) and
// "b" at (200, 100). Each records its name when activated.
class MenuTest : public ::testing::Test {
protected:
    MenuTest() {
        assets.writePng("n.png", 40, 20);
        assets.writePng("s.png", 40, 20);
        assets.writePng("d.png", 40, 20);
        scene = Scene::create();
        Director::getInstance().runWithScene(scene);
        a = makeItem("a", {100, 100});
        b = makeItem("b", {200, 100});
        menu = Menu::create({a, b});
        scene->addChild(menu);
    }
    ~MenuTest() override {
        // The dispatcher was given the address of a member, so it must drop it before the members
        // are destroyed. Purging here, in the destructor body, also happens while the backend
        // still exists.
        Director::getInstance().getTouchDispatcher().removeHandler(&catcher);
        Director::getInstance().purge();
    }

    MenuItemImage* makeItem(const std::string& name, Vec2 at) {
        MenuItemImage* item = MenuItemImage::create("n.png", "s.png", "d.png",
                                                    [this](MenuItem* it) { activated.push_back(it->getName()); });
        item->setName(name);
        item->setPosition(at);
        return item;
    }

    // Each helper sends its event with the same touch id, 1, so a sequence reads as one finger,
    // and then runs a frame so that the checks see the state after it.
    void began(Vec2 at) { backend.touchBegan(1, at), backend.runFrames(1); }
    void moved(Vec2 at) { backend.touchMoved(1, at), backend.runFrames(1); }
    void ended(Vec2 at) { backend.touchEnded(1, at), backend.runFrames(1); }

    TempAssetRoot assets;
    HeadlessBackend backend;
    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemImage* a = nullptr;
    MenuItemImage* b = nullptr;
    std::vector<std::string> activated;
    Catcher catcher;
};

const Vec2 kOnA{100, 100};
// Off the centre of "b" on purpose: the item covers x 180 to 220 and y 90 to 110.
const Vec2 kOnB{205, 95};
const Vec2 kOff{400, 400};

TEST_F(MenuTest, ActivatesTheItemTheFingerLiftsFrom) {
    struct Case {
        const char* what;
        std::vector<Vec2> path;  // began, moves..., ended
        std::vector<std::string> activated;
    };
    // A path of two points has no move at all. The tap near the edge hits (119, 109), one unit
    // inside the corner (120, 110) of "a". The last case shows that the lifting point counts even
    // when no move announced it.
    const Case cases[] = {
        {"a tap", {kOnA, kOnA}, {"a"}},
        {"a tap near the edge", {{119, 109}, {119, 109}}, {"a"}},
        {"moved off and lifted outside", {kOnA, kOff, kOff}, {}},
        {"slid from a to b", {kOnA, kOnB, kOnB}, {"b"}},
        {"off and back on", {kOnA, kOff, kOnA, kOnA}, {"a"}},
        {"began outside every item", {kOff, kOnA, kOnA}, {}},
        {"lifted elsewhere without a move", {kOnA, kOff}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        activated.clear();
        began(c.path.front());
        // Skips the first and last points, which belong to began and ended. For {kOnA, kOff, kOff}
        // only the middle kOff is sent as a move.
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) moved(c.path[i]);
        ended(c.path.back());
        EXPECT_EQ(activated, c.activated);
        // Whatever the path, lifting must leave nothing selected; the next case reuses the same
        // menu.
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
    }
}

TEST_F(MenuTest, TheItemUnderTheFingerIsSelectedAndShowsItsSelectedLook) {
    began(kOnA);
    EXPECT_EQ(menu->getSelectedItem(), a);
    EXPECT_TRUE(a->isSelected());
    EXPECT_TRUE(a->getSelectedImage()->isVisible());
    EXPECT_FALSE(a->getNormalImage()->isVisible());

    moved(kOnB);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(a->getNormalImage()->isVisible());
    EXPECT_TRUE(b->isSelected());

    moved(kOff);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(b->isSelected());

    // The cancel is reported over "a" although the finger had moved off, so a cancel that was
    // treated like a lift would show up as an activation.
    backend.touchCancelled(1, kOnA);
    backend.runFrames(1);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, DisabledItemsAndHiddenMenusTakeNoTouch) {
    // Priority 0 comes after the menu's default priority, so the catcher hears only the touches
    // that the menu refuses.
    Director::getInstance().getTouchDispatcher().addTargetedHandler(&catcher, 0, true);
    b->setEnabled(false);
    EXPECT_TRUE(b->getDisabledImage()->isVisible());
    EXPECT_FALSE(b->getNormalImage()->isVisible());
    EXPECT_FALSE(b->isTouchable());
    EXPECT_TRUE(a->isTouchable());

    began(kOnB);
    ended(kOnB);
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(catcher.began, 1);  // the touch went on to the handler below

    // Sliding onto a disabled item leaves nothing selected.
    began(kOnA);
    moved(kOnB);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    ended(kOnB);
    EXPECT_TRUE(activated.empty());

    b->setEnabled(true);
    EXPECT_TRUE(b->getNormalImage()->isVisible());
    menu->setVisible(false);
    EXPECT_FALSE(a->isTouchable());
    began(kOnA);
    ended(kOnA);
    menu->setVisible(true);
    menu->setEnabled(false);
    began(kOnA);
    ended(kOnA);
    EXPECT_TRUE(activated.empty());
    // One touch on the disabled "b", one on the hidden menu and one on the disabled menu make 3.
    // The slide from "a" to "b" is not among them, because the menu claimed it when it began.
    EXPECT_EQ(catcher.began, 3);
}

TEST_F(MenuTest, TheTouchPriorityDecidesWhoGetsTheTouch) {
    Director::getInstance().getTouchDispatcher().addTargetedHandler(&catcher, 0, true);
    EXPECT_EQ(menu->getTouchPriority(), kDefaultMenuTouchPriority);
    began(kOnA);
    ended(kOnA);
    EXPECT_EQ(activated, std::vector<std::string>{"a"});
    EXPECT_EQ(catcher.began, 0);  // the menu swallowed it

    // Lower numbers are asked first: at 1 the menu comes behind the catcher at 0, which claims the
    // touch.
    menu->setTouchPriority(1);
    began(kOnA);
    ended(kOnA);
    // The list is not cleared in between, so a size of 1 means that the second tap activated
    // nothing.
    EXPECT_EQ(activated.size(), 1u);
    EXPECT_EQ(catcher.began, 1);
    EXPECT_EQ(catcher.ended, 1);
}

TEST_F(MenuTest, ItemsGrowWhilePressedUnlessTheAnimationIsOff) {
    // A resting scale other than 1 shows that the press multiplies the item's own scale instead of
    // setting a fixed one.
    a->setScale(0.5f);
    began(kOnA);
    backend.runFor(0.2);
    EXPECT_FLOAT_EQ(a->getScale(), 0.5f * kMenuItemPressScale);
    moved(kOff);
    backend.runFor(0.2);
    EXPECT_FLOAT_EQ(a->getScale(), 0.5f);
    ended(kOff);

    // Pressed again while still shrinking back: the resting scale holds.
    began(kOnA);
    backend.runFor(0.2);
    ended(kOnA);
    // Two frames are too few for the shrinking to finish. If the next press took the current scale
    // for the resting one, the item would grow a little more with every quick tap.
    backend.runFrames(2);
    began(kOnA);
    backend.runFor(0.2);
    EXPECT_FLOAT_EQ(a->getScale(), 0.5f * kMenuItemPressScale);
    // Switched off while grown: back to rest at once.
    a->setPressAnimationEnabled(false);
    EXPECT_FLOAT_EQ(a->getScale(), 0.5f);
    ended(kOnA);

    began(kOnA);
    backend.runFor(0.2);
    EXPECT_FLOAT_EQ(a->getScale(), 0.5f);
    ended(kOnA);
    // The first press slid off and does not count. The other three were lifted on the item,
    // including the one during which the animation was switched off.
    EXPECT_EQ(activated.size(), 3u);
}

TEST_F(MenuTest, ACallBackMayRemoveTheMenu) {
    // Takes the place of the recording call-back, and removes the menu while the menu is still
    // handling the very touch that set it off.
    a->setCallback([this](MenuItem*) { menu->removeFromParent(); });
    began(kOnA);
    ended(kOnA);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    began(kOnA);  // nothing listens any more
    ended(kOnA);
    EXPECT_TRUE(activated.empty());
}

TEST_F(MenuTest, LeavingTheSceneLetsGoOfTheFinger) {
    // Removal from the scene could drop the last reference; this one keeps the menu and its items
    // valid for the checks that follow.
    RefPtr<Menu> keep(menu);
    began(kOnA);
    menu->removeFromParent();
    EXPECT_FALSE(a->isSelected());
    EXPECT_FALSE(Director::getInstance().getTouchDispatcher().hasHandler(menu));
    ended(kOnA);
    EXPECT_TRUE(activated.empty());
}

TEST(MenuItemTest, LooksFallBackToTheNormalOneAndGiveTheSize) {
    TempAssetRoot assets;
    assets.writePng("n.png", 30, 12);
    Sprite* normal = Sprite::create("n.png");
    MenuItemSprite* item = MenuItemSprite::create(normal, nullptr, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 12));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The look sits with its lower left corner at the item's origin, so it covers the item exactly
    // although the item itself is anchored at its middle.
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    item->selected();
    EXPECT_TRUE(normal->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_TRUE(normal->isVisible());
    item->activate();  // no call-back, disabled: nothing happens

    // An image without a selected look, and picture names that are missing.
    MenuItemImage* image = MenuItemImage::create("absent.png", "", nullptr);
    EXPECT_EQ(image->getSelectedImage(), nullptr);
    EXPECT_EQ(image->getContentSize(), kMissingPictureSize);
    // A plain TEST has no fixture destructor to do this.
    Director::getInstance().purge();
}

}  // namespace
}  // namespace stage
