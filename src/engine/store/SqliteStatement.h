#pragma once
// SqliteStatement: one prepared statement of a connection, finalized when it
// goes out of scope. A statement that failed to prepare is inert: binds are
// ignored and step() finds no row; code() tells what went wrong. Texts are
// bound and read with their byte length, so any bytes survive.
#include <sqlite3.h>

#include <memory>
#include <string>

namespace stage {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteConnection = std::unique_ptr<sqlite3, SqliteCloser>;

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind(int index, const std::string& text);
    // True while a row is available; false at the end or on an error.
    bool step();
    // Steps to the end; true when that ended without an error.
    bool run();
    bool done() const { return code_ == SQLITE_DONE; }
    // SQLite's result code of the last prepare or step.
    int code() const { return code_; }
    std::string text(int column) const;

private:
    sqlite3_stmt* statement_ = nullptr;
    int code_ = SQLITE_OK;
};

}  // namespace stage
