/*
 * Runs a PasterLayer over the shipped assets and checks which stickers it shows, where its parts
 * stand, how its worlds turn and how it closes. Tests that need stickers record stars in the
 * shared GameManager before they open the album, then read the texture found in a slot of the
 * shown shelf. Worlds are turned by button, by swipe or by a direct call, and the world number,
 * its label and the stickers must follow.
 */
#include "widgets/PasterLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ShippedAssetsFixture.h"
#include "app/GameManager.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "support/NodeBoxes.h"

namespace zavro {
namespace {

using test::overlap;
using test::worldBox;

// Counts the calls, so a test can tell that a later press on home was no longer reported.
struct Closing : PasterLayerListener {
    void onPasterLayerClosed() override { ++closed; }
    int closed = 0;
};

class PasterLayerTest : public test::ShippedAssetsFixture {
protected:
    PasterLayer* open() {
        PasterLayer* album = PasterLayer::create();
        scene->addChild(album);
        runFrames(1);
        return album;
    }
    // The sticker of slot `level` (1..20) on the shown shelf, or null for
    // an empty slot.
    static stage::ui::ImageView* sticker(PasterLayer* album, int level) {
        const auto& slots = album->getShelf()->getChildren();
        // The lower bound is tested first because the cast would turn a negative level into a huge
        // number. Levels count from 1 and slots from 0, so level 20 reads index 19.
        if (level < 1 || static_cast<std::size_t>(level) > slots.size()) return nullptr;
        auto* slot = dynamic_cast<stage::ui::Widget*>(slots[static_cast<std::size_t>(level - 1)]);
        // Searches inside this one slot, since every filled slot names its picture the same;
        // finding none is how an empty slot shows.
        return stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(slot, "Image_4");
    }
};

TEST_F(PasterLayerTest, OnlyAThreeStarLevelShowsItsSticker) {
    GameManager* game = GameManager::sharedManager();
    // The arguments are world, level and stars. Levels 1 and 20 cover both ends of the shelf,
    // level 2 falls one star short, and level 3 has no record at all.
    game->setStar(1, 1, 3);
    game->setStar(1, 2, 2);
    game->setStar(1, 20, 3);
    PasterLayer* album = open();
    EXPECT_EQ(album->getWorld(), 1);
    EXPECT_EQ(album->getWorldLabel()->getString(), "1/5");
    ASSERT_EQ(album->getShelf()->getChildren().size(), 20u);
    ASSERT_NE(sticker(album, 1), nullptr);
    EXPECT_EQ(sticker(album, 1)->getTexture(), "GameImages/pasters/paster_1_1.png");
    EXPECT_EQ(sticker(album, 2), nullptr) << "two stars earn no sticker";
    EXPECT_EQ(sticker(album, 3), nullptr);
    ASSERT_NE(sticker(album, 20), nullptr);
    EXPECT_EQ(sticker(album, 20)->getTexture(), "GameImages/pasters/paster_1_20.png");
}

// The title with its word on how stickers are earned, the page of shelves,
// the world count on its plate and the buttons each stand whole inside the
// canvas, none over another.
TEST_F(PasterLayerTest, TitleShelvesCountAndButtonsStandApartInsideTheCanvas) {
    PasterLayer* album = open();
    stage::ui::Widget* root = album->getTouchGroup()->getRootWidget();
    std::vector<std::pair<std::string, stage::Rect>> parts;
    for (const char* name : {"title", "frame", "count_plate", "home", "left", "right"}) {
        stage::ui::Widget* part = stage::ui::UIHelper::seekWidgetByName(root, name);
        ASSERT_NE(part, nullptr) << name;
        parts.emplace_back(name, worldBox(*part));
    }
    // Added last, so the pair below comes up as count_plate first and count second, the one order
    // in which the exception for them applies.
    parts.emplace_back("count", worldBox(*album->getWorldLabel()));
    const stage::Rect canvas{0, 0, 640, 960};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto& [name, box] = parts[i];
        EXPECT_TRUE(box.minX() >= 0 && box.minY() >= 0 && box.maxX() <= canvas.maxX() && box.maxY() <= canvas.maxY())
            << name << " reaches out of the canvas";
        // Starting at i + 1 meets each pair once: seven parts make 21 pairs, of which 20 must not
        // overlap.
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            if (name == "count_plate" && parts[j].first == "count") continue;  // the count sits on its plate
            EXPECT_FALSE(overlap(box, parts[j].second)) << name << " covers " << parts[j].first;
        }
    }
    expectDrawnWhole();
}

TEST_F(PasterLayerTest, SlotsStandInRowsOfFour) {
    PasterLayer* album = open();
    const auto& slots = album->getShelf()->getChildren();
    ASSERT_EQ(slots.size(), 20u);
    // Index i stands in column i % 4 and row i / 4, with columns 133.9 apart and rows 175.9 apart
    // going down. Index 19 is column 3, row 4, at about (469.9, 87.0).
    EXPECT_EQ(slots[0]->getPosition(), (stage::Vec2{68.2f, 790.6f}));
    EXPECT_EQ(slots[3]->getPosition(), (stage::Vec2{68.2f + 3 * 133.9f, 790.6f}));
    EXPECT_EQ(slots[4]->getPosition(), (stage::Vec2{68.2f, 790.6f - 175.9f}));
    EXPECT_EQ(slots[19]->getPosition(), (stage::Vec2{68.2f + 3 * 133.9f, 790.6f - 4 * 175.9f}));
    // No stars are set here and the fixture's store is fresh, so every slot must be empty.
    for (int level = 1; level <= 20; ++level) EXPECT_EQ(sticker(album, level), nullptr) << level;
}

