#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/base/EngineEvents.h"
#include "engine/store/StoreFiles.h"

namespace stage {
namespace {

// How long the store waits for another program's lock when it opens: long
// enough to outwait a tool writing the same file, short enough that a
// program that holds on to it does not freeze the game's start.
constexpr int kOpenWaitMilliseconds = 2000;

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

KeyValueStore::Reporter& reporter() {
    static KeyValueStore::Reporter slot;
    return slot;
}

void report(const std::string& message) {
    if (reporter()) reporter()(message);
}

int64_t toInteger(const std::string& text) {
    // Text without leading digits reads as 0, so a stored "true" is false to getBool(), while
    // "12ab" reads as 12.
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

// A file name as an SQLite URI, whatever characters it holds.
std::string fileUri(const std::string& file, const char* query) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    return uri + "?" + query;
}

std::string writeFailure(sqlite3* db) {
    int code = sqlite3_extended_errcode(db);
    if ((code & 0xff) == SQLITE_FULL) return "the disk is full";
    return std::string("a write failed (") + sqlite3_errmsg(db) + ")";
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

void KeyValueStore::setReporter(Reporter reporter) { stage::reporter() = std::move(reporter); }

KeyValueStore::KeyValueStore(const std::string& file, StoreAccess access) { open(file, access); }

void KeyValueStore::open(const std::string& file, StoreAccess access) {
    path_ = file;
    access_ = access;
    setAside_.clear();
    unsaved_.clear();
    fileRead_ = false;
    problem_ = StoreProblem::none;
    reason_.clear();
    if (access == StoreAccess::readOnly) {
        problem_ = openForReading(file);
        return;
    }
    connect(kOpenWaitMilliseconds);
}

// Opens the file for writing, setting a damaged one aside; afterwards
// problem() tells what keeps it from being written.
void KeyValueStore::connect(int waitMilliseconds) {
    db_.reset();
    if (isFolder(path_)) return setProblem(StoreProblem::inMemory, "a folder is in the store's place");
    if (std::string why = makeParentDirectories(path_); !why.empty()) {
        return setProblem(StoreProblem::inMemory, why);
    }
    StoreFileState state = openChecked(waitMilliseconds);
    if (state == StoreFileState::unusable) {
        std::string moved = setAsideDamagedFile(path_);
        if (!moved.empty()) {
            setAside_ = moved;
            report(path_ + ": damaged; kept as " + moved + " and a fresh store started");
        }
        state = openChecked(waitMilliseconds);
    }
    if (state == StoreFileState::unusable) {
        db_.reset();
        setProblem(StoreProblem::inMemory, "the file cannot be opened or created");
    } else if (state == StoreFileState::locked) {
        // Reads and later tries must not wait while the other program holds on.
        sqlite3_busy_timeout(db_.get(), 0);
        setProblem(StoreProblem::locked, "another program holds it locked");
    } else {
        if (!fileRead_) keepWhatTheFileLacks();
        fileRead_ = true;
        if (!writable_) {
            setProblem(StoreProblem::readOnly,
                       folderTakesNewFiles(path_) ? "the file is read-only" : "its folder is read-only");
        } else {
            sqlite3_busy_timeout(db_.get(), kOpenWaitMilliseconds);
            setProblem(StoreProblem::none, "");
        }
    }
}

// Writes kept while the file could not be read (it was locked) were made
// from defaults, not from what it holds: the first look at the file keeps
// its values, and only keys it lacks are written.
void KeyValueStore::keepWhatTheFileLacks() {
    for (auto entry = unsaved_.begin(); entry != unsaved_.end();) {
        SqliteStatement select(db_.get(), "SELECT 1 FROM settings WHERE key = ?1");
        select.bind(1, entry->first);
        entry = select.step() ? unsaved_.erase(entry) : std::next(entry);
    }
}

StoreFileState KeyValueStore::openChecked(int waitMilliseconds) {
    db_.reset();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK) {
        db_.reset();
        return StoreFileState::unusable;
    }
    sqlite3_extended_result_codes(raw, 1);
    // A file it may read but not write (or whose folder takes no journal)
    // is still checked: only what is no store is ever set aside.
    writable_ = sqlite3_db_readonly(raw, "main") == 0 && folderTakesNewFiles(path_);
    // Set before the wait starts: the journal mode is the default one, so a
    // locked file that refuses it loses nothing, and only the check waits.
    if (writable_) {
        sqlite3_exec(raw, "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    }
    sqlite3_busy_timeout(raw, waitMilliseconds);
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
        return pathExists(file) ? StoreProblem::notAStore : StoreProblem::missing;
    }
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kOpenWaitMilliseconds);
    StoreFileState state = prepareStoreFile(raw, false);
    if (state == StoreFileState::usable) return StoreProblem::none;
    db_.reset();
    switch (state) {
        case StoreFileState::locked: return StoreProblem::locked;
        case StoreFileState::unfinishedWrite: return StoreProblem::unfinishedWrite;
        default: return StoreProblem::notAStore;
    }
}

void KeyValueStore::setProblem(StoreProblem problem, const std::string& reason) {
    bool news = problem != StoreProblem::none && (problem != problem_ || reason != reason_);
    problem_ = problem;
    reason_ = reason;
    if (news) report(path_ + ": progress cannot be saved: " + reason);
}

std::optional<std::string> KeyValueStore::stored(const std::string& key) const {
    if (auto kept = unsaved_.find(key); kept != unsaved_.end()) {
        if (!kept->second) return std::nullopt;
        return kept->second->value;
    }
    SqliteStatement select(db_.get(), "SELECT value FROM settings WHERE key = ?1");
    select.bind(1, key);
    if (!select.step()) return std::nullopt;
    return select.text(0);
}

void KeyValueStore::keep(const std::string& key, std::optional<Entry> entry) {
    if (access_ == StoreAccess::readOnly) return;
    unsaved_[key] = std::move(entry);
    saveUnsaved();
}

void KeyValueStore::flush() {
    if (!unsaved_.empty()) saveUnsaved();
}

void KeyValueStore::saveUnsaved() {
    // A file that could not be opened for writing is tried again from the
    // start; a failed write on an open file only needs another write.
    if (problem_ != StoreProblem::none && problem_ != StoreProblem::writeFailed) connect(0);
    if (problem_ != StoreProblem::none && problem_ != StoreProblem::writeFailed) return;
    if (commitUnsaved()) {
        unsaved_.clear();
        setProblem(StoreProblem::none, "");
    }
}

// Every kept write in one transaction, so the file never holds half of them.
bool KeyValueStore::commitUnsaved() {
    sqlite3* db = db_.get();
    bool ok = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (auto entry = unsaved_.begin(); ok && entry != unsaved_.end(); ++entry) {
        const auto& [key, value] = *entry;
        if (value) {
            SqliteStatement insert(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)");
            insert.bind(1, key);
            insert.bind(2, value->type);
            insert.bind(3, value->value);
            ok = insert.run();
        } else {
            SqliteStatement remove(db, "DELETE FROM settings WHERE key = ?1");
            remove.bind(1, key);
            ok = remove.run();
        }
    }
    ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) return true;
    int code = sqlite3_extended_errcode(db) & 0xff;
    std::string why = writeFailure(db);
    if (sqlite3_get_autocommit(db) == 0) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
        sqlite3_busy_timeout(db, 0);
        setProblem(StoreProblem::locked, "another program holds it locked");
    } else if (code == SQLITE_READONLY) {
        setProblem(StoreProblem::readOnly, "the file is read-only");
    } else {
        setProblem(StoreProblem::writeFailed, why);
    }
    return false;
}

