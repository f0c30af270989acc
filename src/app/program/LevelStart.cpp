/*
 * Goes from a world and level number to a running battle through a small scene. The maker prepares
 * sound and shop and stores the request in the scene; once its transition ends the scene starts
 * the loading, and the loader's callback fills in the purchased items and replaces it with the
 * battle. Level records are looked up through the game manager each time rather than kept.
 */
#include "app/program/LevelStart.h"

#include "app/GameManager.h"
#include "app/GameSound.h"
#include "app/ResourceManager.h"
#include "app/SceneManager.h"
#include "battle/main/Box2dMainScene.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "progress/GameLevelManager.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"

namespace zavro {

namespace {

// Null when there is no level manager or it returns no record.
const GameLevelData* levelRecord(int world, int level) {
    GameLevelManager* levels = GameManager::sharedManager()->getGameLevelManager();
    return levels ? levels->getLevelData(world, level) : nullptr;
}

class LevelStartScene : public stage::Scene {
public:
    using stage::Scene::init;
    bool init(int world, int level, const std::vector<int>& items) {
        if (!stage::Scene::init()) return false;
        world_ = world;
        level_ = level;
        items_ = items;
        return true;
    }

    void onEnterTransitionDidFinish() override {
        stage::Scene::onEnterTransitionDidFinish();
        // Entering the screen again must not start a second load.
        if (started_) return;
        started_ = true;
        GameManager::sharedManager()->getResourceManager()->loadAllGameResources(true, world_, level_, this,
                                                                                &LevelStartScene::onLoaded);
    }

private:
    void onLoaded() {
        GameManager* manager = GameManager::sharedManager();
        const GameLevelData* record = levelRecord(world_, level_);
        // Without a record this scene simply stays, and the purchased items are left untouched.
        if (!record) return;
        // Cleared first, so items of an earlier play do not add up; filled before the battle scene
        // is created.
        manager->clearPurchasedItems();
        for (int item : items_) manager->addPurchasedItem(item);
        if (stage::Scene* battle = Box2dMainScene::create(record)) manager->getSceneManager()->replaceScene(battle);
    }

    int world_ = 0;
    int level_ = 0;
    std::vector<int> items_;
    bool started_ = false;
};

}  // namespace

stage::Scene* makeLevelStartScene(int world, int level, const std::vector<int>& items) {
    GameSound::init();
    // As at launch: the shop's catalogue is known before any panel prices a purchase.
    AccountManager::sharedInstance()->initShop(builtInCatalogueText());
    return stage::createAutoreleased<LevelStartScene>(world, level, items);
}

bool levelExists(int world, int level) { return levelRecord(world, level) != nullptr; }

}  // namespace zavro
