/*
 * Runs the world map over stored stars and unlocked worlds and checks its list, padlocks,
 * purchases and daily check-in. A world opens in one of two ways: enough stars make the list
 * scroll to it and its padlock play, and it is stored when the padlock opens; bought with gems, it
 * is stored at once and the padlock only follows. Tests store the progress first, then open() the
 * scene and move time on in steps laid around a scroll that starts one second in and lasts one
 * more. Padlock animations are read from the shared action manager by file name.
 */
#include "screens/world/WorldLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/ListView.h"
#include "progress/GameLevelManager.h"
#include "progress/UserDefaultsDataManager.h"
#include "screens/ScreenFixture.h"
#include "screens/level/LevelLayer.h"
#include "screens/level/LevelScene.h"
#include "screens/world/WorldScene.h"
#include "services/AccountManager.h"
#include "shop/CheckinLayer.h"
#include "shop/PopupShopLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

constexpr const char* kUnlockSound = "GameSound/unlock_world.mp3";

// Each test stores its progress, then sets layer from open(); scrolled() and bringIntoView() read
// that member and need it set.
class WorldLayerTest : public test::ScreenFixture {
protected:
    // Three stars a level, world after world from world 1, then the rest.
    static void giveStars(int total) {
        // With 70, world 1 takes 20 * 3 = 60, and in world 2 levels 1 to 3 take three each and
        // level 4 the last one. Stars beyond what all the worlds hold are dropped.
        GameManager* manager = GameManager::sharedManager();
        for (int world = 1; world <= WorldLayer::kWorldCount && total > 0; ++world) {
            for (int level = 1; level <= 20 && total > 0; ++level) {
                manager->setStar(world, level, std::min(total, 3));
                // Takes three even where fewer were given; a total below zero then ends both
                // loops.
                total -= 3;
            }
        }
    }
    static void unlockUpTo(int world) {
        // World 1 is open from the start, so unlockUpTo(1) does nothing.
        for (int w = 2; w <= world; ++w) GameManager::sharedManager()->getGameLevelManager()->unlockWorld(w);
    }
    static bool isUnlocked(int world) {
        return GameManager::sharedManager()->getGameLevelManager()->isWorldUnlocked(world);
    }

    // Check-in is off unless asked for, so that its panel does not cover the list in the other
    // tests.
    WorldLayer* open(int world, bool checkIn = false) {
        auto* scene = WorldScene::create(world, checkIn, false);
        show(scene);
        return scene ? scene->getWorldLayer() : nullptr;
    }
    float scrolled() const { return layer->getListView()->getScrollPercent(); }
    // The name is built from the world, such as NewUijiesuo_3.json for world 3. Callers assert
    // that the action is there before they read it.
    stage::ui::LayoutAction* padlock(int world) const {
        return stage::ui::LayoutActionManager::getInstance().getAction(
            "NewUijiesuo_" + std::to_string(world) + ".json", "Animation0");
    }
    long unlockSounds() const {
        const std::vector<std::string> played = sounds();
        return std::count(played.begin(), played.end(), kUnlockSound);
    }
    // Finds the first direct child of the type, or null; a node nested deeper is not found. It
    // tells whether a popup is open on the layer.
    template <class T>
    T* childOf(stage::Node* parent) const {
        for (stage::Node* child : parent->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }
    // The list showing a world's card, so that a finger can reach it.
    void bringIntoView(int world) {
        // The first two worlds are in sight at 0, and each further one takes a third of the way:
        // world 4 gives 2 * 100 / 3 = 66.7 and world 5 gives 100.
        layer->getListView()->jumpToPercentHorizontal(std::max(world - 2, 0) * 100.0f / 3.0f);
        runFrames(1);
    }

    WorldLayer* layer = nullptr;
};

TEST_F(WorldLayerTest, ListHoldsTheWorldsWithTheirStarsAndLocks) {
    // World 1 is filled and world 2 has 10, giving 60/60 and 10/60. That is too few to earn world
    // 3, so nothing waits to be unlocked.
    giveStars(70);
    unlockUpTo(2);
    layer = open(1);
    ASSERT_NE(layer, nullptr);
    // An empty item, the five worlds, the teaser card, an empty item.
    ASSERT_EQ(layer->getListView()->getItems().size(), 8u);
    EXPECT_EQ(layer->getListView()->getItemsMargin(), 18);
    for (int w = 1; w <= WorldLayer::kWorldCount; ++w) {
        stage::ui::Button* button = layer->getWorldButton(w);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getTag(), w);
        auto* counter = dynamic_cast<stage::LabelAtlas*>(button->getChildByTag(WorldLayer::kStarCounterTag));
        ASSERT_NE(counter, nullptr) << "world " << w;
        EXPECT_EQ(counter->getString(), std::to_string(GameManager::sharedManager()->getAllStarsWithWorld(w)) + "/60");
        EXPECT_EQ(button->getChildByTag(WorldLayer::kLockPanelTag) != nullptr, w > 2) << "world " << w;
    }
    // An open world has a picture of its own for being pressed; a locked one keeps its normal
    // picture and so shows no press.
    EXPECT_EQ(layer->getWorldButton(1)->getTexturePressed(), "GameImages/level_ui/world_1_selected.png");
    EXPECT_EQ(layer->getWorldButton(3)->getTexturePressed(), "GameImages/level_ui/world_3.png");
    EXPECT_EQ(layer->getMinLockedWorld(), 3);
    EXPECT_TRUE(layer->getWorldsToUnlock().empty());
}

