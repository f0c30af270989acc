/*
 * One table pairs each stored key, or pattern of keys, with its encoding. encodingOfKey searches
 * it for a given name, and the three key builders fill in the same patterns. Building and matching
 * cut the same tail off a pattern, so a key built here is recognised by its own entry.
 */
#include "progress/StoredKeys.h"

#include <array>
#include <cctype>

namespace zavro {
namespace {

// Each patterned entry must end in exactly this text: both helpers cut its length off the pattern
// without looking at what they cut.
constexpr std::string_view kPatternTail = "%d_%d";
constexpr char kLevelStarPattern[] = "LevelStar_%d_%d";
constexpr char kLevelScorePattern[] = "LevelScore_%d_%d";
constexpr char kTutorialPattern[] = "Tutorial_%d_%d";

// The size is written out: with an entry too few, a nameless one would fill the end of the table,
// and one too many does not compile.
constexpr std::array<StoredKey, 19> kKeys{{
    {kUserStrengthKey, StoredEncoding::ProtectedInt, false},
    {kUserStrengthLastUpdateTimeKey, StoredEncoding::ProtectedTime, false},
    {kLevelStarPattern, StoredEncoding::ProtectedInt, true},
    {kLevelScorePattern, StoredEncoding::ProtectedInt, true},
    {kUnlockedWorldsKey, StoredEncoding::IntList, false},
    {kUnlockedLevelsKey, StoredEncoding::IntList, false},
    {kUnlockedBulletsKey, StoredEncoding::IntList, false},
    {kZavroTokenKey, StoredEncoding::ProtectedText, false},
    {kTutorialPattern, StoredEncoding::PlainBool, true},
    {kFirstEntryKey, StoredEncoding::PlainBool, false},
    {kFirstPlayKey, StoredEncoding::PlainBool, false},
    {kFirstPlayTutorialKey, StoredEncoding::PlainBool, false},
    {kTouchedChangeMenuKey, StoredEncoding::PlainBool, false},
    {kSoundOnKey, StoredEncoding::PlainBool, false},
    {kMusicOnKey, StoredEncoding::PlainBool, false},
    {kUserBagKey, StoredEncoding::PlainText, false},
    {kLastCheckinDayKey, StoredEncoding::PlainInt, false},
    {kCheckinComboKey, StoredEncoding::PlainInt, false},
    {kUniqueItemPackageKey, StoredEncoding::PlainBool, false},
}};

// What "%d" can print: an optional minus and at least one digit. Consumes it
// from the front of `text`.
bool skipDecimal(std::string_view& text) {
    std::size_t i = !text.empty() && text.front() == '-' ? 1 : 0;
    std::size_t digits = i;
    while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) ++digits;
    // A lone minus is no number; the text is then left unconsumed.
    if (digits == i) return false;
    text.remove_prefix(digits);
    return true;
}

// For "LevelStar_2_13" the prefix "LevelStar_" is taken off, then "2", "_" and "13", and nothing
// remains, so it matches. "LevelStar_2" fails for want of the second "_", and "LevelStar_2_13x"
// because of what is left over. Leading zeros pass, though patternedKey never writes them.
bool matchesPattern(std::string_view key, std::string_view pattern) {
    std::string_view prefix = pattern.substr(0, pattern.size() - kPatternTail.size());
    if (!key.starts_with(prefix)) return false;
    key.remove_prefix(prefix.size());
    if (!skipDecimal(key) || !key.starts_with('_')) return false;
    key.remove_prefix(1);
    return skipDecimal(key) && key.empty();
}

std::string patternedKey(std::string_view pattern, int world, int level) {
    std::string key(pattern.substr(0, pattern.size() - kPatternTail.size()));
    return key + std::to_string(world) + "_" + std::to_string(level);
}

}  // namespace

std::span<const StoredKey> storedKeys() { return kKeys; }

std::optional<StoredEncoding> encodingOfKey(const std::string& key) {
    for (const StoredKey& known : kKeys) {
        if (known.patterned ? matchesPattern(key, known.name) : key == known.name) {
            return known.encoding;
        }
    }
    return std::nullopt;
}

std::string levelStarKey(int world, int level) {
    return patternedKey(kLevelStarPattern, world, level);
}

std::string levelScoreKey(int world, int level) {
    return patternedKey(kLevelScorePattern, world, level);
}

std::string tutorialKey(int world, int level) {
    return patternedKey(kTutorialPattern, world, level);
}

}  // namespace zavro
