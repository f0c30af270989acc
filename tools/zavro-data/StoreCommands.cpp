// store list / get / set: the player's store file, opened as the game opens
// its store, with each key's encoding taken from the game's table of stored
// keys; options name the encoding of keys the table does not know.
#include <iostream>

#include "Commands.h"
#include "StoreFile.h"
#include "StoreValues.h"
#include "Usage.h"
#include "engine/store/KeyValueStore.h"

namespace zavro::tool {

namespace {

using Json = nlohmann::ordered_json;

// The table's encoding for a known key, else the option's, else plain text.
std::optional<int> chooseEncoding(const Arguments& args, const std::string& key, StoredEncoding& encoding) {
    if (args.flags.size() > 1) return usageError("give at most one encoding option");
    std::optional<StoredEncoding> known = encodingOfKey(key);
    std::optional<StoredEncoding> chosen;
    if (!args.flags.empty()) chosen = encodingOfOption(args.flags.front());
    if (known && chosen && *known != *chosen) {
        return usageError(key + " is stored as " + encodingName(*known) + "; " + args.flags.front() +
                          " does not apply");
    }
    encoding = known.value_or(chosen.value_or(StoredEncoding::PlainText));
    return std::nullopt;
}

void printEntries(const std::vector<stage::KeyValueStore::Entry>& entries) {
    for (const auto& entry : entries) {
        std::cout << describeEntry(entry).dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    }
}

// A damaged file (one the game set aside, say) shows what can still be read
// of it, with a warning; one that holds nothing readable is an error.
int listStore(const Arguments& args) {
    if (auto bad = checkShape(args, 3, {}, "store list STORE")) return *bad;
    const std::string& path = args.words[2];
    if (auto refused = refuseStore(path, false)) return *refused;
    stage::KeyValueStore store(path, stage::StoreAccess::readOnly);
    if (store.problem() == stage::StoreProblem::notAStore) {
        std::vector<stage::KeyValueStore::Entry> readable = stage::KeyValueStore::readableEntries(path);
        if (!readable.empty()) {
            warn(path + ": damaged; these " + std::to_string(readable.size()) +
                 " entries could still be read; left untouched");
            printEntries(readable);
            return kExitOk;
        }
    }
    if (auto problem = storeProblemText(store)) return inputError(path + ": " + *problem);
    printEntries(store.entries());
    return kExitOk;
}

int getValue(const Arguments& args) {
    if (auto bad = checkShape(args, 4, kEncodingOptions, "store get [--ENCODING] STORE KEY")) return *bad;
    const std::string& key = args.words[3];
    StoredEncoding encoding;
    if (auto bad = chooseEncoding(args, key, encoding)) return *bad;
    if (auto refused = refuseStore(args.words[2], false)) return *refused;
    stage::KeyValueStore store(args.words[2], stage::StoreAccess::readOnly);
    if (auto problem = storeProblemText(store)) return inputError(args.words[2] + ": " + *problem);
    ReadResult read = readValue(store, key, encoding);
    if (!read.problem.empty()) return inputError(read.problem);
    std::cout << read.text << '\n';
    return kExitOk;
}

int setValue(const Arguments& args) {
    if (auto bad = checkShape(args, 5, kEncodingOptions, "store set [--ENCODING] STORE KEY VALUE"))
        return *bad;
    const std::string& path = args.words[2];
    const std::string& key = args.words[3];
    StoredEncoding encoding;
    if (auto bad = chooseEncoding(args, key, encoding)) return *bad;
    std::optional<std::string> encoded = encodeValue(args.words[4], encoding);
    if (!encoded) return usageError("'" + args.words[4] + "' is not a " + encodingName(encoding) + " value");
    if (auto refused = refuseStore(path, true)) return *refused;
    {
        stage::KeyValueStore store(path);
        reportSetAside(store);
        if (auto problem = storeProblemText(store)) return inputError(path + ": " + *problem);
        writeEncoded(store, key, *encoded, encoding);
    }
    // Only a second look at the file shows whether the value landed.
    stage::KeyValueStore reopened(path, stage::StoreAccess::readOnly);
    if (!reopened.hasKey(key) || reopened.getString(key) != *encoded) {
        return inputError(path + ": could not write the store");
    }
    return kExitOk;
}

}  // namespace

int runStore(const Arguments& args) {
    if (args.words.size() < 2) return usageError("usage: zavro-data store list|get|set STORE ...");
    const std::string& action = args.words[1];
    if (action == "list") return listStore(args);
    if (action == "get") return getValue(args);
    if (action == "set") return setValue(args);
    return usageError("unknown store command '" + action + "'");
}

}  // namespace zavro::tool
