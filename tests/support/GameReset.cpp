/*
 * Puts the process-wide singletons and settings back between tests, in one fixed sequence.
 */
#include "support/GameReset.h"

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/sound/SoundEngine.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "progress/Clock.h"
#include "services/AccountManager.h"
#include "services/HostBridge.h"

namespace zavro::test {

void resetGame() {
    // Scenes and their actions go first, ahead of the host and the managers that their layers use.
    stage::Director::getInstance().purge();
    stage::ui::LayoutActionManager::getInstance().releaseActions();
    installHost(nullptr);
    AccountManager::purgeSharedInstance();
    GameManager::purgeSharedManager();
    stage::ArmatureDataManager::getInstance().purge();
    // An empty function also drops a listener that still points into a test's EventRecord, which
    // may end with its fixture.
    stage::EngineEvents::setListener({});
    GameGlobal::stringConstants.clear();
    stage::SoundEngine::install(nullptr);
    Clock::setForTesting({});
    stage::KeyValueStore::setPath("");
    stage::FileUtils::setAssetRoot("");
}

}  // namespace zavro::test
