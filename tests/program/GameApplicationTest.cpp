// The game's application object in-process, on the headless backend: what
// launching brings up, and what going away and coming back do.
#include "program/GameApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/sound/SoundEngine.h"
#include "engine/store/KeyValueStore.h"
#include "screens/main/MainScene.h"
#include "services/AccountManager.h"
#include "support/GameReset.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

// Runs the application object inside the test process against a temporary store, built assets and
// a sound engine that records what it is asked to play. SetUp puts these in place before a test
// launches the application, since launching already loads data and starts music. The game's state
// lives in process-wide singletons and globals, so TearDown has to put it back for the next test.
class GameApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        stage::KeyValueStore::setPath(dir.file("store.db"));
        auto recorder = std::make_unique<stage::RecordingSoundEngine>();
        // The raw pointer is taken before the move, which leaves recorder empty. The installed
        // engine owns the object, so sound is only for looking and must not be deleted.
        sound = recorder.get();
        stage::SoundEngine::install(std::move(recorder));
    }

    void TearDown() override {
        // The notification center outlives the fixture and was given the address of a member, so
        // heard is taken off while it still exists.
        stage::NotificationCenter::getInstance().removeAllObservers(&heard);
        resetGame();
        GameGlobal::zeroPoint = {};
    }

    struct Listener : stage::Ref {
        std::vector<std::string> names;
        void background(stage::Ref*) { names.push_back("background"); }
        void foreground(stage::Ref*) { names.push_back("foreground"); }
    };

    TempDir dir;
    stage::RecordingSoundEngine* sound = nullptr;
    Listener heard;
};

TEST_F(GameApplicationTest, LaunchingFitsTheCanvasBringsUpTheAccountAndRunsTheMainMenu) {
    stage::HeadlessBackend backend(1.0f / 60, {720, 1280});
    GameApplication application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    stage::Director& director = stage::Director::getInstance();
    // The canvas stays 640 wide, so 720 pixels give a scale of 1.125 and the height becomes 1280 /
    // 1.125 = 1137.78.
    EXPECT_NEAR(director.getWinSize().height, 1137.78f, 0.01f);
    EXPECT_EQ(director.getWinSize().width, 640);
    // Half of the height beyond 960: (1137.78 - 960) / 2 = 88.89.
    EXPECT_NEAR(GameGlobal::zeroPoint.y, 88.89f, 0.01f);
    EXPECT_EQ(GameGlobal::zeroPoint.x, 0);
    ASSERT_NE(AccountManager::sharedInstance()->getShopData(), nullptr) << "the built-in catalogue";
    EXPECT_NE(stage::ArmatureDataManager::getInstance().getArmatureData("fengmian26.2"), nullptr);
    EXPECT_NE(stage::ArmatureDataManager::getInstance().getArmatureData("fengmian26.1"), nullptr);
    EXPECT_FLOAT_EQ(sound->getBackgroundMusicVolume(), 0.4f);
    EXPECT_NE(dynamic_cast<MainScene*>(director.getRunningScene()), nullptr) << "the main menu, without a fade";
    EXPECT_EQ(sound->backgroundMusic(), "GameSound/music/main_scene.mp3");
}

TEST_F(GameApplicationTest, GoingAwayPausesTheMusicAndComingBackResumesItWhateverTheSwitchSays) {
    stage::HeadlessBackend backend;
    GameApplication application;
    ASSERT_TRUE(application.applicationDidFinishLaunching());
    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(&heard, &Listener::background, "APPLICATION_DID_ENTER_BACKGROUND_NOTIFICATION");
    center.addObserver(&heard, &Listener::foreground, "APPLICATION_WILL_ENTER_FOREGROUND_NOTIFICATION");
    backend.runFrames(2);

    application.applicationDidEnterBackground();
    EXPECT_TRUE(sound->isBackgroundMusicPaused());
    // The switch goes off while the game is away, so the checks below show that coming back
    // resumes the music without consulting it.
    GameGlobal::musicOn = false;
    application.applicationWillEnterForeground();
    EXPECT_FALSE(sound->isBackgroundMusicPaused());
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(heard.names, (std::vector<std::string>{"background", "foreground"}));
}

}  // namespace
}  // namespace zavro::test
