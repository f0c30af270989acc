#include "FuzzAccount.h"

#include "app/GameManager.h"
#include "engine/store/KeyValueStore.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro::fuzz {

AccountManager* freshAccount() {
    AccountManager::purgeSharedInstance();
    // A new store in memory each time: nothing one run stores reaches the next.
    stage::KeyValueStore::setPath(":memory:");
    GameManager::sharedManager()->getUserDefaultsDataManager()->setBagString(kStartingBag);
    return AccountManager::sharedInstance();
}

}  // namespace zavro::fuzz
