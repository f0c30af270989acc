/*
 * Screens a store path before a command opens it, by existence, file type and leading bytes in
 * that order, and afterwards reports a damaged file that was moved away.
 */
#include "StoreFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "Usage.h"

namespace zavro::tool {

namespace {

bool hasStoreHeader(const std::string& path) {
    static const char kHeader[] = "SQLite format 3";  // the terminating zero is part of it
    std::ifstream in(path, std::ios::binary);
    char head[sizeof kHeader] = {};
    in.read(head, sizeof head);
    // The header is 16 bytes with its zero, so a file of 1 to 15 bytes fails. Reading 0 bytes
    // passes, which lets an empty file through.
    return in.gcount() == 0 || (in.gcount() == sizeof head && std::equal(head, head + sizeof head, kHeader));
}

}  // namespace

std::optional<int> refuseStore(const std::string& path, bool mayCreate) {
    // With an error_code these checks return false instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (mayCreate) return std::nullopt;
        return inputError(path + ": no such store");
    }
    // Asked before the file is opened: opening a FIFO waits for a writer.
    if (!std::filesystem::is_regular_file(path, ec)) return inputError(path + ": not a regular file; left untouched");
    if (!hasStoreHeader(path)) return inputError(path + ": not a store file; left untouched");
    return std::nullopt;
}

void reportSetAside(const stage::KeyValueStore& store) {
    if (store.setAsideFile().empty()) return;
    warn(store.path() + ": damaged; moved to " + store.setAsideFile() +
         " and a fresh store started, as the game does");
}

}  // namespace zavro::tool
