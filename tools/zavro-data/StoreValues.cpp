/*
 * Converts between the text a user types or reads and the text a store entry holds, under one
 * chosen encoding. Reading checks the digest of a protected value first and only then parses the
 * text inside it. Writing takes two steps: encodeValue validates the input and builds the stored
 * text, then writeEncoded picks the store setter for it, and both must be given the same encoding.
 * The listing path differs in that it takes the encoding from the key table alone and shows a
 * failed digest as data instead of a problem.
 */
#include "StoreValues.h"

#include <charconv>
#include <map>

#include "progress/MD5Verifier.h"
#include "progress/StoredNumbers.h"

namespace zavro::tool {

namespace {

using Json = nlohmann::ordered_json;

bool isProtected(StoredEncoding encoding) {
    return encoding == StoredEncoding::ProtectedText || encoding == StoredEncoding::ProtectedInt ||
           encoding == StoredEncoding::ProtectedTime ||
           encoding == StoredEncoding::IntList;
}

// Returns the text inside a protected value, or nothing when the digest check fails, so callers
// never parse unverified text.
std::optional<std::string> verified(const std::string& raw) {
    std::string value;
    if (!MD5Verifier::sharedInstance().verify(raw, value)) return std::nullopt;
    return value;
}

// Gives numbers and lists their own JSON types, so a listing shows 12 and not "12". ProtectedText
// falls to the default and stays a string.
Json protectedJson(const std::string& value, StoredEncoding encoding) {
    switch (encoding) {
        case StoredEncoding::ProtectedInt: return intOfText(value);
        case StoredEncoding::ProtectedTime: return longOfText(value);
        case StoredEncoding::IntList: return intListOfText(value);
        default: return value;
    }
}

// The whole text must be one decimal number of the type, as the game would
// print it.
template <class Number>
std::optional<Number> strictNumber(const std::string& text) {
    Number value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" parses as 12 but leaves end
    // short of the text's end and is refused. Empty text, a leading space or plus sign, and a
    // number too large for the type set error instead.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> strictInt(const std::string& text) { return strictNumber<int>(text); }

std::optional<bool> strictBool(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Splits at colons and needs a strict int in each part. "3:5" gives 3 and 5, "3::5" fails on its
// empty middle part, and "3:" passes as just 3 because the loop ends once start reaches the size.
// Empty text gives an empty list.
std::optional<std::vector<int>> strictIntList(const std::string& text) {
    std::vector<int> values;
    std::size_t start = 0;
    while (start < text.size()) {
        // The last part has no colon after it, so find returns npos and min cuts it to the text's
        // end; start then lands one past the size and ends the loop.
        std::size_t end = std::min(text.find(':', start), text.size());
        auto value = strictInt(text.substr(start, end - start));
        if (!value) return std::nullopt;
        values.push_back(*value);
        start = end + 1;
    }
    return values;
}

}  // namespace

// Keep in step with the map in encodingOfOption. ProtectedTime and IntList have no option, so a
// command can reach them only through a key the table knows.
const std::initializer_list<const char*> kEncodingOptions = {"--text", "--protected", "--int",
                                                             "--protected-int", "--bool"};

const char* encodingName(StoredEncoding encoding) {
    switch (encoding) {
        case StoredEncoding::ProtectedText: return "protected";
        case StoredEncoding::ProtectedInt: return "protected-int";
        case StoredEncoding::ProtectedTime: return "protected-time";
        case StoredEncoding::IntList: return "int-list";
        case StoredEncoding::PlainBool: return "bool";
        case StoredEncoding::PlainInt: return "int";
        case StoredEncoding::PlainText: return "text";
    }
    return "text";
}

std::optional<StoredEncoding> encodingOfOption(const std::string& option) {
    static const std::map<std::string, StoredEncoding> options = {
        {"--text", StoredEncoding::PlainText}, {"--protected", StoredEncoding::ProtectedText},
        {"--int", StoredEncoding::PlainInt},   {"--protected-int", StoredEncoding::ProtectedInt},
        {"--bool", StoredEncoding::PlainBool},
    };
    auto found = options.find(option);
    if (found == options.end()) return std::nullopt;
    return found->second;
}

std::optional<std::string> storeProblemText(const stage::KeyValueStore& store) {
    switch (store.problem()) {
        case stage::StoreProblem::none: return std::nullopt;
        case stage::StoreProblem::missing: return "no such store";
        case stage::StoreProblem::notAStore:
            return "not a settings store the game can read (damaged, or another program's); left untouched";
        case stage::StoreProblem::locked: return "locked by another program; left untouched";
        case stage::StoreProblem::readOnly: return "read-only; nothing can be written";
        case stage::StoreProblem::inMemory: return "cannot be opened or created";
        case stage::StoreProblem::writeFailed: return "cannot be written";
        case stage::StoreProblem::unfinishedWrite:
            return "holds a write that a stopped program never finished; the game (or store set) rolls it back"
                   " when it opens the store; left untouched";
    }
    return "cannot be used";
}

// A key the table does not know keeps the store's own type name and gets no value or verified
// field, even if its text happens to carry a digest.
Json describeEntry(const stage::KeyValueStore::Entry& entry) {
    std::optional<StoredEncoding> encoding = encodingOfKey(entry.key);
    Json line = {
        {"key", entry.key}, {"type", encoding ? encodingName(*encoding) : entry.type}, {"raw", entry.value}};
    if (encoding && isProtected(*encoding)) {
        std::optional<std::string> value = verified(entry.value);
        // Null marks a failed digest, which keeps it distinct from a protected text that is
        // verified but empty.
        line["value"] = value ? protectedJson(*value, *encoding) : Json(nullptr);
        line["verified"] = value.has_value();
    }
    return line;
}

ReadResult readValue(const stage::KeyValueStore& store, const std::string& key, StoredEncoding encoding) {
    // Checked first so that an absent key is reported as a problem and not printed as whatever the
    // getter would return for it.
    if (!store.hasKey(key)) return {"", key + ": not stored; the game reads its default"};
    switch (encoding) {
        case StoredEncoding::PlainBool: return {store.getBool(key) ? "true" : "false", ""};
        case StoredEncoding::PlainInt: return {std::to_string(store.getInteger(key)), ""};
        case StoredEncoding::PlainText: return {store.getString(key), ""};
        default: break;
    }
    // The plain encodings have returned above, so what remains is protected and is stored as a
    // string whatever type it holds inside.
    std::optional<std::string> value = verified(store.getString(key));
    if (!value) return {"", key + ": the stored value fails its digest; the game reads its default"};
    switch (encoding) {
        // Parsing and printing again shows the number as the game's own parser takes it, not the
        // raw text under the digest.
        case StoredEncoding::ProtectedInt: return {textOfInt(intOfText(*value)), ""};
        case StoredEncoding::ProtectedTime: return {textOfLong(longOfText(*value)), ""};
        case StoredEncoding::IntList: return {textOfIntList(intListOfText(*value)), ""};
        default: return {*value, ""};
    }
}

// Numbers and lists are parsed strictly and then printed again by the StoredNumbers functions, so
// the stored text follows their format and not the user's typing. Text encodings accept any input.
std::optional<std::string> encodeValue(const std::string& value, StoredEncoding encoding) {
    const MD5Verifier& verifier = MD5Verifier::sharedInstance();
    switch (encoding) {
        case StoredEncoding::ProtectedText: return verifier.encrypt(value);
        case StoredEncoding::ProtectedInt:
            if (auto number = strictInt(value)) return verifier.encrypt(textOfInt(*number));
            return std::nullopt;
        case StoredEncoding::ProtectedTime:
            if (auto seconds = strictNumber<long>(value)) return verifier.encrypt(textOfLong(*seconds));
            return std::nullopt;
        case StoredEncoding::IntList:
            if (auto list = strictIntList(value)) return verifier.encrypt(textOfIntList(*list));
            return std::nullopt;
        case StoredEncoding::PlainBool:
            // "true" and "1" both become "1". writeEncoded compares against exactly that text, and
            // store set later compares it with what the reopened store returns.
            if (auto flag = strictBool(value)) return *flag ? "1" : "0";
            return std::nullopt;
        case StoredEncoding::PlainInt:
            if (auto number = strictInt(value)) return textOfInt(*number);
            return std::nullopt;
        case StoredEncoding::PlainText: return value;
    }
    return std::nullopt;
}

// Expects text that encodeValue made under the same encoding and does not validate it again: a raw
// "true" passed as PlainBool would be stored as false. Protected values go in as strings, digest
// included.
void writeEncoded(stage::KeyValueStore& store, const std::string& key, const std::string& encoded,
                  StoredEncoding encoding) {
    switch (encoding) {
        case StoredEncoding::PlainBool: store.setBool(key, encoded == "1"); break;
        case StoredEncoding::PlainInt: store.setInteger(key, intOfText(encoded)); break;
        default: store.setString(key, encoded); break;
    }
}

}  // namespace zavro::tool
