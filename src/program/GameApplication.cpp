#include "program/GameApplication.h"

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "battle/main/BattleNavigation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundEngine.h"
#include "screens/level/LevelScene.h"
#include "screens/main/MainScene.h"
#include "screens/world/WorldScene.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "shop/BaseLayer.h"

namespace zavro {

namespace {

// The battle and the top bar sit below the screens they lead to, so they
// are told here how to make them.
void connectScreens() {
    BattleNavigation::setLevelSceneMaker([](int world) -> stage::Scene* { return LevelScene::create(world); });
    BattleNavigation::setWorldSceneMaker(
        [](int world) -> stage::Scene* { return WorldScene::create(world, false, false); });
    BaseLayer::setMainMenuSceneMaker([]() -> stage::Scene* { return MainScene::create(); });
}

}  // namespace

bool GameApplication::applicationDidFinishLaunching() {
    stage::Director& director = stage::Director::getInstance();
    // The backend has attached its view and told the director its frame.
    const CanvasFit fit = GameGlobal::fitToFrame(director.getFrameSize());
    director.setDesignResolutionSize(fit.designResolution.width, fit.designResolution.height,
                                     stage::ResolutionPolicy::ShowAll);
    GameGlobal::zeroPoint = fit.zeroPoint;
    // Assets are looked up from the asset root alone: the engine keeps no
    // search paths to clear.
    // The first use logs the guest in, which creates the game manager.
    AccountManager::sharedInstance()->initShop(builtInCatalogueText());
    GameGlobal::init();
    stage::ArmatureDataManager& armatures = stage::ArmatureDataManager::getInstance();
    armatures.addArmatureFileInfo(kCoverSceneryFile);
    armatures.addArmatureFileInfo(kCoverBackdropFile);
    connectScreens();
    stage::Scene* first = firstScene_ ? firstScene_() : MainScene::create();
    if (!first) return false;
    director.runWithScene(first);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    stage::Director::getInstance().stopAnimation();
    stage::SoundEngine::getInstance().pauseBackgroundMusic();
    GameManager::sharedManager()->applicationDidEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    stage::Director::getInstance().startAnimation();
    // Whatever music was paused comes back, whatever the music switch says.
    stage::SoundEngine::getInstance().resumeBackgroundMusic();
    GameManager::sharedManager()->applicationWillEnterForeground();
}

}  // namespace zavro
