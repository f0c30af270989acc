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
// unreadable, holding other tables) is set aside (see StoreFiles.h) and a
// fresh store is started in its place. A folder in the store's place is
// never moved. Whatever keeps the store from being written (a read-only
// file or folder, a folder that cannot be made, a folder in the way, another
// program holding the file locked, a full disk) is a problem that moves
// nothing: the values it can read are read, each write is kept in memory
// (and read back from there) and every later write or flush() tries again
// to save all that is kept. problem() and problemReason() tell what stands
// in the way; the reporter, when one is set, hears of each new problem and
// of each file set aside. A locked file is waited for a few seconds when
// the store opens and not at all while it stays locked; writes kept before
// the file could first be read never replace a value it holds.
//
// Opened for reading only (tools that just look), the store never creates,
// changes or moves a file and drops every write: a missing file or one that
// is no settings store leaves it empty, and problem() says why; a file left
// with the journal of a write a killed process never finished reads as
// unfinishedWrite (the next writer rolls that write back). Nothing throws.
// Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/SqliteStatement.h"
#include "engine/store/StoreSchema.h"

namespace stage {

enum class StoreAccess { readWrite, readOnly };

// What keeps the file from serving as the store; none when it does.
// inMemory: no file could be opened at all (a folder in its place, a path
// that cannot be made); writeFailed: the file is open but a write failed.
enum class StoreProblem { none, missing, notAStore, locked, readOnly, inMemory, writeFailed, unfinishedWrite };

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
    // Hears "<file>: <what happened>" for each new problem and each file set
    // aside, of every store; empty to stop.
    using Reporter = std::function<void(const std::string& message)>;
    static void setReporter(Reporter reporter);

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
    // Tries again to save what is kept in memory; nothing to do otherwise.
    void flush();
    // Every entry in key order, for tools that show the store.
    std::vector<Entry> entries() const;
    // The rows of the settings table that can still be read from `file`,
    // however damaged, in key order, for tools that show what a file that
    // was set aside held. Reads the file as it lies: no journal, no lock.
    static std::vector<Entry> readableEntries(const std::string& file);

    const std::string& path() const { return path_; }
    // The name the last damaged file was moved to; empty when none was.
    const std::string& setAsideFile() const { return setAside_; }
    StoreProblem problem() const { return problem_; }
    // Why, in words ("the file is read-only"); empty when there is no problem.
    const std::string& problemReason() const { return reason_; }
    // Whether some write is kept only in memory.
    bool hasUnsavedWrites() const { return !unsaved_.empty(); }

private:
    void open(const std::string& file, StoreAccess access);
    void connect(int waitMilliseconds);
    StoreFileState openChecked(int waitMilliseconds);
    StoreProblem openForReading(const std::string& file);
    std::optional<std::string> stored(const std::string& key) const;
    void write(const std::string& key, const char* type, const std::string& value);
    void keep(const std::string& key, std::optional<Entry> entry);
    void keepWhatTheFileLacks();
    void saveUnsaved();
    bool commitUnsaved();
    void setProblem(StoreProblem problem, const std::string& reason);

    std::string path_;
    std::string setAside_;
    StoreProblem problem_ = StoreProblem::none;
    std::string reason_;
    StoreAccess access_ = StoreAccess::readWrite;
    bool writable_ = false;
    bool fileRead_ = false;  // whether the file's values could be read since open()
    // Writes not yet saved in the file; an empty entry is a removed key.
    std::map<std::string, std::optional<Entry>> unsaved_;
    SqliteConnection db_;
};

}  // namespace stage
