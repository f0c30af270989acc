/*
 * Drives a world's level grid as a player would and checks what it shows and where it leads.
 * Progress, items and strength are put into the store first, then open() runs the scene, taps go
 * through the fixture and frames are run until panels, fades and scene changes have had their
 * time. The grid is read through layer_, which holds the layer of the last scene opened and so may
 * be used only while that scene lives. Scene changes are told from the event record: its length is
 * taken before a tap and the entry at that index is looked up after it.
 */
#include "screens/level/LevelLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "battle/panels/LevelInfoLayer.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/menus/MenuItemSprite.h"
#include "engine/ui/scroll/ScrollView.h"
#include "engine/ui/text/Label.h"
#include "engine/ui/text/LabelAtlas.h"
#include "progress/GameLevelManager.h"
#include "progress/UserDefaultsDataManager.h"
#include "screens/ScreenFixture.h"
#include "screens/level/LevelScene.h"
#include "services/AccountManager.h"
#include "shop/StrengthHintLayer.h"
#include "widgets/AnimatedMaskLayer.h"

namespace zavro {
namespace {

// At 60 frames a second 0.7 s is 42 frames; one more sees the entrance past its end, so that the
// panel's buttons can be tapped.
constexpr int kEntranceFrames = 43;  // the level info panel's entrance lasts 0.7 s
// A plain character pointer, so a use that appends to it has to make a std::string of one side
// first.
constexpr const char* kLevelUi = "GameImages/level_ui/";

GameManager* game() { return GameManager::sharedManager(); }
UserDefaultsDataManager* userData() { return game()->getUserDefaultsDataManager(); }

// Opens level screens and finds the grid's parts by tag, type and place. The lookups read the
// nodes afresh at each call, so they show the state after the frames run so far.
class LevelLayerTest : public test::ScreenFixture {
protected:
    // Must come after the progress a test stores, as the looks are checked on the grid just as it
    // was built. A second call in a test replaces the layer that grid() gives.
    LevelScene* open(int world) {
        auto* scene = LevelScene::create(world);
        show(scene);
        layer_ = scene->getLevelLayer();
        return scene;
    }
    // The grid of the scene opened last (alive until a scene change ends).
    LevelLayer* grid() const { return layer_; }
    // The menu's children carry their level number as tag. Null when there is no such child or it
    // is another kind of node, so callers assert on it before reading further.
    stage::MenuItemSprite* item(int level) const {
        return dynamic_cast<stage::MenuItemSprite*>(grid()->getLevelMenu()->getChildByTag(level));
    }
    // A null look or one that is no sprite gives "(none)", so a comparison fails with a readable
    // text instead of a crash.
    static std::string picture(stage::Node* look) {
        auto* sprite = dynamic_cast<stage::Sprite*>(look);
        return sprite ? sprite->getTextureFile() : "(none)";
    }
    // Looks at direct children only and takes the first match. Null means that the look carries no
    // number, which is how a locked level is recognised.
    static const stage::LabelAtlas* number(stage::Node* look) {
        for (stage::Node* child : look->getChildren()) {
            if (auto* label = dynamic_cast<stage::LabelAtlas*>(child)) return label;
        }
        return nullptr;
    }
    // The stars under a level's button, from left to right.
    std::vector<stage::Sprite*> starsOf(int level) const {
        // Stars are not children of the button but lie beside it in the scrolled container, so
        // they are matched by place.
        const stage::Vec2 button = item(level)->getPosition();
        std::vector<stage::Sprite*> found;
        for (stage::Node* child : grid()->getScrollView()->getContainer()->getChildren()) {
            auto* star = dynamic_cast<stage::Sprite*>(child);
            // Buttons, labels and other nodes share the container; a sprite at z-order 1 is what
            // counts as a star.
            if (!star || child->getZOrder() != 1) continue;
            const stage::Vec2 at = star->getPosition();
            // The window is narrower than the grid's pitch. For level 1 at (92, 615) its stars lie
            // 48 below and at most 32 aside; those of the next column start 118 aside and those of
            // the next row 183 below, so both fall out.
            if (at.y < button.y && button.y - at.y < 100 && std::abs(at.x - button.x) < 75) found.push_back(star);
        }
        // The container's order of children says nothing about left and right, and the callers
        // compare position by position.
        std::sort(found.begin(), found.end(),
                  [](stage::Sprite* a, stage::Sprite* b) { return a->getPosition().x < b->getPosition().x; });
        return found;
    }
    // Their pictures.
    std::vector<std::string> stars(int level) const {
        std::vector<std::string> pictures;
        for (stage::Sprite* star : starsOf(level)) {
            const std::string& file = star->getTextureFile();
            // Keeps what follows the last slash. Without a slash rfind gives npos, which wraps to
            // 0 when 1 is added, and the whole name stays.
            pictures.push_back(file.substr(file.rfind('/') + 1));
        }
        return pictures;
    }
    // The class of the scene that took over after `before` scene changes.
    std::string sceneAfter(size_t before) const {
        // The count taken before the tap is the index of the first change after it: with 1
        // recorded before, scenes[1] is the new one. No change yet gives "(none)".
        const auto scenes = events("scene");
        return scenes.size() > before ? scenes[before]["class"].get<std::string>() : "(none)";
    }
    // Returns null when the tap opened nothing, as for a locked level.
    LevelInfoLayer* openLevel(int level) {
        tapTag(level);
        runFrames(kEntranceFrames);
        return grid()->getLevelInfoLayer();
    }

private:
    // Not owned; null until open() has run.
    LevelLayer* layer_ = nullptr;
};

TEST_F(LevelLayerTest, TheGridHasFourColumnsAndFiveRowsInAClippingView) {
    LevelScene* scene = open(1);
    LevelLayer* layer = scene->getLevelLayer();
    stage::ScrollView* view = layer->getScrollView();
    EXPECT_EQ(view->getPosition(), (stage::Vec2{0, 133}));
    EXPECT_EQ(view->getViewSize(), (stage::Size{640, 675}));
    EXPECT_EQ(view->getContainer()->getContentSize(), (stage::Size{640, 675}));
    EXPECT_FALSE(view->isTouchEnabled()) << "nothing scrolls the grid";
    EXPECT_TRUE(view->isClippingToBounds());
    EXPECT_EQ(layer->getLevelMenu()->getParent(), view->getContainer());

    // The count comes from the level manager, so the menu is checked against the same source the
    // game uses.
    const int count = game()->getGameLevelManager()->getLevelCount(1);
    EXPECT_EQ(layer->getLevelMenu()->getChildren().size(), static_cast<size_t>(count));
    EXPECT_EQ(layer->getPageCount(), 1);
    struct Place {
        int level;
        stage::Vec2 centre;
    };
    // Columns lie 150 apart from 92 and rows 135 apart from 615 downwards, filled row by row.
    // Level 6 is the second of the second row: 92 + 150 = 242 and 615 - 135 = 480. Level 17 starts
    // the fifth row at 615 - 4 * 135 = 75.
    for (const Place& p : {Place{1, {92, 615}}, Place{4, {542, 615}}, Place{6, {242, 480}},
                           Place{17, {92, 75}}, Place{20, {542, 75}}}) {
        ASSERT_NE(item(p.level), nullptr) << p.level;
        EXPECT_EQ(item(p.level)->getPosition(), p.centre) << p.level;
        EXPECT_FALSE(item(p.level)->isPressAnimationEnabled()) << p.level;
    }
    // Level 1's number in the level font on both looks.
    for (stage::Node* look : {item(1)->getNormalImage(), item(1)->getSelectedImage()}) {
        const stage::LabelAtlas* label = number(look);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), "1");
        EXPECT_EQ(label->getCharMapFile(), "GameImages/font/32x50.png");
        const stage::Size size = look->getContentSize();
        EXPECT_EQ(label->getPosition(), (stage::Vec2{size.width / 2, size.height / 2})) << "centred";
    }
}

