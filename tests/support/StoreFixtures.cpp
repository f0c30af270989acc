#include "support/StoreFixtures.h"

#include <sqlite3.h>

#include <filesystem>

namespace zavro::test {

void copyWithUnfinishedWrite(const std::string& file, const std::string& copy) {
    namespace fs = std::filesystem;
    sqlite3* writer = nullptr;
    sqlite3_open(file.c_str(), &writer);
    // A one-page cache spills the write into the file before it is committed.
    sqlite3_exec(writer, "PRAGMA cache_size=1; BEGIN; UPDATE settings SET value = 'torn'", nullptr, nullptr, nullptr);
    for (int i = 0; i < 200; ++i) {
        std::string sql = "INSERT INTO settings VALUES('k" + std::to_string(i) + "', 'text', '" +
                          std::string(500, 'x') + "')";
        sqlite3_exec(writer, sql.c_str(), nullptr, nullptr, nullptr);
    }
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    fs::copy_file(file + "-journal", copy + "-journal", fs::copy_options::overwrite_existing);
    sqlite3_close(writer);  // the open write ends unfinished: rolled back
}

}  // namespace zavro::test
