/*
 * Drives the main menu through a headless director: the start button, the login notifications and
 * the character on the cover, whose movements alternate with pauses. SetUp shows a MainScene, the
 * tests then touch it or post notifications, and the helpers run frames until a condition holds or
 * the patience runs out. Results are read from the layer, the running scene and the recorded
 * events. The scene and layer members belong together, so a test that changes one has to change
 * the other.
 */
#include "screens/main/MainLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "app/SceneManager.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/main/Box2dMainScene.h"
#include "data/GameLevelData.h"
#include "engine/armature/Armature.h"
#include "engine/base/RefPtr.h"
#include "engine/events/IntDictionary.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Values.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/Label.h"
#include "progress/GameLevelManager.h"
#include "progress/UserDefaultsDataManager.h"
#include "screens/ScreenFixture.h"
#include "screens/main/LoadingLayer.h"
#include "screens/main/LoadingScene.h"
#include "screens/main/MainScene.h"
#include "screens/main/OpeningAnimationScene.h"
#include "screens/world/WorldScene.h"
#include "services/NotificationNames.h"
#include "widgets/FuzzyProgressLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {
namespace {

// Far from the start button, on the cover.
constexpr stage::Vec2 kOnCover{320, 700};
// Longer than any movement plus the longest pause, in virtual time.
constexpr float kPatience = 30;

class MainLayerTest : public test::ScreenFixture {
protected:
    void SetUp() override {
        // The base part comes first, so that the asset root, the store and the sound engine are in
        // place when the scene is created.
        ScreenFixture::SetUp();
        scene = MainScene::create();
        show(scene.get());
        layer = scene->getMainLayer();
    }

    // Runs frames until `done` holds, for at most kPatience seconds.
    bool runUntil(const std::function<bool()>& done) {
        // 30 s at 1/60 s a frame is a cap of about 1800 frames.
        const unsigned long cap = static_cast<unsigned long>(kPatience / test::kFrame);
        unsigned long frames = 0;
        backend.runWhile([&] { return !done() && frames++ < cap; });
        // Asked once more, so that running out of frames gives false rather than a silent success.
        return done();
    }
    template <class S>
    bool runUntilShown() {
        return runUntil([this] { return dynamic_cast<S*>(runningScene()) != nullptr; });
    }
    // Whether a change to a scene of that class has begun.
    bool entered(const std::string& sceneClass) const {
        // The event is there while the fade is still running, whereas runUntilShown waits for the
        // director to report the scene as running. An entry from earlier in the test counts as
        // well.
        for (const nlohmann::json& e : events("scene")) {
            if (e["class"] == sceneClass) return true;
        }
        return false;
    }
    bool reachState(int state) {
        // With time left on the pause, so that a touch finds it waiting.
        return runUntil([&] {
            return layer->getCharacterState() == state && layer->isWaiting() && layer->getTimer() > 1;
        });
    }
    // A touch on the cover that ends `by` away from where it began.
    void drag(stage::Vec2 by) {
        backend.touchBegan(0, kOnCover);
        // A frame passes between press and release, and another lets the layer act on the release
        // before the test looks.
        runFrames(1);
        backend.touchEnded(0, {kOnCover.x + by.x, kOnCover.y + by.y});
        runFrames(1);
    }
    std::vector<std::string> characterMovements() const {
        std::vector<std::string> played;
        for (const nlohmann::json& e : events("animation")) {
            // The title has movements of its own, so the list is kept to this one armature.
            if (e["armature"] == "fengmian26") played.push_back(e["animation"]);
        }
        return played;
    }
    UserDefaultsDataManager* store() const { return GameManager::sharedManager()->getUserDefaultsDataManager(); }

