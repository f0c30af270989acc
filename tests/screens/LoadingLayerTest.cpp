/*
 * Checks when the loading screen touches sound and resources: the effects preloaded as its layer
 * is created, and the load that waits for the fade into the screen. Both tests read the calls back
 * through soundCalls, which filters the record of the sound engine installed by the fixture.
 */
#include "screens/main/LoadingLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "app/ResourceManager.h"
#include "app/SceneManager.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Scene.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/sound/SoundEngine.h"
#include "screens/ScreenFixture.h"
#include "screens/main/LoadingScene.h"

namespace zavro {
namespace {

class LoadingLayerTest : public test::ScreenFixture {
protected:
    void TearDown() override {
        // The flag is static and outlives the test, so the value changed by the sound test is put
        // back here.
        GameGlobal::soundOn = true;
        ScreenFixture::TearDown();
    }
    static std::vector<std::string> soundCalls(const std::string& op) {
        std::vector<std::string> paths;
        auto& sound = dynamic_cast<stage::RecordingSoundEngine&>(stage::SoundEngine::getInstance());
        for (const stage::SoundCall& call : sound.calls()) {
            if (call.op == op) paths.push_back(call.path);
        }
        return paths;
    }
};

TEST_F(LoadingLayerTest, TheBattleSoundsArePreloadedOnlyWithSoundOn) {
    for (bool soundOn : {false, true}) {
        SCOPED_TRACE(soundOn);
        GameGlobal::soundOn = soundOn;
        // The record still holds the calls of the first pass, so the check is on the growth since
        // this point.
        const std::size_t before = soundCalls("preloadEffect").size();
        ASSERT_NE(LoadingLayer::create(2, 7), nullptr);
        const std::vector<std::string> preloaded = soundCalls("preloadEffect");
        EXPECT_EQ(preloaded.size() - before, soundOn ? 9u : 0u);
        if (soundOn) {
            EXPECT_EQ(preloaded.back(), "GameSound/xuanzhuan.mp3");
        }
    }
}

TEST_F(LoadingLayerTest, TheLoadStartsOnceTheFadeIntoTheScreenHasFinished) {
    show(stage::Scene::create());
    GameGlobal::playMusic("GameSound/music/world_scene.mp3");
    LoadingScene* loading = LoadingScene::create(1, 3);
    ASSERT_NE(loading, nullptr);
    GameManager::sharedManager()->getSceneManager()->replaceScene(loading);
    ResourceManager* resources = GameManager::sharedManager()->getResourceManager();

    // 40 frames at 1/60 s are about 0.67 s, inside the 1.2 s fade: the armature already plays, but
    // the resource list is empty and the music has not been stopped.
    runFrames(test::kFadeFrames / 2);
    EXPECT_TRUE(resources->getResourceList().empty());
    EXPECT_TRUE(soundCalls("stopBackgroundMusic").empty());
    ASSERT_NE(loading->getLoadingLayer()->getArmature(), nullptr);
    EXPECT_EQ(loading->getLoadingLayer()->getArmature()->getAnimation()->getCurrentMovementID(), "Animation1");

    // The other 40 frames bring the total to 80, about 1.33 s, past the end of the fade.
    runFrames(test::kFadeFrames / 2);
    EXPECT_EQ(runningScene(), loading);
    EXPECT_GE(resources->getResourceList().size(), ResourceManager::commonBattleFiles().size());
    EXPECT_EQ(soundCalls("stopBackgroundMusic").size(), 1u);
}

}  // namespace
}  // namespace zavro