TEST_F(LevelLayerTest, StarsLightFromTheLeftAndPickTheButton) {
    struct Case {
        int level;
        int stored;
        int picture;  // starbg_<picture>
        std::vector<std::string> stars;
    };
    const std::string on = "star.png", off = "star_locked.png";
    const std::vector<Case> cases{{1, 0, 0, {off, off, off}},
                                  {2, 1, 1, {on, off, off}},
                                  {3, 2, 2, {on, on, off}},
                                  {4, 3, 3, {on, on, on}},
                                  {5, 9, 3, {on, on, on}}};  // a damaged store
    for (const Case& c : cases) {
        // Level 1 is open in a fresh store, so only the others need unlocking before their stars
        // can show.
        if (c.level > 1) userData()->setUnlockedLevel(1, c.level);
        game()->setStar(1, c.level, c.stored);
    }
    open(1);
    for (const Case& c : cases) {
        // The number in the file name is the count of lit stars, held to three: level 5 with 9
        // stored uses starbg_3.png and lights three stars.
        const std::string file = kLevelUi + std::string("starbg_") + std::to_string(c.picture);
        EXPECT_EQ(picture(item(c.level)->getNormalImage()), file + ".png") << c.level;
        EXPECT_EQ(picture(item(c.level)->getSelectedImage()), file + "_selected.png") << c.level;
        EXPECT_EQ(stars(c.level), c.stars) << c.level;
    }
    // A 120-unit button and 40-unit stars: a row across the button's foot,
    // 32 apart about its centre, the whole of each star clear of the button
    // of the row below.
    ASSERT_EQ(item(1)->getContentSize(), (stage::Size{120, 120}));
    const std::vector<stage::Sprite*> first = starsOf(1);
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(first[0]->getContentSize(), (stage::Size{40, 40}));
    // The button reaches down to 615 - 60 = 555, so a star centred at 567 overlaps its foot,
    // spanning 547 to 587.
    EXPECT_EQ(first[0]->getPosition(), (stage::Vec2{60, 567}));
    EXPECT_EQ(first[1]->getPosition(), (stage::Vec2{92, 567}));
    EXPECT_EQ(first[2]->getPosition(), (stage::Vec2{124, 567}));
    const float topOfTheButtonBelow = LevelLayer::levelPosition(5).y + 60;
    // Level 5 lies right below level 1, its top at 480 + 60 = 540. The stars end at 547, which
    // leaves 7 units between them.
    for (const stage::Sprite* star : first) EXPECT_GT(star->getPosition().y - 20, topOfTheButtonBelow);
}

