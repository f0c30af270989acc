#pragma once
// The checks a freshly opened store file must pass: SQLite's quick_check
// finds it intact, and it holds either no table at all (a new file, which
// gets the settings table here when mayCreate is set, and otherwise reads
// as an empty store) or exactly the settings table with its columns key
// (the primary key), type and value. A file that another
// connection keeps locked cannot be checked; it is reported as locked rather
// than damaged, so a healthy store is never set aside for being busy. A
// file that a read-only connection finds with the journal of an unfinished
// write cannot be read until a writer rolls that write back; it is
// reported as such, not as damaged. Extended result codes must be on.
#include <sqlite3.h>

namespace stage {

enum class StoreFileState { usable, unusable, locked, unfinishedWrite };

StoreFileState prepareStoreFile(sqlite3* db, bool mayCreate);

}  // namespace stage
