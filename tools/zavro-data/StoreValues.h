#pragma once
// One value of the player's store under a given encoding, read and written
// with the game's own encoders (MD5Verifier, StoredNumbers), so the tool and
// the game always agree. The encoding names double as the tool's option
// names: "protected" is --protected and so on.
#include <initializer_list>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/store/KeyValueStore.h"
#include "progress/StoredKeys.h"

namespace zavro::tool {

const char* encodingName(StoredEncoding encoding);
// The encoding an option names ("--bool"); nothing for any other word.
std::optional<StoredEncoding> encodingOfOption(const std::string& option);
// "--text", "--protected", ... for checkShape().
extern const std::initializer_list<const char*> kEncodingOptions;

// Why a store opened for reading shows nothing, in words; nothing when it
// opened as a settings store.
std::optional<std::string> storeProblemText(const stage::KeyValueStore& store);

// One line of `store list`: key, type, raw and, for protected encodings,
// the value the game reads (null when the digest fails) and verified.
nlohmann::ordered_json describeEntry(const stage::KeyValueStore::Entry& entry);

// The text `store get` prints, or why there is none (absent, digest fails).
struct ReadResult {
    std::string text;
    std::string problem;
};
ReadResult readValue(const stage::KeyValueStore& store, const std::string& key, StoredEncoding encoding);

// The text stored for `value` under the encoding, or nothing when the value
// does not fit it (not an integer, not a boolean...). The stored text is
// exactly what the store holds afterwards, whatever store type is used.
std::optional<std::string> encodeValue(const std::string& value, StoredEncoding encoding);
// Writes an encoded value with the store type the game uses for it.
void writeEncoded(stage::KeyValueStore& store, const std::string& key, const std::string& encoded,
                  StoredEncoding encoding);

}  // namespace zavro::tool