TEST_F(LevelLayerTest, TheWorldIsNamedAboveTheGridAsItsCardNamesIt) {
    const struct {
        int world;
        const char* name;
    } worlds[] = {{1, "FOREST"}, {2, "LIBRARY"}, {3, "VOLCANO"}, {4, "DEEP SEA"}, {5, "CASTLE"}};
    for (const auto& w : worlds) {
        // The name is there as soon as the layer is created; no scene has to run it.
        LevelLayer* layer = LevelLayer::create(w.world);
        ASSERT_NE(layer, nullptr);
        ASSERT_NE(layer->getWorldName(), nullptr) << w.world;
        EXPECT_EQ(layer->getWorldName()->getString(), w.name);
    }
    open(1);
    const stage::Label* name = grid()->getWorldName();
    // Positions in the grid count from the view's lower edge, so kViewBottom lifts them to the
    // layer's. The top row ends at 615 + 60 = 675, the full height of the view.
    const float topOfTheGrid = LevelLayer::kViewBottom + LevelLayer::levelPosition(1).y + 60;
    // The label's position is its middle, so half its height is taken off to get its lower edge.
    EXPECT_GT(name->getPositionY() - name->getContentSize().height / 2, topOfTheGrid);
    EXPECT_FLOAT_EQ(name->getPositionX(), 320);
}

