/*
 * Runs the progress manager on a fresh store for each test and checks both sides of it: what the
 * getters return and what lies under each key. Creating a manager already writes, since it puts
 * world 1 and its level 1 in the lists when world 1 is not found there. So damage done before a
 * launch is repaired by it, while damage done under a live manager shows up as defaults in the
 * getters. A level is listed as world * 1024 + level: world 2, level 3 is 2 * 1024 + 3 = 2051.
 */
#include "progress/UserDefaultsDataManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "StoreTest.h"
#include "progress/MD5Verifier.h"
#include "progress/StoredKeys.h"

namespace zavro {
namespace {

// Lets unique_ptr end a manager through destroy(), the counterpart of create(), instead of a plain
// delete, also when a failed ASSERT leaves the test early.
struct Destroy {
    void operator()(UserDefaultsDataManager* manager) const {
        UserDefaultsDataManager::destroy(manager);
    }
};
using Manager = std::unique_ptr<UserDefaultsDataManager, Destroy>;

// The helpers go to the store directly, around the manager, so a test can see the exact text
// written and plant text that the manager's setters would not produce.
class UserDefaultsTest : public StoreTest {
protected:
    static Manager make() { return Manager(UserDefaultsDataManager::create()); }
    // The value under a protected key, or nothing when it does not verify.
    static std::optional<std::string> protectedValue(const std::string& key) {
        std::string value;
        // The optional keeps a failed digest apart from a protected empty string, which verifies
        // and comes back as "".
        if (!MD5Verifier::sharedInstance().verify(store().getString(key), value))
            return std::nullopt;
        return value;
    }
    // Gives any text a valid digest, so a test gets past verification and exercises the parsing
    // behind it.
    static void storeProtected(const std::string& key, const std::string& value) {
        store().setString(key, MD5Verifier::sharedInstance().encrypt(value));
    }
    static std::vector<int> levels(UserDefaultsDataManager& m, int world) {
        std::vector<int> result{-99};  // the getter must clear what was there
        m.getUnlockedLevels(world, result);
        return result;
    }
};

TEST_F(UserDefaultsTest, FreshInstallUnlocksWorldOneAndLevelOneOnly) {
    Manager m = make();
    EXPECT_EQ(protectedValue(kUnlockedWorldsKey), "1:");
    EXPECT_EQ(protectedValue(kUnlockedLevelsKey), "1025:");
    EXPECT_TRUE(m->isWorldUnlocked(1));
    EXPECT_FALSE(m->isWorldUnlocked(2));
    EXPECT_EQ(levels(*m, 1), std::vector<int>{1});
    // Nothing else is written at construction.
    EXPECT_EQ(store().entries().size(), 2u);
    // A second launch finds world 1 and appends nothing.
    m = make();
    // The new manager is created before the assignment destroys the old one. Both lists must come
    // out exactly as after the first launch.
    EXPECT_EQ(protectedValue(kUnlockedWorldsKey), "1:");
    EXPECT_EQ(protectedValue(kUnlockedLevelsKey), "1025:");
}

TEST_F(UserDefaultsTest, FreshInstallReadsEveryDefault) {
    Manager m = make();
    std::string bag = "old";
    m->getBagString(bag);
    EXPECT_EQ(bag, "10005=1&");
    EXPECT_EQ(m->getUserStrength(), 0);
    EXPECT_EQ(m->getUserStrengthLastUpdateTime(), 0);
    EXPECT_EQ(m->getStarCount(1, 1), 0);
    EXPECT_EQ(m->getBestScore(1, 1), 0);
    EXPECT_FALSE(m->getTutorialTag(1, 1));
    EXPECT_TRUE(m->isFirstEntry());
    EXPECT_TRUE(m->isFirstPlay());
    EXPECT_TRUE(m->isFirstPlayTutorial());
    EXPECT_FALSE(m->hasTouchedChangeMenu());
    EXPECT_TRUE(m->getSoundOn());
    EXPECT_TRUE(m->getMusicOn());
    EXPECT_EQ(m->getLastCheckinDay(), 0);
    EXPECT_EQ(m->getCheckinCombo(), 0);
    EXPECT_FALSE(m->isUniquePackagePaid());
    // Starts with a bullet in the set, as the bag string above starts with "old", to show that the
    // getter replaces the caller's contents and does not add to them.
    std::set<Box2dBulletType> bullets{kBulletHua};
    m->getUnlockedBullet(bullets);
    EXPECT_TRUE(bullets.empty());
}

TEST_F(UserDefaultsTest, NamedValuesReadBackAndAreStoredInTheirKeysEncoding) {
    Manager m = make();
    m->setUserStrength(3);
    m->setUserStrengthLastUpdateTime(1700000000);
    m->setStarCount(2, 13, 2);
    m->setBestScore(2, 13, 98765);
    m->setTutorialTag(4, 2);
    m->setFirstEntryTag();
    m->setFirstPlayTag();
    m->setFirstPlayTutorialTag();
    m->setTouchedChangeMenuTag();
    // Sound and music default to true, so false is the value that proves the write took effect.
    m->setSoundOn(false);
    m->setMusicOn(false);
    // The colon is the separator of the stored lists; in a token it must come back as ordinary
    // text.
    m->setZavroToken("tok:en");
    m->setBagString("10001=2&10005=1&");
    m->setLastCheckinDay(19876);
    m->setCheckinCombo(4);
    m->setUniquePackagePaid();
    m->setUnlockedBullet(kBulletMifeng);

    EXPECT_EQ(m->getUserStrength(), 3);
    EXPECT_EQ(m->getUserStrengthLastUpdateTime(), 1700000000);
    EXPECT_EQ(m->getStarCount(2, 13), 2);
    // World and level are swapped here. A key that mixed up their order, or ignored it, would
    // return the 2 stored for world 2, level 13.
    EXPECT_EQ(m->getStarCount(13, 2), 0);
    EXPECT_EQ(m->getBestScore(2, 13), 98765);
    EXPECT_TRUE(m->getTutorialTag(4, 2));
    EXPECT_FALSE(m->getTutorialTag(2, 4));
    EXPECT_FALSE(m->isFirstEntry());
    EXPECT_FALSE(m->isFirstPlay());
    EXPECT_FALSE(m->isFirstPlayTutorial());
    EXPECT_TRUE(m->hasTouchedChangeMenu());
    EXPECT_FALSE(m->getSoundOn());
    EXPECT_FALSE(m->getMusicOn());
    EXPECT_EQ(protectedValue(kZavroTokenKey), "tok:en");
    std::string bag;
    m->getBagString(bag);
    EXPECT_EQ(bag, "10001=2&10005=1&");
    EXPECT_EQ(m->getLastCheckinDay(), 19876);
    EXPECT_EQ(m->getCheckinCombo(), 4);
    EXPECT_TRUE(m->isUniquePackagePaid());

    // Every entry written is a known key, stored the way the key table says.
    for (const stage::KeyValueStore::Entry& entry : store().entries()) {
        SCOPED_TRACE(entry.key);
        std::optional<StoredEncoding> encoding = encodingOfKey(entry.key);
        // ASSERT, not EXPECT: it leaves the test on an unknown key, because dereferencing an empty
        // optional in the switch would be undefined.
        ASSERT_TRUE(encoding.has_value());
        switch (*encoding) {
            case StoredEncoding::ProtectedText:
            case StoredEncoding::ProtectedInt:
            case StoredEncoding::ProtectedTime:
            case StoredEncoding::IntList:
                EXPECT_EQ(entry.type, "text");
                EXPECT_TRUE(protectedValue(entry.key).has_value());
                break;
            case StoredEncoding::PlainBool: EXPECT_EQ(entry.type, "bool"); break;
            case StoredEncoding::PlainInt: EXPECT_EQ(entry.type, "int"); break;
            case StoredEncoding::PlainText: EXPECT_EQ(entry.type, "text"); break;
        }
    }
    // The bag is plain text, so the raw entry equals what was set, while the star count below lies
    // behind a digest.
    EXPECT_EQ(store().getString(kUserBagKey), "10001=2&10005=1&");
    EXPECT_EQ(protectedValue(levelStarKey(2, 13)), "2");
}

TEST_F(UserDefaultsTest, TamperedProtectedValuesReadAsTheirDefaults) {
    Manager m = make();
    m->setStarCount(1, 3, 2);
    const std::string intact = store().getString(levelStarKey(1, 3));
    struct Case {
        const char* name;
        std::string stored;
        int stars;
    };
    // The intact text is four digest characters followed by "2". The digest edit swaps the first
    // character for 'a', or for 'b' if it already is 'a', so the text is sure to differ whatever
    // the digest happens to be.
    const Case cases[] = {
        {"intact", intact, 2},
        {"shortened to 3 characters", intact.substr(0, 3), 0},
        {"digest only", intact.substr(0, 4), 0},
        {"value edited", intact.substr(0, 4) + "3", 0},
        {"digest edited", std::string(1, intact[0] == 'a' ? 'b' : 'a') + intact.substr(1), 0},
        {"plain number", "3", 0},
        {"empty", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().setString(levelStarKey(1, 3), c.stored);
        EXPECT_EQ(m->getStarCount(1, 3), c.stars);
        // Zero stars marks the damaged cases. The fallbacks -7 and "dflt" show that the caller's
        // default comes back, which a 0 could not tell apart from a parsed number.
        EXPECT_EQ(m->getIntegerForKey(levelStarKey(1, 3), -7), c.stars == 0 ? -7 : c.stars);
        EXPECT_EQ(m->getStringForKey(levelStarKey(1, 3), "dflt"), c.stars == 0 ? "dflt" : "2");
    }
}

// The digest covers the value alone: a value copied under another key is
// accepted there. Only hand edits are caught, not moves between keys.
TEST_F(UserDefaultsTest, ValueCopiedFromAnotherKeyStillVerifies) {
    Manager m = make();
    m->setStarCount(1, 1, 3);
    store().setString(levelStarKey(1, 2), store().getString(levelStarKey(1, 1)));
    EXPECT_EQ(m->getStarCount(1, 2), 3);
    store().setString(kUserStrengthKey, store().getString(levelStarKey(1, 1)));
    EXPECT_EQ(m->getUserStrength(), 3);
}

TEST_F(UserDefaultsTest, VerifiedGarbageIntegersReadWithAtoiRules) {
    Manager m = make();
    struct Case {
        const char* text;
        int value;
    };
    // Parsing stops at the first character that doesn't fit, so "12abc" gives 12, and text without
    // a leading number gives 0. Numbers outside int's range are clamped to its ends, a case that
    // atoi itself leaves undefined.
    const Case cases[] = {{"12abc", 12},
                          {"abc", 0},
                          {"", 0},
                          {" -4", -4},
                          {"99999999999", INT_MAX},
                          {"-99999999999", INT_MIN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        storeProtected(kUserStrengthKey, c.text);
        EXPECT_EQ(m->getUserStrength(), c.value);
    }
    m->setIntegerForKey("any", INT_MIN);
    EXPECT_EQ(m->getIntegerForKey("any", 5), INT_MIN);
    // INT_MIN works both as a stored value and as a default, so it can't be used inside the
    // manager as a mark for "missing".
    EXPECT_EQ(m->getIntegerForKey("absent", INT_MIN), INT_MIN);
}

TEST_F(UserDefaultsTest, PlainIntegersBeyondIntAreClamped) {
    Manager m = make();
    // The low 32 bits of 2^40 are all zero, so a plain narrowing to int would give 0 and look like
    // an unset value. Clamping keeps the sign and gives the nearest int.
    store().setInteger(kLastCheckinDayKey, int64_t(1) << 40);
    store().setInteger(kCheckinComboKey, -(int64_t(1) << 40));
    EXPECT_EQ(m->getLastCheckinDay(), INT_MAX);
    EXPECT_EQ(m->getCheckinCombo(), INT_MIN);
    // Text under a key that is read as an integer gives 0.
    store().setString(kLastCheckinDayKey, "garbage");
    EXPECT_EQ(m->getLastCheckinDay(), 0);
}

TEST_F(UserDefaultsTest, UnlockingWritesEachWorldAndLevelOnce) {
    Manager m = make();
    m->setUnlockedLevel(2, 3);
    EXPECT_EQ(protectedValue(kUnlockedLevelsKey), "1025:2051:");
    EXPECT_EQ(levels(*m, 2), std::vector<int>{3});
    // Three wins of 1-1 each unlock 1-2.
    for (int win = 0; win < 3; ++win) m->setUnlockedLevel(1, 2);
    // 2051 is no longer the last entry at this point, so the check for a repeat has to search the
    // whole list and not just its end.
    m->setUnlockedLevel(2, 3);
    EXPECT_EQ(protectedValue(kUnlockedLevelsKey), "1025:2051:1026:");
    EXPECT_EQ(levels(*m, 1), (std::vector<int>{1, 2}));
    EXPECT_EQ(levels(*m, 3), std::vector<int>{});

    // Unlocking a world also unlocks its level 1, here 3 * 1024 + 1 = 3073. The reverse doesn't
    // hold: world 2 stays locked although its level 3 is in the list.
    m->setUnlockedWorld(3);
    m->setUnlockedWorld(3);
    EXPECT_EQ(protectedValue(kUnlockedWorldsKey), "1:3:");
    EXPECT_EQ(protectedValue(kUnlockedLevelsKey), "1025:2051:1026:3073:");
    EXPECT_TRUE(m->isWorldUnlocked(3));
    EXPECT_FALSE(m->isWorldUnlocked(2));
    std::vector<int> worlds{42};
    m->getUnlockedWorld(worlds);
    EXPECT_EQ(worlds, (std::vector<int>{1, 3}));
}

// Lists written before each value was kept once still read, repeats and all,
// and unlocking what they hold adds nothing.
TEST_F(UserDefaultsTest, ListsWithRepeatsStillReadAndGrowNoFurther) {
    Manager m = make();
    storeProtected(kUnlockedLevelsKey, "1025:1026:1026:1026:1026:");
    // Reading keeps repeats and stored order; duplicates are held back when a value is added, not
    // when the list is read.
    EXPECT_EQ(levels(*m, 1), (std::vector<int>{1, 2, 2, 2, 2}));
    m->setUnlockedLevel(1, 2);
    EXPECT_EQ(protectedValue(kUnlockedLevelsKey), "1025:1026:1026:1026:1026:");
}

// The clock passes int's range on 2038-01-19; the strength's time is kept
// whole on both sides of that, in the same text as before for times that fit.
TEST_F(UserDefaultsTest, StrengthTimesBeyond2038AreKeptWhole) {
    struct Case {
        long seconds;
        const char* text;
    };
    // INT_MAX is the last time that fits an int and the two after it do not. The table needs a
    // long wider than 32 bits to hold them.
    const Case cases[] = {
        {0, "0"},
        {1'700'000'000, "1700000000"},
        {INT_MAX, "2147483647"},
        {2'148'595'200, "2148595200"},  // 2038-02-01
        {4'102'444'800, "4102444800"},  // 2100-01-01
    };
    Manager m = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m->setUserStrengthLastUpdateTime(c.seconds);
        EXPECT_EQ(protectedValue(kUserStrengthLastUpdateTimeKey), c.text);
        EXPECT_EQ(m->getUserStrengthLastUpdateTime(), c.seconds);
    }
}

TEST_F(UserDefaultsTest, StoredListsReadWhateverTheirFieldLayout) {
    Manager m = make();
    struct Case {
        std::string levels;
        std::vector<int> world2;
    };
    // Levels come back in stored order: 2053 and 2049 give 5, then 1. A semicolon is no separator,
    // so "2051;2052" is one field whose number ends at the semicolon, and 2052 is lost.
    const Case cases[] = {
        {"2053:2049", {5, 1}},          // no trailing colon
        {"::2051", {3}},                // empty fields
        {"2048:", {0}},                 // world 2, level 0
        {"-2051:0:x:1025:2050:", {2}},  // non-positive and garbage fields belong to no world
        {"2051;2052:", {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        storeProtected(kUnlockedLevelsKey, c.levels);
        EXPECT_EQ(levels(*m, 2), c.world2);
    }
    storeProtected(kUnlockedWorldsKey, "5:7");
    EXPECT_TRUE(m->isWorldUnlocked(7));
    storeProtected(kUnlockedWorldsKey, "::3");
    EXPECT_TRUE(m->isWorldUnlocked(3));
    // An empty field must be skipped and not read as the number 0, or "::3" would unlock a world
    // 0.
    EXPECT_FALSE(m->isWorldUnlocked(0));
}

TEST_F(UserDefaultsTest, DamagedWorldListRestartsProgressAtWorldOne) {
    {
        // The inner scope ends the first manager before the list is damaged, so the repair seen
        // below comes from the second one's construction.
        Manager m = make();
        m->setUnlockedWorld(2);
    }
    // Without its digest the text is just four characters long, so all of it is taken as the
    // digest of an empty value. It can't match, since a colon is not a hex digit.
    store().setString(kUnlockedWorldsKey, "1:2:");  // digest stripped by hand
    Manager m = make();
    EXPECT_EQ(protectedValue(kUnlockedWorldsKey), "1:");
    // The level list verified and holds world 1's level 1 already.
    EXPECT_EQ(protectedValue(kUnlockedLevelsKey), "1025:2049:");
    // World 2 is locked again even though its level 1, 2049, is still in the level list: the world
    // list alone decides.
    EXPECT_FALSE(m->isWorldUnlocked(2));
}

TEST_F(UserDefaultsTest, DamagedLevelListIsReplacedWhenAppending) {
    Manager m = make();
    store().setString(kUnlockedLevelsKey, "edited");
    EXPECT_EQ(levels(*m, 1), std::vector<int>{});
    // A list that fails its digest counts as empty when a level is added, so the new text holds
    // 1026 alone and 1025 is gone.
    m->setUnlockedLevel(1, 2);
    EXPECT_EQ(protectedValue(kUnlockedLevelsKey), "1026:");
}

TEST_F(UserDefaultsTest, BulletsAreWrittenAscendingAndOnlyKnownKindsRead) {
    Manager m = make();
    m->setUnlockedBullet(kBulletLvseda);
    m->setUnlockedBullet(kBulletHaiyu);
    m->setUnlockedBullet(kBulletLvseda);
    // Bullets are kept as a set and written out in ascending order, so 8, 1, 8 becomes "1:8:". The
    // world and level lists keep the order of unlocking instead.
    EXPECT_EQ(protectedValue(kUnlockedBulletsKey), "1:8:");

    storeProtected(kUnlockedBulletsKey, "8:3:3:-1:9:x:12345");
    std::set<Box2dBulletType> bullets;
    m->getUnlockedBullet(bullets);
    EXPECT_EQ(bullets, (std::set<Box2dBulletType>{kBulletLvse, kBulletNainiu, kBulletLvseda}));
    m->setUnlockedBullet(kBulletHua);
    EXPECT_EQ(protectedValue(kUnlockedBulletsKey), "0:2:3:8:");

    // The count is one past the last known kind; unlocking it must leave the stored list as it
    // was.
    m->setUnlockedBullet(static_cast<Box2dBulletType>(kBulletKindCount));
    EXPECT_EQ(protectedValue(kUnlockedBulletsKey), "0:2:3:8:");
}

}  // namespace
}  // namespace zavro
