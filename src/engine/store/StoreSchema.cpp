/*
 * Judges an open SQLite connection by its contents and answers with a StoreFileState.
 * prepareStoreFile() checks integrity, then the list of tables, then makes the table or compares
 * its columns; the first step that fails decides the answer. The checks read through query(),
 * which hands back complete rows or the state failureOf() draws from the result code.
 */
#include "engine/store/StoreSchema.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/store/SqliteStatement.h"

namespace stage {
namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Query {
    std::optional<Rows> rows;
    StoreFileState failure = StoreFileState::unusable;
};

StoreFileState failureOf(const SqliteStatement& statement) {
    // Compared before the mask below, which keeps only the primary code: 776 & 0xff is 8, plain
    // SQLITE_READONLY.
    if (statement.code() == SQLITE_READONLY_ROLLBACK) return StoreFileState::unfinishedWrite;
    int primary = statement.code() & 0xff;
    bool locked = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    return locked ? StoreFileState::locked : StoreFileState::unusable;
}

Query query(sqlite3* db, const char* sql, int columns) {
    SqliteStatement statement(db, sql);
    Rows rows;
    while (statement.step()) {
        std::vector<std::string>& row = rows.emplace_back();
        for (int c = 0; c < columns; ++c) row.push_back(statement.text(c));
    }
    // step() also returns false on an error, so rows gathered before one are dropped instead of
    // being compared as if complete.
    if (!statement.done()) return {std::nullopt, failureOf(statement)};
    return {std::move(rows)};
}

StoreFileState checkIntegrity(sqlite3* db) {
    Query check = query(db, "PRAGMA quick_check", 1);
    if (!check.rows) return check.failure;
    return *check.rows == Rows{{"ok"}} ? StoreFileState::usable : StoreFileState::unusable;
}

StoreFileState createTable(sqlite3* db) {
    SqliteStatement create(db,
                           "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL,"
                           " type TEXT NOT NULL, value TEXT NOT NULL)");
    return create.run() ? StoreFileState::usable : failureOf(create);
}

StoreFileState checkColumns(sqlite3* db) {
    // cid is the declaration order, so the same three columns in another order count as unusable.
    Query columns = query(db, "SELECT name, pk FROM pragma_table_info('settings') ORDER BY cid", 2);
    if (!columns.rows) return columns.failure;
    const Rows expected{{"key", "1"}, {"type", "0"}, {"value", "0"}};
    return *columns.rows == expected ? StoreFileState::usable : StoreFileState::unusable;
}

}  // namespace

StoreFileState prepareStoreFile(sqlite3* db, bool mayCreate) {
    StoreFileState integrity = checkIntegrity(db);
    if (integrity != StoreFileState::usable) return integrity;
    // A bare _ in LIKE matches any character, so it is escaped; otherwise a table named sqliteX
    // would be skipped like SQLite's own.
    Query tables = query(db,
                         "SELECT name FROM sqlite_master WHERE type = 'table'"
                         " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
                         1);
    if (!tables.rows) return tables.failure;
    if (tables.rows->empty()) return mayCreate ? createTable(db) : StoreFileState::usable;
    if (*tables.rows != Rows{{"settings"}}) return StoreFileState::unusable;
    return checkColumns(db);
}

}  // namespace stage
