#include "engine/store/KeyValueStore.h"

#include <cstdlib>
#include <memory>

#include "engine/store/StoreFiles.h"

namespace stage {
namespace {

// Long enough to outwait a tool writing the same file.
constexpr int kBusyTimeoutMilliseconds = 5000;

struct SharedStore {
    std::string file;  // empty: the default file
    std::unique_ptr<KeyValueStore> store;

    std::string fileToOpen() const { return file.empty() ? defaultStoreFile() : file; }
};

SharedStore& sharedStore() {
    static SharedStore slot;
    return slot;
}

int64_t toInteger(const std::string& text) {
    return static_cast<int64_t>(std::strtoll(text.c_str(), nullptr, 10));
}

}  // namespace

KeyValueStore& KeyValueStore::shared() {
    SharedStore& slot = sharedStore();
    if (!slot.store) slot.store = std::make_unique<KeyValueStore>(slot.fileToOpen());
    return *slot.store;
}

void KeyValueStore::setPath(const std::string& file) {
    SharedStore& slot = sharedStore();
    slot.file = file;
    if (slot.store) slot.store->open(slot.fileToOpen());
}

KeyValueStore::KeyValueStore(const std::string& file) { open(file); }

void KeyValueStore::open(const std::string& file) {
    path_ = file;
    setAside_.clear();
    makeParentDirectories(file);
    if (openChecked(file) != StoreFileState::unusable) return;
    setAside_ = setAsideDamagedFile(file);
    if (openChecked(file) != StoreFileState::unusable) return;
    openChecked(":memory:");
}

StoreFileState KeyValueStore::openChecked(const std::string& file) {
    db_.reset();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);
    if (rc != SQLITE_OK || sqlite3_db_readonly(raw, "main") != 0) {
        db_.reset();
        return StoreFileState::unusable;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMilliseconds);
    sqlite3_exec(raw, "PRAGMA synchronous=FULL; PRAGMA journal_mode=DELETE", nullptr, nullptr,
                 nullptr);
    StoreFileState state = prepareStoreFile(raw);
    if (state == StoreFileState::unusable) db_.reset();
    return state;
}

std::optional<std::string> KeyValueStore::stored(const std::string& key) const {
    SqliteStatement select(db_.get(), "SELECT value FROM settings WHERE key = ?1");
    select.bind(1, key);
    if (!select.step()) return std::nullopt;
    return select.text(0);
}

void KeyValueStore::write(const std::string& key, const char* type, const std::string& value) {
    SqliteStatement insert(db_.get(),
                           "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)");
    insert.bind(1, key);
    insert.bind(2, type);
    insert.bind(3, value);
    insert.run();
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
}

std::vector<KeyValueStore::Entry> KeyValueStore::entries() const {
    SqliteStatement select(db_.get(), "SELECT key, type, value FROM settings ORDER BY key");
    std::vector<Entry> result;
    while (select.step()) result.push_back({select.text(0), select.text(1), select.text(2)});
    return result;
}

}  // namespace stage
