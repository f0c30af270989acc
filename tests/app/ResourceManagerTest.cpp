/*
 * Tests how ResourceManager turns a level into a list of armature files and registers them, either
 * at once or over several frames. The level record names a layout, the layout's collide elements
 * name the devils, and the files for those devils follow the common battle files in the list.
 * Encrypted levels and layouts are written to a temporary folder, and a headless backend runs
 * frames on demand, so the tests can say exactly in which frame a file is registered or the
 * callback arrives.
 */
#include "app/ResourceManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/GameManager.h"
#include "progress/GameLevelManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/store/KeyValueStore.h"
#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

// The list sizes and frame counts below are built on this number; the synchronous test checks it
// against the real list.
constexpr std::size_t kCommonFiles = 42;

// Level 3 names a layout that is never written, and level 4 one whose content is no data file.
// These are the two ways a layout can fail.
const std::string kLevels = R"(<levels>
  <level world_id="1" level_id="1" referred_xml="pair"/>
  <level world_id="1" level_id="2" referred_xml="inky"/>
  <level world_id="1" level_id="3" referred_xml="absent"/>
  <level world_id="1" level_id="4" referred_xml="garbage"/>
</levels>)";

std::string layoutWith(const std::string& objects) {
    return "<level><objects>" + objects + "</objects></level>";
}

// Devil "b" comes before "a", and "a" comes twice, so the expected files a, b show both sorting
// and removal of duplicates. The block element adds none.
const std::string kPair = layoutWith(R"(<collide px="1" py="2" collideName="b" isYing="0"/>
    <block blockName="wall" px="0" py="0" blockType="0"/>
    <collide px="3" py="4" collideName="a"/>
    <collide px="5" py="6" collideName="a" isYing="0"/>)");
const std::string kInky = layoutWith(R"(<collide collideName="ink" isYing="5"/>)");

std::string devilFile(const std::string& name) { return ResourceManager::getDevilArmatureFile(name); }

// The loading screen's side: when and where the loader called back.
struct GameCallback {
    void onLoaded() {
        ++calls;
        thread = std::this_thread::get_id();
        frame = backend.getFrames();
    }
    const stage::HeadlessBackend& backend;
    int calls = 0;
    std::thread::id thread;
    unsigned long frame = 0;
};

class ResourceManagerTest : public ::testing::Test {
protected:
    // The folder and the ".en" ending belong to the file name on disk; referred_xml holds only the
    // part between them, such as "pair".
    void SetUp() override {
        stage::KeyValueStore::setPath(assets.file("store.db"));
        test::writeEncrypted(assets, GameLevelManager::kLevelFile, kLevels);
        test::writeEncrypted(assets, "level/pair.en", kPair);
        test::writeEncrypted(assets, "level/inky.en", kInky);
        assets.write("level/garbage.en", "\x13\x37 not a data file");
    }
    void TearDown() override {
        GameManager::purgeSharedManager();
        stage::Director::getInstance().purge();
        stage::KeyValueStore::setPath("");
    }

    // Goes through the manager each time because the loader belongs to it and is replaced after a
    // purge.
    ResourceManager* loader() { return GameManager::sharedManager()->getResourceManager(); }
    bool registered(const std::string& file) const {
        return stage::ArmatureDataManager::getInstance().isRegistered(file);
    }

    test::TempAssetRoot assets;
    stage::HeadlessBackend backend{1.0f / 60};
    // Holds a reference to backend, so it has to be declared after it.
    GameCallback game{backend, 0, {}, 0};
};

TEST_F(ResourceManagerTest, TheLoaderIsMadeOnFirstRequest) {
    EXPECT_NE(loader(), nullptr);
    EXPECT_EQ(loader(), loader());
}