    // The reference keeps the menu alive after another scene has replaced it, so its layer can
    // still be examined.
    stage::RefPtr<MainScene> scene;
    MainLayer* layer = nullptr;
};

// Follows the whole first run: click, opening clip, loading screen, battle. After the one tap
// nothing more is touched, so the later screens have to move on by themselves within the patience
// of runUntilShown.
TEST_F(MainLayerTest, TheFirstStartLeadsThroughTheOpeningClipToTheBattleOfTheFirstLevel) {
    ASSERT_TRUE(store()->isFirstEntry());
    tapTag(MainLayer::kStartButtonTag);
    // The click, then the clip's music: the clip is made at once.
    const std::vector<std::string> played = sounds();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[played.size() - 2], "GameSound/ui_dianji.mp3");
    EXPECT_EQ(played.back(), "GameSound/music/opening.mp3");
    ASSERT_FALSE(events("analytics").empty());
    EXPECT_EQ(events("analytics").back()["call"], "account");

    ASSERT_TRUE(runUntil([this] { return entered("OpeningAnimationScene"); }));

    ASSERT_TRUE(runUntilShown<LoadingScene>());
    EXPECT_FALSE(store()->isFirstEntry());
    auto* loading = dynamic_cast<LoadingScene*>(runningScene());
    EXPECT_EQ(loading->getLoadingLayer()->getWorld(), 1);
    EXPECT_EQ(loading->getLoadingLayer()->getLevel(), 1);

    ASSERT_TRUE(runUntilShown<Box2dMainScene>());
    const GameLevelData* record = dynamic_cast<Box2dMainScene*>(runningScene())->getMainLayer()->getLevelData();
    ASSERT_NE(record, nullptr);
    // The same pointer, not an equal record: the battle works on the level manager's own data.
    EXPECT_EQ(record, GameManager::sharedManager()->getGameLevelManager()->getLevelData(1, 1));
    EXPECT_GE(GameManager::sharedManager()->getResourceManager()->getResourceList().size(), 42u);
}

TEST_F(MainLayerTest, ALaterStartLeadsToTheWorldMap) {
    // The menu already exists at this point, so the flag has to take effect when the start is
    // pressed, not when the layer is built.
    store()->setFirstEntryTag();
    EXPECT_EQ(sounds().front(), MainLayer::kMusic);
    tapTag(MainLayer::kStartButtonTag);
    EXPECT_TRUE(runUntilShown<WorldScene>());
}

