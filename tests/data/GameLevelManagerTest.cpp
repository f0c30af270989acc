/*
 * Tests how the level manager loads its catalogue and tracks unlocks. The catalogue tests put a
 * level file into a temporary asset root, create a manager, which loads that file during creation,
 * and then look records up by world and level. The file therefore has to be written before the
 * manager is created. Input that is missing or unusable must leave a working manager with an empty
 * catalogue. The unlock tests attach a key-value store and compare what the manager answers with
 * what the store holds.
 */
#include "progress/GameLevelManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "progress/UserDefaultsDataManager.h"
#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

using Manager = std::unique_ptr<GameLevelManager, decltype(&GameLevelManager::destroy)>;

// The deleter hands the manager back through its own destroy function, so a test that stops early
// at an ASSERT still releases it. Each call reads the level file as it is at that moment.
Manager createManager() { return Manager(GameLevelManager::create(), &GameLevelManager::destroy); }

// Five elements but four distinct keys: 1-1, 2-20, 0-0 for the element without attributes, and 1-2
// twice. The second 1-2 also swaps the attribute order, which must make no difference.
const std::string kLevels = R"(<?xml version="1.0" encoding="utf-8"?>
<levels>
  <level world_id="1" level_id="1" referred_xml="1-1"/>
  <!-- element names do not matter -->
  <stage world_id="2" level_id="20" referred_xml="2-20"/>
  loose text
  <level world_id="1" level_id="2" referred_xml="first"/>
  <level/>
  <level level_id="2" world_id="1" referred_xml="second"/>
</levels>
)";

class GameLevelManagerTest : public ::testing::Test {
protected:
    // Outlives the locals of a test body, so a manager is destroyed before the asset root goes
    // away.
    test::TempAssetRoot assets;
};

TEST_F(GameLevelManagerTest, KeysEveryElementByWorldAndLevel) {
    test::writeEncrypted(assets, GameLevelManager::kLevelFile, kLevels);
    Manager manager = createManager();
    EXPECT_EQ(manager->getAllLevels().size(), 4u);
    ASSERT_NE(manager->getLevelData(1, 1), nullptr);
    EXPECT_EQ(manager->getLevelData(1, 1)->getReferredXml(), "1-1");
    ASSERT_NE(manager->getLevelData(2, 20), nullptr);
    EXPECT_EQ(manager->getLevelData(2, 20)->getReferredXml(), "2-20");
    EXPECT_NE(manager->getLevelData(0, 0), nullptr) << "an element without attributes is world 0, level 0";
    // Near misses in worlds that exist, a world that doesn't, and extreme values that could
    // overflow or wrap onto a real record if the key were computed carelessly.
    const std::pair<int, int> absent[] = {{1, 3}, {2, 1}, {3, 1}, {-1, 0}, {INT_MAX, INT_MAX}, {INT_MIN, 0}};
    for (auto [world, level] : absent)
        EXPECT_EQ(manager->getLevelData(world, level), nullptr) << world << '-' << level;
}

TEST_F(GameLevelManagerTest, LaterRecordWithTheSameKeyReplacesTheEarlier) {
    test::writeEncrypted(assets, GameLevelManager::kLevelFile, kLevels);
    Manager manager = createManager();
    ASSERT_NE(manager->getLevelData(1, 2), nullptr);
    EXPECT_EQ(manager->getLevelData(1, 2)->getReferredXml(), "second");
}

// Five worlds of twenty levels, each naming itself: every level finds its
// own record, so no two levels share a key (1-11 is not 2-1).
TEST_F(GameLevelManagerTest, FullCatalogueKeepsEveryLevelApart) {
    std::string levels = "<levels>";
    for (int world = 1; world <= 5; ++world) {
        for (int level = 1; level <= 20; ++level) {
            const std::string name = std::to_string(world) + "-" + std::to_string(level);
            levels += "<level world_id=\"" + std::to_string(world) + "\" level_id=\"" + std::to_string(level) +
                      "\" referred_xml=\"" + name + "\"/>";
        }
    }
    test::writeEncrypted(assets, GameLevelManager::kLevelFile, levels + "</levels>");
    Manager manager = createManager();
    // 5 * 20 = 100. Two levels sharing a key would overwrite one another and lower this count.
    EXPECT_EQ(manager->getAllLevels().size(), 100u);
    for (int world = 1; world <= 5; ++world) {
        for (int level = 1; level <= 20; ++level) {
            const std::string name = std::to_string(world) + "-" + std::to_string(level);
            const GameLevelData* data = manager->getLevelData(world, level);
            ASSERT_NE(data, nullptr) << name;
            EXPECT_EQ(data->getReferredXml(), name);
            EXPECT_EQ(data->getWorldId(), world);
            EXPECT_EQ(data->getLevelId(), level);
        }
    }
    // One step past each end. If keys were packed as world * 20 + level, 1-21 would give 41, the
    // same as 2-1, and wrongly find a record.
    EXPECT_EQ(manager->getLevelData(1, 21), nullptr);
    EXPECT_EQ(manager->getLevelData(6, 1), nullptr);
}