TEST_F(WorldLayerTest, EnoughStarsScrollToTheWorldAndUnlockItAfterItsPadlockOpens) {
    // Enough for world 3 but not for world 4, so just one world is due.
    giveStars(110);
    unlockUpTo(2);
    layer = open(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getWorldsToUnlock(), (std::set<int>{3}));

    // The scroll starts after one second, so the list has not moved yet.
    runSeconds(0.9f);
    EXPECT_EQ(scrolled(), 0);
    // Now 2.1 s in: the scroll ended at 2 s and the padlock has just begun.
    runSeconds(1.2f);
    EXPECT_NEAR(scrolled(), 100.0f / 3, 0.01);
    EXPECT_TRUE(layer->isUnlocking());
    EXPECT_EQ(unlockSounds(), 1);
    ASSERT_NE(padlock(3), nullptr);
    EXPECT_TRUE(padlock(3)->isPlaying());
    // An earned world is stored only when its padlock has opened; the stars remain, so a game
    // closed before that can earn it again.
    EXPECT_FALSE(isUnlocked(3));

    runSeconds(padlock(3)->getDuration() + 0.1f);
    EXPECT_TRUE(isUnlocked(3));
    EXPECT_FALSE(layer->isUnlocking());
    EXPECT_EQ(layer->getLockPanel(3), nullptr);
    EXPECT_EQ(layer->getWorldButton(3)->getChildByTag(WorldLayer::kLockPanelTag), nullptr);
    EXPECT_EQ(layer->getWorldButton(3)->getTexturePressed(), "GameImages/level_ui/world_3_selected.png");
    EXPECT_FALSE(isUnlocked(4));
    // World 4 keeps its lock and becomes the lowest locked world, the next that can be bought.
    EXPECT_NE(layer->getLockPanel(4), nullptr);
    EXPECT_EQ(layer->getMinLockedWorld(), 4);
    EXPECT_EQ(unlockSounds(), 1);
}

TEST_F(WorldLayerTest, WorldsUnlockingTogetherAreDoneWhenTheFirstPadlockOpens) {
    // World 2 is left locked here, so the same 110 stars earn two worlds at once.
    giveStars(110);
    layer = open(1);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getWorldsToUnlock(), (std::set<int>{2, 3}));

    runSeconds(2.1f);
    // World 2 is in sight: the list stays where it is.
    EXPECT_EQ(scrolled(), 0);
    ASSERT_NE(padlock(2), nullptr);
    ASSERT_NE(padlock(3), nullptr);
    EXPECT_TRUE(padlock(2)->isPlaying());
    EXPECT_TRUE(padlock(3)->isPlaying());
    // One sound for each padlock, though both start together.
    EXPECT_EQ(unlockSounds(), 2);

    // The shorter animation ends the wait for both: the other world is stored too and its padlock
    // is stopped instead of playing on.
    const float first = std::min(padlock(2)->getDuration(), padlock(3)->getDuration());
    runSeconds(first + 0.05f);
    EXPECT_TRUE(isUnlocked(2));
    EXPECT_TRUE(isUnlocked(3));
    EXPECT_FALSE(padlock(2)->isPlaying());
    EXPECT_FALSE(padlock(3)->isPlaying());
    EXPECT_EQ(layer->getMinLockedWorld(), 4);
    EXPECT_FALSE(layer->isUnlocking());
}

// A world to open the map for and the list's scroll percent once it has come to rest.
struct ScrollCase {
    int world;
    float percent;
};

