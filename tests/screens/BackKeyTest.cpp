// The back key on the navigation screens: it closes the panel on top as its
// close button would, else goes back one screen, and on the main menu asks
// whether to leave the game. It is ignored while a scene change fades and
// while a panel is still coming in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "battle/panels/LevelInfoLayer.h"
#include "engine/director/Director.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Label.h"
#include "progress/GameLevelManager.h"
#include "screens/ScreenFixture.h"
#include "screens/level/LevelLayer.h"
#include "screens/level/LevelScene.h"
#include "screens/main/MainLayer.h"
#include "screens/main/MainScene.h"
#include "screens/world/WorldLayer.h"
#include "screens/world/WorldScene.h"
#include "services/AccountManager.h"
#include "shop/CheckinLayer.h"
#include "shop/PopupShopLayer.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

constexpr int kEntranceFrames = 43;  // the level info panel comes in within 0.7 s
constexpr float kPanelOpening = 1.5f;

GameManager* game() { return GameManager::sharedManager(); }

class BackKeyTest : public test::ScreenFixture {
protected:
    static bool back() { return stage::KeyboardDispatcher::getInstance().dispatch("Back"); }

    std::string sceneClass() const {
        stage::Scene* scene = runningScene();
        if (dynamic_cast<MainScene*>(scene)) return "MainScene";
        if (dynamic_cast<WorldScene*>(scene)) return "WorldScene";
        if (dynamic_cast<LevelScene*>(scene)) return "LevelScene";
        return "(other)";
    }
    template <class T>
    static std::vector<T*> childrenOf(stage::Node* parent) {
        std::vector<T*> found;
        for (stage::Node* child : parent->getChildren()) {
            if (auto* panel = dynamic_cast<T*>(child)) found.push_back(panel);
        }
        return found;
    }
    MainLayer* mainLayer() const {
        auto* scene = dynamic_cast<MainScene*>(runningScene());
        return scene ? scene->getMainLayer() : nullptr;
    }
};

TEST_F(BackKeyTest, GoesBackScreenByScreenAndIsIgnoredWhileTheSceneFades) {
    game()->getGameLevelManager()->unlockWorld(3);
    show(LevelScene::create(3));
    ASSERT_TRUE(back());
    EXPECT_EQ(sounds().back(), "GameSound/ui_dianji.mp3");
    runFrames(10);
    EXPECT_FALSE(back()) << "the fade to the world map is under way";
    runFrames(test::kFadeFrames);
    ASSERT_EQ(sceneClass(), "WorldScene") << "one fade, one screen back";

    ASSERT_TRUE(back());
    runFrames(test::kFadeFrames);
    ASSERT_EQ(sceneClass(), "MainScene");
}

TEST_F(BackKeyTest, OnTheMainMenuItAsksWhetherToLeaveTheGame) {
    show(MainScene::create());
    ASSERT_TRUE(back());
    ASSERT_EQ(childrenOf<MessageBoxLayer>(mainLayer()).size(), 1u);
    EXPECT_TRUE(back()) << "the box, still opening, holds the key";
    runSeconds(kPanelOpening);
    std::vector<MessageBoxLayer*> boxes = childrenOf<MessageBoxLayer>(mainLayer());
    ASSERT_EQ(boxes.size(), 1u) << "no second box while one is opening";
    EXPECT_EQ(boxes[0]->getTitleLabel()->getString(), GameGlobal::getText("quit_game_title"));
    EXPECT_EQ(boxes[0]->getMessageLabel()->getString(), GameGlobal::getText("quit_game_message"));
    EXPECT_FALSE(boxes[0]->getTitleLabel()->getString().empty());

    // Back again answers the box as its cancel button would: the game goes on.
    ASSERT_TRUE(back());
    runFrames(1);
    EXPECT_TRUE(childrenOf<MessageBoxLayer>(mainLayer()).empty());
    EXPECT_FALSE(stage::Director::getInstance().isEndRequested());

    // Yes ends it.
    ASSERT_TRUE(back());
    runSeconds(kPanelOpening);
    boxes = childrenOf<MessageBoxLayer>(mainLayer());
    ASSERT_EQ(boxes.size(), 1u);
    tap(boxes[0]->getConfirmButton());
    EXPECT_TRUE(stage::Director::getInstance().isEndRequested());
    EXPECT_EQ(sceneClass(), "MainScene");
}