TEST_F(LevelLayerTest, ALockedWorldShowsEveryLevelLocked) {
    // Unlocked levels and stars are stored for world 2 while the world itself stays locked: the
    // world's lock must win over both.
    for (int level = 1; level <= 3; ++level) userData()->setUnlockedLevel(2, level);
    game()->setStar(2, 1, 3);
    open(2);
    ASSERT_FALSE(game()->getGameLevelManager()->isWorldUnlocked(2));
    for (int level = 1; level <= game()->getGameLevelManager()->getLevelCount(2); ++level) {
        ASSERT_NE(item(level), nullptr) << level;
        EXPECT_EQ(picture(item(level)->getNormalImage()), kLevelUi + std::string("starbg_locked.png")) << level;
        EXPECT_EQ(number(item(level)->getNormalImage()), nullptr) << "no number on a locked level";
    }
    EXPECT_EQ(stars(1), (std::vector<std::string>(3, "star_locked.png"))) << "stored stars do not show";
    tapTag(1);
    runFrames(kEntranceFrames);
    EXPECT_EQ(grid()->getLevelInfoLayer(), nullptr);
}

TEST_F(LevelLayerTest, ALockedLevelOfAnUnlockedWorldDoesNothing) {
    open(1);
    EXPECT_EQ(picture(item(2)->getNormalImage()), kLevelUi + std::string("starbg_locked.png"));
    // Counted rather than looked up, so that music or sounds started with the scene do not matter.
    const size_t heard = sounds().size();
    tapTag(2);
    runFrames(kEntranceFrames);
    EXPECT_EQ(grid()->getLevelInfoLayer(), nullptr);
    EXPECT_EQ(sounds().size(), heard) << "not even a click";
    // The mask is shared by the game and may exist from before without hanging anywhere; without a
    // parent it is not on screen.
    EXPECT_FALSE(game()->hasAnimatedMaskLayer() && game()->getAnimatedMaskLayer()->getParent());
}

TEST_F(LevelLayerTest, ALevelOpensItsInfoPanelOverTheMaskAndClosingDropsTheItems) {
    open(1);
    // Put in by hand, as if chosen in the panel, so that there is something for closing to drop.
    game()->addPurchasedItem(10001);
    LevelInfoLayer* panel = openLevel(1);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(sounds().back(), "GameSound/ui_dianji.mp3");
    EXPECT_EQ(panel->getWorld(), 1);
    EXPECT_EQ(panel->getLevel(), 1);
    EXPECT_EQ(panel->getParent(), grid());
    AnimatedMaskLayer* mask = game()->getAnimatedMaskLayer();
    EXPECT_EQ(mask->getParent(), grid());
    EXPECT_EQ(mask->getZOrder(), panel->getZOrder());
    EXPECT_EQ(panel->getZOrder(), grid()->getScrollView()->getZOrder() + 1);
    const auto& children = grid()->getChildren();
    // With equal z-orders the order among the children decides what is drawn and touched on top,
    // so the mask has to come first.
    EXPECT_LT(std::find(children.begin(), children.end(), mask), std::find(children.begin(), children.end(), panel))
        << "the panel lies over the mask";
    tapTag(3);
    EXPECT_EQ(grid()->getLevelInfoLayer(), panel) << "the mask holds the grid's touches";

    tap("Button_16");
    EXPECT_EQ(grid()->getLevelInfoLayer(), nullptr);
    EXPECT_EQ(sounds().back(), "GameSound/ui_close.mp3");
    EXPECT_TRUE(game()->getPurchasedItems().empty());
    runSeconds(1.1f);
    EXPECT_EQ(mask->getParent(), nullptr) << "the mask fades out with the panel";
    EXPECT_TRUE(canTap("return"));
}

TEST_F(LevelLayerTest, PlayKeepsTheChosenItemsAndLoadsTheLevel) {
    // Level 2 is played because level 1 goes through the opening clip instead of straight to
    // loading.
    userData()->setUnlockedLevel(1, 2);
    AccountManager::sharedInstance()->addItem({{10001, 1}});
    open(1);
    ASSERT_NE(openLevel(2), nullptr);
    tap("1");  // the level's one item
    const size_t before = events("scene").size();
    tap("Button_11");
    // Two frames let the play be handled while the fade is still running; the grid must be read
    // now, before the change ends and its scene goes.
    runFrames(2);
    EXPECT_EQ(game()->getPurchasedItems(), std::set<int>{10001});
    EXPECT_EQ(grid()->getLevelInfoLayer(), nullptr);
    runFrames(test::kFadeFrames);
    EXPECT_EQ(sceneAfter(before), "LoadingScene");
}