TEST_F(PasterLayerTest, TurningShowsTheStickersOfTheOtherWorld) {
    GameManager::sharedManager()->setStar(2, 5, 3);
    PasterLayer* album = open();
    tap("right");
    EXPECT_EQ(album->getWorld(), 2);
    EXPECT_EQ(album->getWorldLabel()->getString(), "2/5");
    ASSERT_NE(sticker(album, 5), nullptr);
    EXPECT_EQ(sticker(album, 5)->getTexture(), "GameImages/pasters/paster_2_5.png");
    tap("left");
    EXPECT_EQ(album->getWorld(), 1);
    // Slot 5 held a sticker a moment ago in world 2; finding it empty shows that turning clears
    // what the other world put there.
    EXPECT_EQ(sticker(album, 5), nullptr);
}

TEST_F(PasterLayerTest, WorldsAboveFiveShowTheDefaultSticker) {
    GameManager::sharedManager()->setStar(6, 1, 3);
    PasterLayer* album = open();
    // The buttons and swipes go round worlds 1 to 5, so world 6 has to be asked for directly.
    album->refreshWithWorld(6);
    ASSERT_NE(sticker(album, 1), nullptr);
    EXPECT_EQ(sticker(album, 1)->getTexture(), "GameImages/pasters/paster_default.png");
}

// A button that is not null decides the case and dx is then not read; with a null button the case
// is a swipe.
struct Turn {
    const char* name;
    int from;
    float dx;  // a swipe of dx pixels; 0: the button of the name
    const char* button;
    int to;
};

class PasterLayerTurns : public PasterLayerTest, public ::testing::WithParamInterface<Turn> {};

TEST_P(PasterLayerTurns, ButtonsAndSwipesTurnRoundTheFiveWorlds) {
    const Turn& turn = GetParam();
    // A new album starts at world 1 and is stepped right until it shows the wanted world, four
    // steps for world 5. The cases must keep `from` within 1 to 5, as the steps go round those
    // worlds and would never meet another.
    PasterLayer* album = open();
    while (album->getWorld() != turn.from) album->toRightShelf();
    if (turn.button) {
        tap(turn.button);
    } else {
        // The finger also drifts 10 points upwards, so the swipe need not be perfectly level to
        // count.
        drag({320, 500}, {320 + turn.dx, 510});
    }
    EXPECT_EQ(album->getWorld(), turn.to);
    EXPECT_EQ(album->getWorldLabel()->getString(), std::to_string(turn.to) + "/5");
}

// Turning wraps at both ends, 1 to 5 and 5 to 1. The swipe cases pin the threshold: 20 pixels
// either way stay and 21 turn, with a swipe to the left going on to the next world.
INSTANTIATE_TEST_SUITE_P(
    Cases, PasterLayerTurns,
    ::testing::Values(Turn{"leftFromOne", 1, 0, "left", 5}, Turn{"rightFromFive", 5, 0, "right", 1},
                      Turn{"rightFromTwo", 2, 0, "right", 3}, Turn{"leftFromThree", 3, 0, "left", 2},
                      Turn{"swipeLeftTurnsOn", 1, -21, nullptr, 2}, Turn{"swipeRightTurnsBack", 1, 21, nullptr, 5},
                      Turn{"swipeOfTwentyLeftStays", 3, -20, nullptr, 3},
                      Turn{"swipeOfTwentyRightStays", 3, 20, nullptr, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PasterLayerTest, HomeTellsTheListenerWhoRemovesTheAlbum) {
    Closing closing;
    // The reference keeps the album alive once it has removed itself, so its parent can still be
    // read at the end.
    stage::RefPtr<PasterLayer> album(open());
    album->registerListener(&closing);
    tap("home");
    EXPECT_EQ(closing.closed, 1);
    EXPECT_EQ(album->getParent(), scene) << "the listener removes the album";
    album->unregisterListener();
    tap("home");
    EXPECT_EQ(closing.closed, 1);
    // With nobody registered the album takes itself out of the scene, and the count above stays at
    // 1.
    EXPECT_EQ(album->getParent(), nullptr);
}

TEST_F(PasterLayerTest, TheAlbumClaimsEveryTouch) {
    struct Below : stage::TouchHandler {
        // Counts the touch and claims it; the comma makes the result true whatever the count is.
        bool onTouchBegan(stage::Touch&) override { return ++began, true; }
        int began = 0;
    } below;
    stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(&below, 0, true);
    PasterLayer* album = open();
    backend.tap({320, 500});
    runFrames(1);
    EXPECT_EQ(below.began, 0);
    // A hidden album must let touches pass. The tap that now arrives also proves that the handler
    // works, so the zero before it was the album's doing.
    album->setVisible(false);
    backend.tap({320, 500});
    runFrames(1);
    EXPECT_EQ(below.began, 1);
    // The handler is a local object and the dispatcher was given its address, so it must be taken
    // out before the test returns.
    stage::Director::getInstance().getTouchDispatcher().removeHandler(&below);
}

TEST_F(PasterLayerTest, TheShippedAlbumDrawsWhole) {
    // Earns one sticker, so the drawing includes a filled slot as well as empty ones.
    GameManager::sharedManager()->setStar(1, 1, 3);
    open();
    runFrames(30);
    expectDrawnWhole();
}

}  // namespace
}  // namespace zavro