TEST_F(BackKeyTest, TheLevelSelectsPanelsCloseFirstAndOnlyOnceTheyHaveComeIn) {
    LevelScene* scene = LevelScene::create(1);
    show(scene);
    LevelLayer* grid = scene->getLevelLayer();

    tapTag(1);
    ASSERT_NE(grid->getLevelInfoLayer(), nullptr);
    EXPECT_TRUE(back()) << "the panel, still coming in, holds the key";
    runFrames(kEntranceFrames);
    ASSERT_NE(grid->getLevelInfoLayer(), nullptr);
    game()->addPurchasedItem(10001);
    ASSERT_TRUE(back());
    EXPECT_EQ(grid->getLevelInfoLayer(), nullptr) << "closed as its close button closes it";
    EXPECT_TRUE(game()->getPurchasedItems().empty());
    EXPECT_EQ(sounds().back(), "GameSound/ui_close.mp3");
    runSeconds(kPanelOpening);  // the mask fades out

    tap("strength");
    ASSERT_NE(scene->getStrengthHintLayer(), nullptr);
    runSeconds(kPanelOpening);
    ASSERT_TRUE(back());
    EXPECT_EQ(scene->getStrengthHintLayer(), nullptr);
    EXPECT_TRUE(back()) << "the mask, fading out, still holds the key";
    runFrames(test::kFadeFrames);
    EXPECT_EQ(sceneClass(), "LevelScene");

    ASSERT_TRUE(back());
    runFrames(test::kFadeFrames);
    EXPECT_EQ(sceneClass(), "WorldScene");
}

TEST_F(BackKeyTest, TheWorldMapsPanelsCloseFirstAndTheProgressHoldsTheKey) {
    auto* scene = WorldScene::create(1, true, false);
    show(scene);
    WorldLayer* map = scene->getWorldLayer();
    ASSERT_NE(map->getCheckinLayer(), nullptr);
    runSeconds(kPanelOpening);
    ASSERT_TRUE(back());
    runFrames(1);
    EXPECT_EQ(map->getCheckinLayer(), nullptr);
    EXPECT_TRUE(childrenOf<CheckinLayer>(map).empty());

    // The pop-up shop of the lowest locked world, then the box of one too far.
    AccountManager::sharedInstance()->addItem({{10007, 100}});
    struct Case {
        int world;
        bool shop;
    };
    for (const Case& c : {Case{2, true}, Case{3, false}}) {
        SCOPED_TRACE(c.world);
        map->unlockSpecificWorld(c.world);
        EXPECT_EQ(childrenOf<PopupShopLayer>(map).size(), c.shop ? 1u : 0u);
        EXPECT_EQ(childrenOf<MessageBoxLayer>(map).size(), c.shop ? 0u : 1u);
        runSeconds(kPanelOpening);
        ASSERT_TRUE(back());
        runFrames(1);
        EXPECT_TRUE(childrenOf<PopupShopLayer>(map).empty());
        EXPECT_TRUE(childrenOf<MessageBoxLayer>(map).empty());
    }
    EXPECT_EQ(AccountManager::sharedInstance()->getStoneCount(), 100) << "nothing bought";
    EXPECT_FALSE(game()->getGameLevelManager()->isWorldUnlocked(2));

    // While a request runs its progress mask holds every touch and the key.
    map->checkIn();
    ASSERT_NE(map->getProgressLayer(), nullptr);
    EXPECT_TRUE(back());
    runFrames(test::kFadeFrames);
    EXPECT_EQ(sceneClass(), "WorldScene");
}

// A panel the back key closed lives to the end of the frame. When the game
// ends in that frame the panel goes before the screen it tells of its
// going, not after it (the sanitized build sees a use after free).
TEST_F(BackKeyTest, APanelClosedAsTheGameEndsGoesBeforeItsScreen) {
    {
        SCOPED_TRACE("the world map's check-in panel");
        auto* scene = WorldScene::create(1, true, false);
        show(scene);
        runSeconds(kPanelOpening);
        ASSERT_NE(scene->getWorldLayer()->getCheckinLayer(), nullptr);
        ASSERT_TRUE(back());
        EXPECT_EQ(scene->getWorldLayer()->getCheckinLayer(), nullptr);
        stage::Director::getInstance().purge();
    }
    {
        SCOPED_TRACE("the level select's info panel");
        LevelScene* scene = LevelScene::create(1);
        show(scene);
        tapTag(1);
        runFrames(kEntranceFrames);
        ASSERT_NE(scene->getLevelLayer()->getLevelInfoLayer(), nullptr);
        ASSERT_TRUE(back());
        EXPECT_EQ(scene->getLevelLayer()->getLevelInfoLayer(), nullptr);
        stage::Director::getInstance().purge();
    }
}

}  // namespace
}  // namespace zavro
