#pragma once
// StoredKeys: the names under which the player's data lives in the settings
// store and the encoding of each value. The data manager and the store tool
// both take the rules from here. Patterned keys are a prefix followed by the
// world, "_" and the level, in decimal ("LevelStar_2_13").
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zavro {

enum class StoredEncoding {
    ProtectedText,  // digest prefix + text (MD5Verifier)
    ProtectedInt,   // protected decimal text
    ProtectedTime,  // protected decimal text of seconds, beyond int after 2038
    IntList,        // protected text of "n:" fields
    PlainBool,
    PlainInt,
    PlainText,
};

struct StoredKey {
    std::string_view name;  // the key, or for a patterned key its pattern
    StoredEncoding encoding;
    bool patterned;
};

inline constexpr char kUserStrengthKey[] = "USER_STRENGTH_TAG";
inline constexpr char kUserStrengthLastUpdateTimeKey[] = "USER_STRENGTH_LAST_UPDATE_TIME_TAG";
inline constexpr char kUnlockedWorldsKey[] = "UNLOCKED_WORLDS_TAG";
inline constexpr char kUnlockedLevelsKey[] = "UNLOCKED_LEVELS_TAG";
inline constexpr char kUnlockedBulletsKey[] = "UNLOCKED_BULLETS_TAG";
inline constexpr char kZavroTokenKey[] = "ZAVRO_TOKEN_TAG";
inline constexpr char kFirstEntryKey[] = "First_Entry_Key";
inline constexpr char kFirstPlayKey[] = "First_Play_Key";
inline constexpr char kFirstPlayTutorialKey[] = "First_Play_Tutorial_Key";
inline constexpr char kTouchedChangeMenuKey[] = "Touched_Change_Menu_Key";
inline constexpr char kSoundOnKey[] = "SOUND_ON_TAG";
inline constexpr char kMusicOnKey[] = "MUSIC_ON_TAG";
inline constexpr char kUserBagKey[] = "USER_BAG_TAG";
inline constexpr char kLastCheckinDayKey[] = "LAST_CHECKIN_DAY_TAG";
inline constexpr char kCheckinComboKey[] = "CHECKIN_COMBO_TAG";
inline constexpr char kUniqueItemPackageKey[] = "UNIQUE_ITEM_PACKAGE_TAG";

// Every known key, fixed and patterned.
std::span<const StoredKey> storedKeys();

// The encoding of a fixed key or of a key matching a pattern exactly;
// nothing for any other name.
std::optional<StoredEncoding> encodingOfKey(const std::string& key);

std::string levelStarKey(int world, int level);
std::string levelScoreKey(int world, int level);
std::string tutorialKey(int world, int level);

}  // namespace zavro