bool KeyValueStore::getBool(const std::string& key, bool def) const {
    std::optional<std::string> text = stored(key);
    return text ? toInteger(*text) != 0 : def;
}

void KeyValueStore::write(const std::string& key, const char* type, const std::string& value) {
    keep(key, Entry{key, type, value});
    if (EngineEvents::isListening()) EngineEvents::record("store", {{"key", key}, {"value", value}});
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
    keep(key, std::nullopt);
    if (EngineEvents::isListening()) EngineEvents::record("store", {{"key", key}, {"removed", true}});
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    std::map<std::string, Entry> found;
    SqliteStatement select(db_.get(), "SELECT key, type, value FROM settings ORDER BY key");
    while (select.step()) found[select.text(0)] = {select.text(0), select.text(1), select.text(2)};
    for (const auto& [key, entry] : unsaved_) {
        if (entry) {
            found[key] = *entry;
        } else {
            found.erase(key);
        }
    }
    std::vector<Entry> result;
    for (auto& [key, entry] : found) result.push_back(std::move(entry));
    return result;
}

std::vector<KeyValueStore::Entry> KeyValueStore::readableEntries(const std::string& file) {
    std::vector<Entry> result;
    if (!isFolder(file) && pathExists(file)) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(fileUri(file, "immutable=1").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        SqliteConnection db(raw);
        // Lets a schema whose pages point past the end of a cut file load;
        // nothing can be written through a read-only connection.
        sqlite3_exec(raw, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
        // Unordered: sorting would need every row, and a damaged file stops
        // giving rows at its first bad page.
        SqliteStatement select(db.get(), "SELECT key, type, value FROM settings");
        while (select.step()) result.push_back({select.text(0), select.text(1), select.text(2)});
    }
    std::sort(result.begin(), result.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return result;
}

}  // namespace stage
