/*
 * Drives the shared game manager against a store file in a temporary folder and a clock the test
 * sets by hand. Purging the manager and asking for it again stands for a restart: what was held in
 * memory is gone, and the next manager has only the store to read from. Several tests therefore
 * check a value twice, once in the running manager and once in the store or after such a restart.
 */
#include "app/GameManager.h"

#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/store/KeyValueStore.h"
#include "progress/Clock.h"
#include "progress/UserDefaultsDataManager.h"
#include "progress/UserStrength.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::KeyValueStore::setPath(assets.file("store.db"));
        // The lambda reads the member on every call, so a test moves time just by assigning to
        // now.
        Clock::setForTesting([this] { return now; });
    }
    // The manager goes first, while the clock and the store path it was used with are still set.
    // The clock must be reset before the fixture dies, because its lambda captures this.
    void TearDown() override {
        GameManager::purgeSharedManager();
        stage::Director::getInstance().purge();
        Clock::setForTesting(nullptr);
        stage::KeyValueStore::setPath("");
    }
    // Asks for the current manager on each call, so it can be used again after a purge; a pointer
    // kept from before the purge should not be.
    UserDefaultsDataManager* store() { return GameManager::sharedManager()->getUserDefaultsDataManager(); }

    test::TempAssetRoot assets;  // no data files: empty catalogues
    long now = 1'700'000'000;
};

TEST_F(GameManagerTest, FreshInstallStartsWithFullStrengthAndNoTimer) {
    GameManager* gm = GameManager::sharedManager();
    EXPECT_EQ(gm, GameManager::sharedManager());
    EXPECT_EQ(gm->getStrength(), 5);
    // Full strength is 5, and an update time of 0 means that no recovery is being timed.
    EXPECT_EQ(gm->getUserStrength()->getLastUpdateTime(), 0);
    EXPECT_TRUE(gm->isFirstPlay());
    EXPECT_FALSE(gm->hasTouchedChangeMenu());
    EXPECT_NE(gm->getGameLevelManager(), nullptr);
    EXPECT_NE(gm->getSceneManager(), nullptr);
    EXPECT_NE(gm->getStoryManager(), nullptr);
    EXPECT_EQ(gm->getBox2dBulletManager(), gm->getBox2dBulletManager());
    EXPECT_EQ(gm->getGameItemManager(), gm->getGameItemManager());
}

TEST_F(GameManagerTest, StoredZeroStrengthWithZeroTimeIsANewPlayer) {
    store()->setUserStrength(0);
    store()->setUserStrengthLastUpdateTime(0);
    // The running manager already holds its own strength, so the zeros just stored count only for
    // one that loads them anew.
    GameManager::purgeSharedManager();
    EXPECT_EQ(GameManager::sharedManager()->getStrength(), 5);
}

TEST_F(GameManagerTest, SpendingStoresStrengthAndTimeAndARestartCatchesUp) {
    GameManager* gm = GameManager::sharedManager();
    gm->minusStrength(2);
    EXPECT_EQ(store()->getUserStrength(), 3);
    EXPECT_EQ(store()->getUserStrengthLastUpdateTime(), now);

    GameManager::purgeSharedManager();
    // A point takes 1800 seconds: the stored 3 becomes 4, and the 5 seconds over are too few for
    // another.
    now += 1800 + 5;  // one point earned while closed
    EXPECT_EQ(GameManager::sharedManager()->getStrength(), 4);
}

TEST_F(GameManagerTest, StrengthTimeAfter2038SurvivesARestart) {
    now = 2'148'595'200;  // 2038-02-01, beyond int's seconds
    GameManager::sharedManager()->minusStrength(1);
    // A 32-bit signed count of seconds ends at 2'147'483'647, below this time, so a narrowing
    // anywhere on the way to the store and back would show here.
    EXPECT_EQ(store()->getUserStrengthLastUpdateTime(), now);

    GameManager::purgeSharedManager();
    now += 1800 + 5;
    GameManager* gm = GameManager::sharedManager();
    EXPECT_EQ(gm->getStrength(), 5);
    // The stored 4 gained one point and is full again, so the timer is back at 0.
    EXPECT_EQ(gm->getUserStrength()->getLastUpdateTime(), 0);
}

// The value set first, the one set after it, and the one that must remain. With 3, 2, 3 the lower
// offer is ignored, and as scores that is 3000 kept against 2000.
struct BestCase {
    int stored;
    int offered;
    int kept;
};

class BestValues : public GameManagerTest, public ::testing::WithParamInterface<BestCase> {};

TEST_P(BestValues, StarsAndScoresOnlyGrow) {
    const BestCase& c = GetParam();
    GameManager* gm = GameManager::sharedManager();
    gm->setStar(1, 3, c.stored);
    gm->setStar(1, 3, c.offered);
    EXPECT_EQ(gm->getStar(1, 3), c.kept);
    gm->setScore(1, 3, c.stored * 1000);
    gm->setScore(1, 3, c.offered * 1000);
    EXPECT_EQ(gm->getScore(1, 3), c.kept * 1000);
}

INSTANTIATE_TEST_SUITE_P(Stars, BestValues,
                         ::testing::Values(BestCase{3, 2, 3}, BestCase{1, 2, 2}, BestCase{0, 0, 0}));

