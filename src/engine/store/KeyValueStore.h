#pragma once
// KeyValueStore: named booleans, 64-bit integers and texts kept in one SQLite
// file (table settings: key, type, value as text). Every set is its own
// committed transaction with synchronous=FULL, so a process killed right
// after a set finds the value when the file is opened again; flush() has
// nothing left to do.
//
// Values are read from their stored text, whatever type wrote them: as text
// the raw text ("0"/"1" for booleans, decimal for integers); as an integer
// with strtoll rules (leading spaces and sign, digits up to the first other
// character, no digits gives 0, out of range clamps to the int64 limits); as
// a boolean the integer reading is not 0. The default is returned only for a
// key that is absent.
//
// A file that is no settings store it can read (not a database, damaged,
// unreadable, holding other tables, a folder) is set aside (see
// StoreFiles.h) and a fresh store is started in its place; if even that
// fails, the store lives in memory for the rest of the process. A store it
// can read but not write (a read-only file, or a folder that takes no new
// files) is an error that moves nothing: its values are read and writes are
// lost. problem() tells which of these happened.
//
// Opened for reading only (tools that just look), the store never creates,
// changes or moves a file: a missing file or one that is no settings store
// leaves it empty, and problem() says why. Nothing throws, nothing is
// logged. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/SqliteStatement.h"
#include "engine/store/StoreSchema.h"

namespace stage {

enum class StoreAccess { readWrite, readOnly };

// What keeps the file from serving as the store; none when it does.
enum class StoreProblem { none, missing, notAStore, locked, readOnly, inMemory };

class KeyValueStore {
public:
    struct Entry {
        std::string key;
        std::string type;  // "bool", "int" or "text"
        std::string value;

        bool operator==(const Entry&) const = default;
    };

    // The store of the process, opened on first use at setPath()'s file or
    // else at defaultStoreFile().
    static KeyValueStore& getInstance();
    // Reopens the shared store at `file`; an empty name means the default
    // file. References to getInstance() stay valid.
    static void setPath(const std::string& file, StoreAccess access = StoreAccess::readWrite);

    explicit KeyValueStore(const std::string& file, StoreAccess access = StoreAccess::readWrite);
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBool(const std::string& key, bool def = false) const;
    void setBool(const std::string& key, bool value);
    int64_t getInteger(const std::string& key, int64_t def = 0) const;
    void setInteger(const std::string& key, int64_t value);
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setString(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);
    void flush() {}
    // Every entry in key order, for tools that show the store.
    std::vector<Entry> entries() const;

    const std::string& path() const { return path_; }
    // The name the last damaged file was moved to; empty when none was.
    const std::string& setAsideFile() const { return setAside_; }
    StoreProblem problem() const { return problem_; }

private:
    void open(const std::string& file, StoreAccess access);
    StoreFileState openChecked(const std::string& file);
    StoreProblem openForReading(const std::string& file);
    std::optional<std::string> stored(const std::string& key) const;
    void write(const std::string& key, const char* type, const std::string& value);

    std::string path_;
    std::string setAside_;
    StoreProblem problem_ = StoreProblem::none;
    bool writable_ = false;
    SqliteConnection db_;
};

}  // namespace stage