// The callback is passed in here as well, yet a synchronous load must never call it.
TEST_F(ResourceManagerTest, SynchronousLoadRegistersCommonFilesThenDevilsByNameWithoutCallback) {
    loader()->loadAllGameResources(false, 1, 1, &game, &GameCallback::onLoaded);
    std::vector<std::string> expected = ResourceManager::commonBattleFiles();
    expected.push_back("armature/devil_effect/a/a.ExportJson");
    expected.push_back("armature/devil_effect/b/b.ExportJson");
    EXPECT_EQ(loader()->getResourceList(), expected);
    ASSERT_EQ(ResourceManager::commonBattleFiles().size(), kCommonFiles);
    EXPECT_EQ(ResourceManager::commonBattleFiles().front(), "armature/cannon/1.1/1.1.ExportJson");
    EXPECT_EQ(ResourceManager::commonBattleFiles().back(), "armature/rotate_hint/fanzhuantishi.ExportJson");
    for (const std::string& file : expected) EXPECT_TRUE(registered(file)) << file;

    // A few frames are run so that a callback put off until later would be noticed.
    backend.runFrames(5);
    EXPECT_EQ(game.calls, 0);
    tinyxml2::XMLDocument* doc = GameManager::sharedManager()->getCurrentLevelXMLDoc();
    ASSERT_NE(doc, nullptr);
    EXPECT_NE(doc->FirstChildElement("level"), nullptr) << "the parsed layout goes to the game manager";
}

struct DevilCase {
    const char* name;
    std::string objects;
    std::set<std::string> devils;
};

class DevilNames : public ResourceManagerTest, public ::testing::WithParamInterface<DevilCase> {};

TEST_P(DevilNames, CollideElementsNameTheDevilFiles) {
    // Replaces the layout written by SetUp for world 1, level 1. It has to happen before the load,
    // which reads the file.
    test::writeEncrypted(assets, "level/pair.en", layoutWith(GetParam().objects));
    loader()->loadAllGameResources(false, 1, 1, &game, &GameCallback::onLoaded);
    EXPECT_EQ(loader()->getDevilSet(), GetParam().devils);
    EXPECT_EQ(loader()->getResourceList().size(), kCommonFiles + GetParam().devils.size());
}