TEST_F(MainLayerTest, ATapMakesTheWaitingCharacterReactAndADragUpRightDoesNot) {
    struct Case {
        stage::Vec2 by;
        bool tap;
    };
    // In these cases a release both right of and above the press is a drag, even by 3 points: (3,
    // 3) and (5, 5) are ignored. With one of the offsets zero or negative, as in (5, 0), (0, 5) or
    // (-5, 5), it is a tap.
    const Case cases[] = {
        {{-5, 0}, true}, {{5, 5}, false}, {{3, 3}, false}, {{5, 0}, true}, {{0, 5}, true}, {{-5, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "by (" << c.by.x << ", " << c.by.y << ")");
        ASSERT_TRUE(reachState(MainLayer::kCharacterIdle));
        const std::string before = layer->getCharacter()->getAnimation()->getCurrentMovementID();
        drag(c.by);
        if (c.tap) {
            EXPECT_EQ(layer->getCharacter()->getAnimation()->getCurrentMovementID(), "2");
            EXPECT_FALSE(layer->isWaiting());
            // It calms down by itself and idles again.
            ASSERT_TRUE(reachState(MainLayer::kCharacterExcited));
            ASSERT_TRUE(reachState(MainLayer::kCharacterIdle));
        } else {
            EXPECT_EQ(layer->getCharacter()->getAnimation()->getCurrentMovementID(), before);
            EXPECT_TRUE(layer->isWaiting());
        }
    }
}

TEST_F(MainLayerTest, TheCharacterMovesThroughItsStatesWithPausesOfThreeToTenSeconds) {
    ASSERT_TRUE(reachState(MainLayer::kCharacterIdle));
    // The pause may have lost one frame by the time it is seen, hence the bound of 3 - 1/60, about
    // 2.98 s.
    EXPECT_GE(layer->getTimer(), 3.0f - test::kFrame);
    EXPECT_LE(layer->getTimer(), 10.0f);
    // Left alone it idles on.
    ASSERT_TRUE(runUntil([&] { return !layer->isWaiting(); }));
    EXPECT_EQ(characterMovements().back(), "1.2");

    ASSERT_TRUE(reachState(MainLayer::kCharacterIdle));
    drag({});
    ASSERT_TRUE(reachState(MainLayer::kCharacterExcited));
    EXPECT_EQ(characterMovements().back(), "2.2");
    drag({});
    EXPECT_EQ(characterMovements().back(), "2.4");
    ASSERT_TRUE(reachState(MainLayer::kCharacterIdle));
    const std::vector<std::string> played = characterMovements();
    // The first tap plays 2 and then 2.2 in the excited state; the second plays 2.4, followed by
    // 2.3 on the way back to idle. At least these four have been recorded by now, so stepping back
    // four entries stays inside the list.
    EXPECT_EQ(std::vector<std::string>(played.end() - 4, played.end()),
              (std::vector<std::string>{"2", "2.2", "2.4", "2.3"}));
}

TEST_F(MainLayerTest, LeavingPlaysTheExitMovementOfTheCharactersState) {
    struct Case {
        int state;
        const char* exit;
    };
    const Case cases[] = {{MainLayer::kCharacterIdle, "3.2"}, {MainLayer::kCharacterExcited, "3"}};
    SceneManager* scenes = GameManager::sharedManager()->getSceneManager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit);
        // The first pass has left the menu, so the second needs a new one. Assigning scene lets go
        // of the old menu, and layer has to follow or it would point into it.
        if (c.state != cases[0].state) {
            scene = MainScene::create();
            scenes->replaceScene(scene.get());
            // The running scene is the blank one until the fade ends, so this wait sees the new
            // menu and not the old.
            ASSERT_TRUE(runUntilShown<MainScene>());
            layer = scene->getMainLayer();
        }
        ASSERT_TRUE(reachState(MainLayer::kCharacterIdle));
        if (c.state == MainLayer::kCharacterExcited) {
            drag({});
            ASSERT_TRUE(reachState(MainLayer::kCharacterExcited));
        }
        scenes->replaceScene(stage::Scene::create());
        runFrames(test::kFadeFrames);
        EXPECT_EQ(characterMovements().back(), c.exit);
        EXPECT_EQ(layer->getCharacter()->getAnimation()->getCurrentMovementID(), c.exit);
        EXPECT_EQ(layer->getTitle()->getAnimation()->getCurrentMovementID(), "2");
    }
}

TEST_F(MainLayerTest, AFailedLoginShowsTheMessageBoxAndStaysOnTheMenu) {
    layer->onLoginProcessing();
    ASSERT_NE(layer->getProgressLayer(), nullptr);
    EXPECT_EQ(layer->getProgressLayer()->getParent(), layer);

    stage::IntDictionary* failure = stage::IntDictionary::create();
    failure->set(kFailureCodeKey, stage::Integer::create(500));
    failure->set(kFailureMessageKey, stage::String::create("offline"));
    stage::NotificationCenter::getInstance().postNotification(kLoginFailedNotification, failure);
    runSeconds(3);

    EXPECT_EQ(layer->getProgressLayer(), nullptr);
    MessageBoxLayer* box = nullptr;
    for (stage::Node* child : layer->getChildren()) {
        if (auto* found = dynamic_cast<MessageBoxLayer*>(child)) box = found;
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTitleLabel()->getString(), GameGlobal::getString("login_failed_title").value_or("?"));
    EXPECT_EQ(box->getMessageLabel()->getString(), GameGlobal::getString("login_failed_message").value_or("?"));
    EXPECT_EQ(runningScene(), scene.get());
    // The one scene event is the menu's own, so no change has even begun.
    EXPECT_EQ(events("scene").size(), 1u);
}

TEST_F(MainLayerTest, ASucceededLoginOpensTheNextScreen) {
    layer->onLoginProcessing();
    stage::NotificationCenter::getInstance().postNotification(kLoginSucceedNotification);
    runFrames(1);
    EXPECT_EQ(layer->getProgressLayer(), nullptr);
    // The store is fresh, so the next screen after a login is the opening clip, as after the start
    // button.
    EXPECT_TRUE(runUntil([this] { return entered("OpeningAnimationScene"); }));
}

}  // namespace
}  // namespace zavro
