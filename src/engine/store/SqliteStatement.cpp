/*
 * Wraps the life of a SQLite statement: prepare, bind, step, read columns, finalize. The last
 * result code is kept in code_, which lets callers tell a normal end from an error after step()
 * returns false.
 */
#include "engine/store/SqliteStatement.h"

namespace stage {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    // A null connection gets an error code of its own, so done() and run() report failure instead
    // of an empty success.
    code_ = db ? sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) : SQLITE_MISUSE;
    if (code_ != SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::bind(int index, const std::string& text) {
    if (statement_)
        sqlite3_bind_text64(statement_, index, text.data(), text.size(), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
}

bool SqliteStatement::step() {
    if (!statement_) return false;
    code_ = sqlite3_step(statement_);
    return code_ == SQLITE_ROW;
}

bool SqliteStatement::run() {
    while (step()) {
    }
    return done();
}

// Valid only after step() returned true. Columns count from 0, whereas bind() indexes count from
// 1.
std::string SqliteStatement::text(int column) const {
    // A NULL left in the file by hand reads as empty text.
    const unsigned char* bytes = sqlite3_column_text(statement_, column);
    if (!bytes) return {};
    // The length is asked for after the text, because fetching the text may convert the value and
    // change its byte count.
    return std::string(reinterpret_cast<const char*>(bytes),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

}  // namespace stage