// Adds the parameter to the fixture above, so the scroll cases share its helpers and each one
// starts from a fresh store.
class WorldLayerScrollTest : public WorldLayerTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(WorldLayerScrollTest, ListScrollsToTheWorldItWasOpenedFor) {
    const ScrollCase c = GetParam();
    // The worlds are opened without stars, so no unlocking is due and the scroll comes from the
    // world asked for alone.
    unlockUpTo(c.world);
    layer = open(c.world);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getWorldsToUnlock().empty());
    runSeconds(0.9f);
    EXPECT_EQ(scrolled(), 0);
    // 1.5 s in, half a second into the scroll. For world 3 that is 16.7, with a tolerance of 33.3
    // * 0.04 + 0.01 = 1.34; the added 0.01 keeps a tolerance where the percent is 0.
    runSeconds(0.6f);
    // Halfway through a scroll of one second without easing (give or take a frame).
    EXPECT_NEAR(scrolled(), c.percent / 2, c.percent * 0.04f + 0.01f);
    runSeconds(0.6f);
    EXPECT_NEAR(scrolled(), c.percent, 0.01);
    EXPECT_FALSE(layer->isUnlocking());
}

// Worlds 1 and 2 need no scroll; from world 3 on each adds a third of the way, up to the end of
// the list for world 5.
INSTANTIATE_TEST_SUITE_P(OpenedFor, WorldLayerScrollTest,
                         ::testing::Values(ScrollCase{1, 0}, ScrollCase{2, 0}, ScrollCase{3, 100.0f / 3},
                                           ScrollCase{4, 200.0f / 3}, ScrollCase{5, 100}));

TEST_F(WorldLayerTest, OnlyTheLowestLockedWorldCanBeBought) {
    unlockUpTo(2);
    layer = open(1);
    ASSERT_NE(layer, nullptr);

    // World 4 lies beyond the first view, and a touch reaches only what is in sight.
    bringIntoView(4);
    tap(layer->getWorldButton(4));
    auto* box = childOf<MessageBoxLayer>(layer);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(childOf<PopupShopLayer>(layer), nullptr);
    // Gives the box time to finish its entrance before its texts are read and its button is
    // tapped.
    runSeconds(1.5f);
    // A text missing from the game's strings is compared as "?", which makes the check fail
    // instead of reading an empty optional.
    EXPECT_EQ(box->getTitleLabel()->getString(), GameGlobal::getString("buy_unlock_too_far_title").value_or("?"));
    EXPECT_EQ(box->getMessageLabel()->getString(), GameGlobal::getString("buy_unlock_too_far_message").value_or("?"));
    // The box has to go first, as it would take the next touches from the list.
    tap(box->getCancelButton());
    ASSERT_EQ(childOf<MessageBoxLayer>(layer), nullptr);

    // 100 gems against a price of 60, which leaves the 40 checked below.
    AccountManager::sharedInstance()->addItem({{10007, 100}});
    bringIntoView(3);
    // The lock panel lies on the world's button; a tap on it opens the shop for the lowest locked
    // world.
    tap(layer->getLockPanel(3));
    auto* shop = childOf<PopupShopLayer>(layer);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getItemId(), WorldLayer::kUnlockWorldItemId);
    runSeconds(1.5f);
    // Makes sure that the shop's entrance is over before its confirm button is tapped.
    ASSERT_FALSE(shop->isOpening());
    tap(shop->getConfirmButton());
    runFrames(2);
    EXPECT_EQ(childOf<PopupShopLayer>(layer), nullptr);
    EXPECT_EQ(AccountManager::sharedInstance()->getStoneCount(), 40);
    ASSERT_NE(padlock(3), nullptr);
    EXPECT_TRUE(padlock(3)->isPlaying());

    runSeconds(padlock(3)->getDuration() + 0.1f);
    EXPECT_TRUE(isUnlocked(3));
    // The purchase opens one world; the next stays locked and takes its place as the lowest.
    EXPECT_FALSE(isUnlocked(4));
    EXPECT_EQ(layer->getMinLockedWorld(), 4);
}

// Unlike a world earned by stars, a bought one cannot be earned again after an early exit, so it
// must be stored together with the payment.
TEST_F(WorldLayerTest, ABoughtWorldIsStoredWithThePurchaseAndOnceOnly) {
    layer = open(1);
    ASSERT_NE(layer, nullptr);
    AccountManager::sharedInstance()->addItem({{10007, 100}});
    tap(layer->getLockPanel(2));
    auto* shop = childOf<PopupShopLayer>(layer);
    ASSERT_NE(shop, nullptr);
    runSeconds(1.5f);
    tap(shop->getConfirmButton());
    runFrames(2);
    EXPECT_EQ(AccountManager::sharedInstance()->getStoneCount(), 40);
    ASSERT_NE(padlock(2), nullptr);
    ASSERT_TRUE(padlock(2)->isPlaying());
    // The gems are gone: a game closed now must find the world open.
    EXPECT_TRUE(isUnlocked(2)) << "stored before the padlock opens";

    runSeconds(padlock(2)->getDuration() + 0.1f);
    // Reads the raw list in the store, where storing the world twice would show as 1, 2, 2;
    // isUnlocked() could not tell the difference.
    std::vector<int> stored;
    GameManager::sharedManager()->getUserDefaultsDataManager()->getUnlockedWorld(stored);
    EXPECT_EQ(stored, (std::vector<int>{1, 2})) << "the padlock's end does not store it again";
    EXPECT_EQ(layer->getMinLockedWorld(), 3);
}