TEST_F(LevelLayerTest, TheFirstLevelGoesThroughTheOpeningClip) {
    open(1);
    ASSERT_NE(openLevel(1), nullptr);
    const size_t before = events("scene").size();
    tap("Button_11");
    runFrames(test::kFadeFrames);
    EXPECT_EQ(sceneAfter(before), "OpeningAnimationScene");
}

TEST_F(LevelLayerTest, WithoutStrengthPlayShowsTheStrengthPanelOverTheInfoPanel) {
    // Takes away exactly what there is, leaving strength at zero.
    game()->minusStrength(game()->getStrength());
    LevelScene* scene = open(1);
    LevelInfoLayer* panel = openLevel(1);
    ASSERT_NE(panel, nullptr);
    // Stays valid to the end of the test, as neither the strength panel nor the refill changes the
    // scene.
    const size_t before = events("scene").size();
    tap("Button_11");
    StrengthHintLayer* hint = scene->getStrengthHintLayer();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getParent(), scene);
    EXPECT_EQ(grid()->getLevelInfoLayer(), panel);
    EXPECT_EQ(panel->getParent(), grid()) << "the info panel stays";
    EXPECT_EQ(game()->getAnimatedMaskLayer()->getParent(), scene);

    // A refill bought for gems adds five points.
    AccountManager::sharedInstance()->addItem({{10007, 20}});
    tap("Button_8");
    runFrames(2);
    // Strength started from zero and the clock stands still, so the five points come from the
    // refill alone.
    EXPECT_EQ(game()->getStrength(), 5);

    tap("Button_9");
    EXPECT_EQ(scene->getStrengthHintLayer(), nullptr);
    EXPECT_EQ(sounds().back(), "GameSound/ui_close.mp3");
    runSeconds(1.1f);  // the mask fades out
    tap("Button_11");
    runFrames(test::kFadeFrames);
    EXPECT_EQ(sceneAfter(before), "OpeningAnimationScene") << "with strength the play goes on";
}

// Both panels share one mask, which moves from the grid to the scene and back. Each closing is
// given 1.1 s so that its fade-out is over before the next step.
TEST_F(LevelLayerTest, AfterTheStrengthPanelTheNextInfoPanelKeepsItsMask) {
    game()->minusStrength(game()->getStrength());
    open(1);
    openLevel(1);
    tap("Button_11");
    tap("Button_9");
    runSeconds(1.1f);
    tap("Button_16");
    runSeconds(1.1f);
    ASSERT_EQ(grid()->getLevelInfoLayer(), nullptr);

    ASSERT_NE(openLevel(1), nullptr);
    // Long enough for a fade-out left over from the earlier closings to take the mask away from
    // the new panel.
    runSeconds(1.1f);
    AnimatedMaskLayer* mask = game()->getAnimatedMaskLayer();
    EXPECT_EQ(mask->getParent(), grid());
    EXPECT_EQ(static_cast<int>(mask->getOpacity()), 128);
}

TEST_F(LevelLayerTest, TheTopBarsStrengthOpensTheStrengthPanel) {
    LevelScene* scene = open(1);
    tap("strength");
    ASSERT_NE(scene->getStrengthHintLayer(), nullptr);
    EXPECT_EQ(scene->getStrengthHintLayer()->getParent(), scene);
    EXPECT_EQ(game()->getAnimatedMaskLayer()->getParent(), scene);
}

// The change is read from the event record, as the grid's own scene is gone once the fade has
// ended.
TEST_F(LevelLayerTest, ReturnLeadsToTheWorldMap) {
    open(3);
    const size_t before = events("scene").size();
    tap("return");
    EXPECT_EQ(sounds().back(), "GameSound/ui_dianji.mp3");
    runFrames(test::kFadeFrames);
    EXPECT_EQ(sceneAfter(before), "WorldScene");
}

}  // namespace
}  // namespace zavro