TEST_F(GameManagerTest, StarTotalsAndUnlockThresholds) {
    GameManager* gm = GameManager::sharedManager();
    gm->setStar(1, 1, 3);
    gm->setStar(1, 20, 2);
    gm->setStar(2, 5, 1);
    // World 1 has 3 + 2 = 5 stars, and the one star in world 2 brings the total to 6.
    EXPECT_EQ(gm->getAllStarsWithWorld(1), 5);
    EXPECT_EQ(gm->getAllStars(), 6);
    EXPECT_EQ(GameManager::getUnlockNeededStar(1), 0);
    EXPECT_EQ(GameManager::getUnlockNeededStar(2), 55);
    EXPECT_EQ(GameManager::getUnlockNeededStar(5), 210);
    // Worlds 0 and 6 lie just outside the range 1 to 5 and get 999 instead of a real threshold.
    EXPECT_EQ(GameManager::getUnlockNeededStar(0), 999);
    EXPECT_EQ(GameManager::getUnlockNeededStar(6), 999);
}

TEST_F(GameManagerTest, CachedFlagsWriteTheStoreOnce) {
    GameManager* gm = GameManager::sharedManager();
    gm->setFirstPlayTag();
    gm->setTouchedChangeMenuTag();
    EXPECT_FALSE(gm->isFirstPlay());
    EXPECT_TRUE(gm->hasTouchedChangeMenu());
    // The flags are read from the store as well, since the manager's own answers could come from
    // its cache alone.
    EXPECT_FALSE(store()->isFirstPlay());
    EXPECT_TRUE(store()->hasTouchedChangeMenu());
    GameManager::purgeSharedManager();
    EXPECT_FALSE(GameManager::sharedManager()->isFirstPlay());
    EXPECT_TRUE(GameManager::sharedManager()->hasTouchedChangeMenu());
}

TEST_F(GameManagerTest, UnlockedBulletsIgnoreKindZeroAndReloadFromTheStore) {
    GameManager* gm = GameManager::sharedManager();
    gm->setUnlockedBullet(kBulletLvse);
    EXPECT_TRUE(gm->getUnlockedBulletsType().empty());
    gm->setUnlockedBullet(kBulletHua);
    gm->setUnlockedBullet(kBulletHaiyu);
    // The bullets were unlocked in the other order; comparing sets leaves the order out of it.
    EXPECT_EQ(gm->getUnlockedBulletsType(), (std::set<Box2dBulletType>{kBulletHaiyu, kBulletHua}));
    GameManager::purgeSharedManager();
    EXPECT_EQ(GameManager::sharedManager()->getUnlockedBulletsType(),
              (std::set<Box2dBulletType>{kBulletHaiyu, kBulletHua}));
}

TEST_F(GameManagerTest, UnlockedBulletsCacheOnlyWhatTheStoreKeeps) {
    GameManager* gm = GameManager::sharedManager();
    gm->setUnlockedBullet(kBulletHua);
    // Numbers on both sides of the accepted kinds. If the manager cached one that the store drops,
    // the bullet would be there until the next restart and then vanish.
    for (int refused : {9, 42, -1, -100}) {
        gm->setUnlockedBullet(static_cast<Box2dBulletType>(refused));
        EXPECT_EQ(gm->getUnlockedBulletsType(), (std::set<Box2dBulletType>{kBulletHua})) << refused;
    }
    std::set<Box2dBulletType> stored;
    store()->getUnlockedBullet(stored);
    EXPECT_EQ(stored, (std::set<Box2dBulletType>{kBulletHua}));
}

TEST_F(GameManagerTest, LevelDocumentIsOwnedAndReplaced) {
    GameManager* gm = GameManager::sharedManager();
    auto doc = std::make_unique<tinyxml2::XMLDocument>();
    // Kept for the comparison below, since doc is empty once it has been moved from. After the
    // next replacement it may point to a freed document and must not be followed.
    tinyxml2::XMLDocument* raw = doc.get();
    gm->setCurrentLevelXMLDoc(std::move(doc));
    EXPECT_EQ(gm->getCurrentLevelXMLDoc(), raw);
    gm->setCurrentLevelXMLDoc(std::make_unique<tinyxml2::XMLDocument>());
    EXPECT_NE(gm->getCurrentLevelXMLDoc(), nullptr);
    gm->clearCurrentLevelXMLDoc();
    // The second call finds no document and must do no harm.
    gm->clearCurrentLevelXMLDoc();
    EXPECT_EQ(gm->getCurrentLevelXMLDoc(), nullptr);
}

// Derives from Ref so that it can be registered as an observer; both handlers write to one list,
// which keeps the order of arrival.
struct NotificationLog : stage::Ref {
    std::vector<std::string> names;
    void background(stage::Ref*) { names.push_back("background"); }
    void foreground(stage::Ref*) { names.push_back("foreground"); }
};

TEST_F(GameManagerTest, BackgroundSavesStrengthThenPosts) {
    GameManager* gm = GameManager::sharedManager();
    gm->minusStrength(1);
    store()->setUserStrength(1);  // stale: the background save must overwrite it
    NotificationLog log;
    auto& center = stage::NotificationCenter::getInstance();
    center.addObserver(&log, &NotificationLog::background, "APPLICATION_DID_ENTER_BACKGROUND_NOTIFICATION");
    center.addObserver(&log, &NotificationLog::foreground, "APPLICATION_WILL_ENTER_FOREGROUND_NOTIFICATION");
    gm->applicationDidEnterBackground();
    gm->applicationWillEnterForeground();
    // The log is a local variable, so it has to be unregistered before it goes out of scope, or
    // the center would be left with a dangling observer.
    center.removeAllObservers(&log);
    EXPECT_EQ(log.names, (std::vector<std::string>{"background", "foreground"}));
    // The manager's 5 - 1 = 4 must have replaced the 1 written behind its back; a 1 here would
    // mean that nothing was saved.
    EXPECT_EQ(store()->getUserStrength(), 4);
}

}  // namespace
}  // namespace zavro