// ZAVRO_ASSETS may name the asset folder relative to the working folder.
TEST_F(GameLevelManagerTest, RelativeAssetFolderFromTheEnvironmentIsFound) {
    test::writeEncrypted(assets, GameLevelManager::kLevelFile, kLevels);
    const char* old = std::getenv("ZAVRO_ASSETS");
    // Copied, because the pointer from getenv may not stay valid once setenv changes the variable.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    const std::filesystem::path workingBefore = std::filesystem::current_path();
    // The working folder becomes the parent of the asset root, so the bare folder name set in the
    // variable is a valid relative path.
    std::filesystem::current_path(assets.path().parent_path());
    setenv("ZAVRO_ASSETS", assets.path().filename().c_str(), 1);
    stage::FileUtils::setAssetRoot("");

    // EXPECT rather than ASSERT: a failure must not return before the environment and working
    // folder, which the whole process shares, are restored.
    EXPECT_EQ(createManager()->getAllLevels().size(), 4u);

    // A variable that was not set before is removed rather than left behind as an empty one.
    saved ? setenv("ZAVRO_ASSETS", saved->c_str(), 1) : unsetenv("ZAVRO_ASSETS");
    std::filesystem::current_path(workingBefore);
}

TEST_F(GameLevelManagerTest, MissingFileGivesAnEmptyCatalogue) {
    Manager manager = createManager();
    EXPECT_TRUE(manager->getAllLevels().empty());
    EXPECT_EQ(manager->getLevelData(1, 1), nullptr);
}

TEST_F(GameLevelManagerTest, UnusableFileGivesAnEmptyCatalogue) {
    for (const auto& [label, bytes] : test::unusableDataFiles(kLevels)) {
        SCOPED_TRACE(label);
        // Written as raw bytes, without encryption, over the previous case's file; a new manager
        // then reads each one.
        assets.write(GameLevelManager::kLevelFile, bytes);
        EXPECT_TRUE(createManager()->getAllLevels().empty());
    }
}

TEST_F(GameLevelManagerTest, LoadingAnotherFileReplacesTheCatalogue) {
    test::writeEncrypted(assets, GameLevelManager::kLevelFile, kLevels);
    // Unlike the default file, this one is plain XML. Its level_type attribute is what getGameTime
    // returns below.
    assets.write("levels.xml", R"(<x><y world_id="5" level_id="7" level_type="45"/></x>)");
    Manager manager = createManager();

    manager->parseLevelsProperty("levels.xml");
    // One record, not five: the four loaded at creation are dropped, not merged.
    ASSERT_EQ(manager->getAllLevels().size(), 1u);
    ASSERT_NE(manager->getLevelData(5, 7), nullptr);
    EXPECT_EQ(manager->getLevelData(5, 7)->getGameTime(), 45);

    // A failed load also clears the catalogue instead of keeping the previous records.
    manager->parseLevelsProperty("missing.xml");
    EXPECT_TRUE(manager->getAllLevels().empty());
}

TEST_F(GameLevelManagerTest, EveryWorldHasTwentyLevels) {
    Manager manager = createManager();
    // The count does not depend on the catalogue, which is empty here, nor on whether the world
    // exists.
    for (int world : {INT_MIN, -1, 0, 1, 3, 5, 6, 9, INT_MAX}) EXPECT_EQ(manager->getLevelCount(world), 20) << world;
}

// Without setUserDefaults the unlock calls must do nothing, and not even the first world or level
// counts as unlocked.
TEST_F(GameLevelManagerTest, WithoutAStoreNothingIsUnlocked) {
    Manager manager = createManager();
    manager->unlockWorld(1);
    manager->unlockLevel(1, 2);
    manager->parseUnlockedLevelsInfo(1);
    EXPECT_FALSE(manager->isWorldUnlocked(1));
    EXPECT_FALSE(manager->isLevelUnlocked(1, 1));
    EXPECT_FALSE(manager->isLevelUnlocked(1, 2));
}

TEST_F(GameLevelManagerTest, UnlocksReachTheCacheAtOnceAndTheStoreOnce) {
    stage::KeyValueStore::setPath((assets.path() / "settings.db").string());
    {
        // Declared before the manager, which is given a plain pointer to it, so the manager is
        // destroyed first. Both are gone before the store path is reset.
        std::unique_ptr<UserDefaultsDataManager, decltype(&UserDefaultsDataManager::destroy)> store(
            UserDefaultsDataManager::create(), &UserDefaultsDataManager::destroy);
        Manager manager = createManager();
        manager->setUserDefaults(store.get());
        EXPECT_TRUE(manager->isWorldUnlocked(1));
        EXPECT_FALSE(manager->isWorldUnlocked(2));

        manager->unlockWorld(2);
        EXPECT_TRUE(manager->isWorldUnlocked(2));
        // Unlocking a world opens its first level too.
        EXPECT_TRUE(manager->isLevelUnlocked(2, 1));

        // Each replay of a won level unlocks the next one again.
        for (int win = 0; win < 3; ++win) manager->unlockLevel(2, 2);
        EXPECT_TRUE(manager->isLevelUnlocked(2, 2));
        // Reads the levels back from the store, so the next checks show that the unlock was saved
        // and not just cached.
        manager->parseUnlockedLevelsInfo(2);
        EXPECT_TRUE(manager->isLevelUnlocked(2, 2));
        EXPECT_FALSE(manager->isLevelUnlocked(2, 3));
        EXPECT_FALSE(manager->isLevelUnlocked(1, 1)) << "world 1 was never read";
        std::vector<int> levels;
        store->getUnlockedLevels(2, levels);
        // Three unlocks of level 2 leave a single entry, next to level 1 from unlocking the world.
        EXPECT_EQ(levels, (std::vector<int>{1, 2}));
    }
    stage::KeyValueStore::setPath("");
}

}  // namespace
}  // namespace zavro
