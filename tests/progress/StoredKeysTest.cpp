/*
 * Checks how a stored key's name decides the encoding of its value. The lookup is fed literal
 * keys, keys built by the key makers and the names in the key table, so a change to one of the
 * three that the others don't follow fails here. A key the lookup doesn't know gives an empty
 * optional, not a default encoding.
 */
#include "progress/StoredKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace zavro {
namespace {

using E = StoredEncoding;

TEST(StoredKeys, EncodingOfFixedAndPatternedKeys) {
    struct Case {
        std::string key;
        std::optional<StoredEncoding> encoding;
    };
    // The match is case-sensitive and covers the whole key: a stray prefix, suffix or third number
    // gives nullopt. Each number is an optional minus and at least one digit; leading zeros and a
    // 20-digit number pass, so the digits need not fit an int.
    const Case cases[] = {
        {"USER_STRENGTH_TAG", E::ProtectedInt},
        {"USER_STRENGTH_LAST_UPDATE_TIME_TAG", E::ProtectedTime},
        {"UNLOCKED_WORLDS_TAG", E::IntList},
        {"UNLOCKED_LEVELS_TAG", E::IntList},
        {"UNLOCKED_BULLETS_TAG", E::IntList},
        {"ZAVRO_TOKEN_TAG", E::ProtectedText},
        {"First_Entry_Key", E::PlainBool},
        {"First_Play_Key", E::PlainBool},
        {"First_Play_Tutorial_Key", E::PlainBool},
        {"Touched_Change_Menu_Key", E::PlainBool},
        {"SOUND_ON_TAG", E::PlainBool},
        {"MUSIC_ON_TAG", E::PlainBool},
        {"USER_BAG_TAG", E::PlainText},
        {"LAST_CHECKIN_DAY_TAG", E::PlainInt},
        {"CHECKIN_COMBO_TAG", E::PlainInt},
        {"UNIQUE_ITEM_PACKAGE_TAG", E::PlainBool},
        {"LevelStar_1_2", E::ProtectedInt},
        {"LevelScore_5_20", E::ProtectedInt},
        {"Tutorial_3_14", E::PlainBool},
        {"LevelStar_-1_0", E::ProtectedInt},
        {"LevelStar_007_12345678901234567890", E::ProtectedInt},
        {"LevelStar_1", std::nullopt},
        {"LevelStar_1_", std::nullopt},
        {"LevelStar__2", std::nullopt},
        {"LevelStar_1_2x", std::nullopt},
        {"LevelStar_1_2_3", std::nullopt},
        {"LevelStar_a_2", std::nullopt},
        {"LevelStar_+1_2", std::nullopt},
        {"LevelStar_-_2", std::nullopt},
        {"LevelStar_ 1_2", std::nullopt},
        {"LevelStar_%d_%d", std::nullopt},
        {"levelstar_1_2", std::nullopt},
        {"XLevelStar_1_2", std::nullopt},
        {"LevelStar", std::nullopt},
        {"sound_on_tag", std::nullopt},
        {"SOUND_ON_TAG ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(encodingOfKey(c.key), c.encoding);
    }
}

TEST(StoredKeys, KeyMakersPrintWorldThenLevel) {
    EXPECT_EQ(levelStarKey(2, 13), "LevelStar_2_13");
    EXPECT_EQ(levelScoreKey(5, 1), "LevelScore_5_1");
    EXPECT_EQ(tutorialKey(-1, 0), "Tutorial_-1_0");
    // INT_MIN is spelled as a subtraction because 2147483648 is not an int literal. The longest
    // numbers the maker can print must still be recognised by the lookup.
    EXPECT_EQ(encodingOfKey(levelStarKey(-2147483647 - 1, 2147483647)), E::ProtectedInt);
}

TEST(StoredKeys, TableNamesEveryKeyOnceAndAgreesWithTheLookup) {
    std::set<std::string> names;
    for (const StoredKey& key : storedKeys()) {
        SCOPED_TRACE(std::string(key.name));
        EXPECT_TRUE(names.insert(std::string(key.name)).second);
        // A patterned row holds the printf format, not a usable key, and the lookup rejects "%d"
        // as a number, so those rows skip the comparison below.
        EXPECT_EQ(key.name.ends_with("_%d_%d"), key.patterned);
        if (!key.patterned) {
            EXPECT_EQ(encodingOfKey(std::string(key.name)), key.encoding);
        }
    }
}

}  // namespace
}  // namespace zavro