TEST_F(WorldLayerTest, EnteredFromTheMainMenuItChecksInAndShowsThePanel) {
    layer = open(1, true);
    ASSERT_NE(layer, nullptr);
    // The guest account's answer arrives within this frame: the progress is gone, the state is
    // idle again and the panel is up.
    runFrames(1);
    EXPECT_EQ(layer->getProgressLayer(), nullptr);
    EXPECT_EQ(layer->getCheckinState(), WorldLayer::kCheckinIdle);
    CheckinLayer* panel = layer->getCheckinLayer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), layer);
    ASSERT_NE(panel->getGetButton(), nullptr) << "a first check-in of the day has a reward to get";

    // Called directly in place of a tap on the panel; the panel is looked for again after a
    // further frame.
    layer->onCheckinLayerClosed();
    runFrames(1);
    EXPECT_EQ(layer->getCheckinLayer(), nullptr);
    EXPECT_EQ(childOf<CheckinLayer>(layer), nullptr);
}

TEST_F(WorldLayerTest, EnteredFromTheLevelSelectItDoesNotCheckIn) {
    layer = open(2);
    ASSERT_NE(layer, nullptr);
    runFrames(2);
    // No check-in data at all shows that no request was made, not merely that its panel was left
    // out.
    EXPECT_EQ(AccountManager::sharedInstance()->getCheckinData(), nullptr);
    EXPECT_EQ(layer->getCheckinLayer(), nullptr);
    EXPECT_EQ(layer->getProgressLayer(), nullptr);
}

TEST_F(WorldLayerTest, AFailedCheckInOnlyHidesTheProgress) {
    layer = open(1);
    ASSERT_NE(layer, nullptr);
    // The answer comes back as a failure while the request is under way.
    layer->checkIn();
    ASSERT_NE(layer->getProgressLayer(), nullptr);
    // Called before any frame runs, so the request is still open. The handler has to do without a
    // notification object, as it gets null here.
    layer->handleSigninFailedNotification(nullptr);
    runFrames(1);
    EXPECT_EQ(layer->getProgressLayer(), nullptr);
    EXPECT_EQ(layer->getCheckinState(), WorldLayer::kCheckinIdle);
    EXPECT_EQ(layer->getCheckinLayer(), nullptr);
    EXPECT_EQ(childOf<CheckinLayer>(layer), nullptr);
    // The failure stays silent: neither the check-in panel nor a message comes up.
    EXPECT_EQ(childOf<MessageBoxLayer>(layer), nullptr);
}

TEST_F(WorldLayerTest, AnUnlockedWorldLeadsToItsLevelSelect) {
    unlockUpTo(2);
    layer = open(1);
    ASSERT_NE(layer, nullptr);
    tap(layer->getWorldButton(2));
    runFrames(test::kFadeFrames);
    auto* levels = dynamic_cast<LevelScene*>(runningScene());
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getLevelLayer()->getWorld(), 2);
    // Looked for anywhere in the record, as the level select may have started sounds of its own
    // since the tap.
    const std::vector<std::string> played = sounds();
    EXPECT_NE(std::find(played.begin(), played.end(), "GameSound/ui_dianji.mp3"), played.end());
}

TEST_F(WorldLayerTest, TheListBouncesAtItsStartAndTheCardIsNotEntered) {
    layer = open(1);
    ASSERT_NE(layer, nullptr);
    stage::ui::Layout* inner = layer->getListView()->getInnerContainer();
    // A drag to the right from world 1's card, past the list's start.
    backend.touchBegan(0, {170, 540});
    // Eight moves of 20 units, 160 in all, with a frame after each so that the list follows the
    // finger as it would in play.
    for (float x = 190; x <= 330; x += 20) {
        backend.touchMoved(0, {x, 540});
        runFrames(1);
    }
    EXPECT_GT(inner->getPositionX(), 0) << "stretched past the start";
    backend.touchEnded(0, {330, 540});
    // The list springs back once the finger is lifted; 0.1 s more than the bounce lets it come to
    // rest exactly at its start.
    runSeconds(stage::ui::kBounceBackTime + 0.1f);
    EXPECT_EQ(inner->getPositionX(), 0);
    // As long as a scene change would take, so a card entered by mistake would have led away from
    // the map by now.
    runFrames(test::kFadeFrames);
    EXPECT_NE(dynamic_cast<WorldScene*>(runningScene()), nullptr) << "the drag took the touch from the card";
}

}  // namespace
}  // namespace zavro
