/*
 * Keeps settings as text rows in SQLite and turns them into typed values on reading. Single-key
 * reads go through stored() and sets through write(). Opening decides what db_ holds: a checked
 * file, an in-memory database or nothing. With no connection the statements are inert, so reads
 * give defaults and writes are dropped without a special case in the accessors.
 */
#include "engine/store/KeyValueStore.h"

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"
#include "engine/store/StoreFiles.h"

namespace stage {
namespace {

// Long enough to outwait a tool writing the same file.
constexpr int kBusyTimeoutMilliseconds = 5000;

// The file and access are kept apart from the store so that setPath() can choose them before the
// first getInstance() opens anything.
struct SharedStore {
    std::string file;  // empty: the default file
    StoreAccess access = StoreAccess::readWrite;
    std::unique_ptr<KeyValueStore> store;

    std::string fileToOpen() const { return file.empty() ? defaultStoreFile() : file; }
};

SharedStore& sharedStore() {
    static SharedStore slot;
    return slot;
}

int64_t toInteger(const std::string& text) {
    // Text without leading digits reads as 0, so a stored "true" is false to getBool(), while
    // "12ab" reads as 12.
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    SharedStore& slot = sharedStore();
    if (!slot.store) slot.store = std::make_unique<KeyValueStore>(slot.fileToOpen(), slot.access);
    return *slot.store;
}

void KeyValueStore::setPath(const std::string& file, StoreAccess access) {
    SharedStore& slot = sharedStore();
    slot.file = file;
    slot.access = access;
    // Reopens the same object instead of replacing it, which keeps references held by callers
    // valid.
    if (slot.store) slot.store->open(slot.fileToOpen(), access);
}

KeyValueStore::KeyValueStore(const std::string& file, StoreAccess access) { open(file, access); }

void KeyValueStore::open(const std::string& file, StoreAccess access) {
    path_ = file;
    setAside_.clear();
    if (access == StoreAccess::readOnly) {
        problem_ = openForReading(file);
        return;
    }
    problem_ = StoreProblem::none;
    makeParentDirectories(file);
    StoreFileState state = openChecked(file);
    // Only an unusable file is moved away. A locked one may be a good store in use elsewhere, so
    // it stays where it is.
    if (state == StoreFileState::unusable) {
        setAside_ = setAsideDamagedFile(file);
        // The second try normally creates a new file at the freed name. If the rename failed, it
        // meets the same obstacle and the in-memory store takes over.
        state = openChecked(file);
    }
    if (state == StoreFileState::unusable) {
        openChecked(":memory:");
        problem_ = StoreProblem::inMemory;
    } else if (state == StoreFileState::usable && !writable_) {
        problem_ = StoreProblem::readOnly;
    }
}

StoreFileState KeyValueStore::openChecked(const std::string& file) {
    // Closes the previous connection before the next one opens, so the two never hold the same
    // file together.
    db_.reset();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite usually hands out a handle even when opening fails, and it must still be closed, so
    // db_ takes it before rc is looked at.
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        db_.reset();
        return StoreFileState::unusable;
    }
    // A file it may read but not write (or whose folder takes no journal)
    // is still checked: only what is no store is ever set aside.
    writable_ = sqlite3_db_readonly(raw, "main") == 0 && (file == ":memory:" || folderTakesNewFiles(file));
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    // Changing the journal mode can write to the file, so a store that cannot be written skips
    // this.
    if (writable_) {
        sqlite3_exec(raw, "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    StoreFileState state = prepareStoreFile(raw, writable_);
    if (state == StoreFileState::unusable) db_.reset();
    return state;
}

StoreProblem KeyValueStore::openForReading(const std::string& file) {
    db_.reset();
    writable_ = false;
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        db_.reset();
        // SQLite does not examine the content when opening, so this is reached for a path that is
        // absent or cannot be opened, such as a folder. A file of another kind is caught by
        // prepareStoreFile() below.
        return pathExists(file) ? StoreProblem::notAStore : StoreProblem::missing;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    StoreFileState state = prepareStoreFile(raw, false);
    if (state == StoreFileState::usable) return StoreProblem::none;
    db_.reset();
    return state == StoreFileState::locked ? StoreProblem::locked : StoreProblem::notAStore;
}

std::optional<std::string> KeyValueStore::stored(const std::string& key) const {
    SqliteStatement select(db_.get(), "SELECT value FROM settings WHERE key = ?1");
    select.bind(1, key);
    if (!select.step()) return std::nullopt;
    return select.text(0);
}

void KeyValueStore::write(const std::string& key, const char* type, const std::string& value) {
    // The key is the table's primary key, so a second set replaces the row together with its type.
    SqliteStatement insert(db_.get(),
                           "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)");
    insert.bind(1, key);
    insert.bind(2, type);
    insert.bind(3, value);
    insert.run();
    if (EngineEvents::isListening()) EngineEvents::record("store", {{"key", key}, {"value", value}});
}

bool KeyValueStore::getBool(const std::string& key, bool def) const {
    std::optional<std::string> text = stored(key);
    return text ? toInteger(*text) != 0 : def;
}

void KeyValueStore::setBool(const std::string& key, bool value) {
    write(key, "bool", value ? "1" : "0");
}

int64_t KeyValueStore::getInteger(const std::string& key, int64_t def) const {
    std::optional<std::string> text = stored(key);
    return text ? toInteger(*text) : def;
}

void KeyValueStore::setInteger(const std::string& key, int64_t value) {
    write(key, "int", std::to_string(value));
}

std::string KeyValueStore::getString(const std::string& key, const std::string& def) const {
    return stored(key).value_or(def);
}

void KeyValueStore::setString(const std::string& key, const std::string& value) {
    write(key, "text", value);
}

bool KeyValueStore::hasKey(const std::string& key) const { return stored(key).has_value(); }

void KeyValueStore::removeKey(const std::string& key) {
    SqliteStatement remove(db_.get(), "DELETE FROM settings WHERE key = ?1");
    remove.bind(1, key);
    remove.run();
    // Deleting an absent key is no error in SQL, and the removal is recorded all the same.
    if (EngineEvents::isListening()) EngineEvents::record("store", {{"key", key}, {"removed", true}});
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    SqliteStatement select(db_.get(), "SELECT key, type, value FROM settings ORDER BY key");
    std::vector<Entry> result;
    while (select.step()) result.push_back({select.text(0), select.text(1), select.text(2)});
    return result;
}

}  // namespace stage