// isYing 5 adds penmo0 to penmo2 besides the devil's own name, so x and y together give five files
// and not eight. isYing 4 adds "sting", which merges with a devil already called that. The value
// is read up to the first character that is no digit, so "5 ink" counts as 5.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DevilNames,
    ::testing::Values(
        DevilCase{"InkDevilsAddTheInkEffectsOnce",
                  R"(<collide collideName="x" isYing="5"/><collide collideName="y" isYing="5"/>)",
                  {"x", "y", "penmo0", "penmo1", "penmo2"}},
        DevilCase{"AStingDevilAndAStingNamedDevilGiveOneSting",
                  R"(<collide collideName="sting"/><collide collideName="z" isYing="4"/>)", {"sting", "z"}},
        DevilCase{"OtherElementsAndNamelessDevilsAddNothing",
                  R"(<block blockName="collide"/><devil collideName="q"/><collide isYing="0"/>)", {}},
        DevilCase{"IsYingReadsLikeAtoi", R"(<collide collideName="w" isYing="5 ink"/>)",
                  {"w", "penmo0", "penmo1", "penmo2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Level 1-3 has a record but no layout file, and 9-9 has no record at all. In both cases the
// document set beforehand must still be the current one. The second round also shows that a full
// load starts its list afresh.
TEST_F(ResourceManagerTest, LevelsWithoutRecordOrLayoutLoadOnlyTheCommonFilesAndKeepTheDocument) {
    const std::pair<int, int> levels[] = {{1, 3}, {9, 9}};
    for (auto [world, level] : levels) {
        auto previous = std::make_unique<tinyxml2::XMLDocument>();
        // The address is noted before the move, because afterwards previous is empty.
        tinyxml2::XMLDocument* kept = previous.get();
        GameManager::sharedManager()->setCurrentLevelXMLDoc(std::move(previous));
        loader()->loadAllGameResources(false, world, level, &game, &GameCallback::onLoaded);
        EXPECT_EQ(loader()->getResourceList(), ResourceManager::commonBattleFiles()) << world << '-' << level;
        EXPECT_EQ(GameManager::sharedManager()->getCurrentLevelXMLDoc(), kept);
    }
}

TEST_F(ResourceManagerTest, AnUnreadableLayoutGivesNoDevils) {
    loader()->loadAllGameResources(false, 1, 4, &game, &GameCallback::onLoaded);
    EXPECT_EQ(loader()->getResourceList(), ResourceManager::commonBattleFiles());
}

// With 42 common files and two devils the list has 44 entries. Frame 1 registers entry 0, frame 2
// entry 1, and so on; the callback comes in frame 44, the same one that registers the last file.
TEST_F(ResourceManagerTest, AsynchronousLoadRegistersOneFileAFrameAndCallsBackOnceOnTheMainThread) {
    loader()->loadAllGameResources(true, 1, 1, &game, &GameCallback::onLoaded);
    const std::vector<std::string> files = loader()->getResourceList();
    ASSERT_EQ(files.size(), kCommonFiles + 2);
    // The devils are known at once: the layout is read before the chain starts.
    EXPECT_NE(GameManager::sharedManager()->getCurrentLevelXMLDoc(), nullptr);
    // The load call itself registers nothing; the first file waits for the first frame.
    EXPECT_FALSE(registered(files[0]));

    for (std::size_t frame = 1; frame < files.size(); ++frame) {
        backend.runFrames(1);
        EXPECT_TRUE(registered(files[frame - 1])) << "frame " << frame;
        EXPECT_FALSE(registered(files[frame])) << "frame " << frame << ": files load one after another";
        ASSERT_EQ(game.calls, 0) << "frame " << frame;
    }
    backend.runFrames(1);
    EXPECT_TRUE(registered(files.back()));
    EXPECT_EQ(game.calls, 1);
    EXPECT_EQ(game.frame, files.size());
    EXPECT_EQ(game.thread, std::this_thread::get_id());
    // A further 60 frames would show a second callback.
    backend.runFrames(60);
    EXPECT_EQ(game.calls, 1);
}

TEST_F(ResourceManagerTest, AsynchronousLoadWithoutTargetCompletesSilently) {
    // The template argument is written out because it cannot be deduced from null pointers.
    loader()->loadAllGameResources<GameCallback>(true, 1, 3, nullptr, nullptr);
    backend.runFrames(kCommonFiles + 5);
    for (const std::string& file : ResourceManager::commonBattleFiles()) EXPECT_TRUE(registered(file)) << file;
}

// Purging the manager after three frames takes the loader with it while most of the list is
// waiting. The frames that follow would be enough to finish the chain, but entry 10 must stay
// unregistered and the callback must not come.
TEST_F(ResourceManagerTest, ALoaderDestroyedMidChainNeverCallsBack) {
    loader()->loadAllGameResources(true, 1, 1, &game, &GameCallback::onLoaded);
    backend.runFrames(3);
    GameManager::purgeSharedManager();
    backend.runFrames(kCommonFiles + 5);
    EXPECT_EQ(game.calls, 0);
    EXPECT_FALSE(registered(ResourceManager::commonBattleFiles()[10]));
}

// Moving from level 1-1 to 1-2 takes out the files of a and b and adds those of ink and its three
// effects, while the common files stay. Unloading then works from the list of the full load, which
// does not contain ink.
TEST_F(ResourceManagerTest, NextLevelSwapsDevilFilesAndUnloadRemovesTheFirstLoadsList) {
    loader()->loadAllGameResources(false, 1, 1, &game, &GameCallback::onLoaded);
    tinyxml2::XMLDocument* first = GameManager::sharedManager()->getCurrentLevelXMLDoc();
    loader()->loadNewLevelGameResources(1, 2);

    EXPECT_NE(GameManager::sharedManager()->getCurrentLevelXMLDoc(), first);
    EXPECT_FALSE(registered(devilFile("a")));
    EXPECT_FALSE(registered(devilFile("b")));
    for (const char* name : {"ink", "penmo0", "penmo1", "penmo2"}) EXPECT_TRUE(registered(devilFile(name)));
    EXPECT_EQ(loader()->getResourceList().size(), kCommonFiles + 2) << "the list stays that of the full load";

    loader()->unloadAllGameResources();
    for (const std::string& file : ResourceManager::commonBattleFiles()) EXPECT_FALSE(registered(file)) << file;
    EXPECT_TRUE(registered(devilFile("ink"))) << "files added for later levels stay";
}

}  // namespace
}  // namespace zavro
