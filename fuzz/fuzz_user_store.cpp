// Protected values and integer lists of the player's store: the input is
// split into raw stored texts, written straight into the store under the
// game's keys, then read back through the game's own store operations.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "data/Box2dBulletType.h"
#include "engine/store/KeyValueStore.h"
#include "progress/StoredKeys.h"
#include "progress/UserDefaultsDataManager.h"

using namespace zavro;

namespace {

const char* const kKeys[] = {"UNLOCKED_WORLDS_TAG", "UNLOCKED_LEVELS_TAG", "UNLOCKED_BULLETS_TAG",
                             "USER_STRENGTH_TAG", "USER_STRENGTH_LAST_UPDATE_TIME_TAG",
                             "LevelStar_1_1", "LevelScore_1_1", "USER_BAG_TAG"};

// The store's own SQLite in memory: the same code paths without a disk
// sync on every write.
void openScratchStore() {
    static bool opened = false;
    if (opened) return;
    opened = true;
    stage::KeyValueStore::setPath(":memory:");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    openScratchStore();
    stage::KeyValueStore& store = stage::KeyValueStore::getInstance();
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    for (const char* key : kKeys) {
        std::size_t end = input.find('\n', start);
        std::string raw = input.substr(start, end == std::string::npos ? std::string::npos : end - start);
        store.setString(key, raw);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    UserDefaultsDataManager* user = UserDefaultsDataManager::create();
    std::vector<int> values;
    user->getUnlockedWorld(values);
    for (int world = 0; world <= 6; ++world) {
        (void)user->isWorldUnlocked(world);
        user->getUnlockedLevels(world, values);
    }
    std::set<Box2dBulletType> bullets;
    user->getUnlockedBullet(bullets);
    (void)user->getUserStrength();
    (void)user->getUserStrengthLastUpdateTime();
    (void)user->getStarCount(1, 1);
    (void)user->getBestScore(1, 1);
    std::string bag;
    user->getBagString(bag);
    UserDefaultsDataManager::destroy(user);
    return 0;
}
