/*
 * Checks what KeyValueStore does when its path holds something other than a usable store. Opened
 * for writing, it renames a damaged file to ".damaged-N" and starts afresh; a path it cannot
 * create leaves it working in memory, and a file it can read but not write stays where it is.
 * Opened for reading only, it reports a StoreProblem and touches nothing. The helpers prepare the
 * file first, and the cases compare its raw bytes before and after, because the store's own
 * getters could not show such a change.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/TempDir.h"
#include "engine/store/KeyValueStore.h"

namespace stage {
namespace {

using zavro::test::readFile;
using zavro::test::TempDir;

namespace fs = std::filesystem;

void writeFile(const std::string& file, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before a store opens it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Opening creates the file if it is absent. A failed ASSERT leaves only this helper, not the test
// that called it.
void runSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A real store large enough to span many pages, so a cut loses some.
void fillStore(const std::string& file) {
    // Closed on return, so callers can cut or overwrite a finished file. The values alone take 40
    // * 1000 = 40000 bytes.
    KeyValueStore store(file);
    for (int i = 0; i < 40; ++i) store.setString("key" + std::to_string(i), std::string(1000, 'v'));
}

void truncateTo(const std::string& file, double fraction) {
    fillStore(file);
    // The length is a share of the real file size, so the cut follows the store if its layout
    // grows; the cast drops the fraction of a byte.
    fs::resize_file(file, static_cast<std::uintmax_t>(fs::file_size(file) * fraction));
}

// One way to spoil the store's path; apply gets the path and runs before a store has opened it.
struct Damage {
    const char* name;
    std::function<void(const std::string&)> apply;
};

// GoogleTest finds this by argument type and uses it to print the parameter; otherwise it would
// dump the bytes of the struct.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class StoreRecoveryTest : public ::testing::TestWithParam<Damage> {
protected:
    TempDir dir;
    std::string file = dir.file("settings.db");
};

TEST_P(StoreRecoveryTest, SetsTheFileAsideAndStartsAFreshStore) {
    GetParam().apply(file);
    // One of the damages is a directory, which has no bytes to compare; for that one only the move
    // is checked.
    const bool isFile = fs::is_regular_file(file);
    const std::string before = isFile ? readFile(file) : "";
    {
        KeyValueStore store(file);
        // The number is 1 because the temporary folder holds no earlier damaged file.
        EXPECT_EQ(store.setAsideFile(), file + ".damaged-1");
        EXPECT_TRUE(store.entries().empty());
        store.setInteger("fresh", 3);
    }
    EXPECT_TRUE(fs::exists(file + ".damaged-1"));
    if (isFile) {
        // The damaged file is kept byte for byte, so its content can still be examined or rescued.
        EXPECT_EQ(readFile(file + ".damaged-1"), before);
    }
    KeyValueStore reopened(file);
    // The replacement must itself be a sound store, or each start would set another file aside.
    EXPECT_TRUE(reopened.setAsideFile().empty());
    EXPECT_EQ(reopened.getInteger("fresh"), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StoreRecoveryTest,
    ::testing::Values(
        Damage{"Garbage", [](const std::string& f) { writeFile(f, std::string(5000, '\x9c')); }},
        Damage{"TextFile", [](const std::string& f) { writeFile(f, "sound=1\nmusic=0\n"); }},
        Damage{"CutInHalf", [](const std::string& f) { truncateTo(f, 0.5); }},
        Damage{"CutInsideTheHeader", [](const std::string& f) { truncateTo(f, 0.002); }},
        Damage{"OverwrittenPage",
               [](const std::string& f) {
                   // Opened for both reading and writing, so the file is not emptied. Only 4096
                   // bytes from offset 8192 change and the start stays intact, so a look at the
                   // header alone would not find this damage.
                   fillStore(f);
                   std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                   io.seekp(4096 * 2);
                   io << std::string(4096, '\xff');
               }},
        Damage{"OtherTables",
               [](const std::string& f) { runSql(f, "CREATE TABLE scores(level, points)"); }},
        Damage{"WrongColumns",
               [](const std::string& f) { runSql(f, "CREATE TABLE settings(key, value)"); }},
        Damage{"KeyNotUnique",
               [](const std::string& f) {
                   // The columns have the expected names, but nothing makes key unique, so a
                   // second write could add a row instead of replacing the first.
                   runSql(f, "CREATE TABLE settings(key TEXT, type TEXT, value TEXT)");
               }},
        Damage{"DirectoryInTheWay", [](const std::string& f) { fs::create_directory(f); }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(StoreRecovery, LaterDamageNeverOverwritesAnEarlierOne) {
    TempDir dir;
    const std::string file = dir.file("settings.db");
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        // Each round overwrites the fresh store that the previous round left at this path, so
        // there is new damage to set aside under the next free number.
        writeFile(file, std::string(garbage) + std::string(600, '#'));
        KeyValueStore store(file);
        EXPECT_FALSE(store.setAsideFile().empty());
    }
    EXPECT_EQ(readFile(file + ".damaged-1").substr(0, 13), "first garbage");
    EXPECT_EQ(readFile(file + ".damaged-2").substr(0, 14), "second garbage");
    EXPECT_EQ(readFile(file + ".damaged-3").substr(0, 13), "third garbage");
}

TEST(StoreRecovery, AnEmptyFileBecomesTheStoreInPlace) {
    TempDir dir;
    const std::string file = dir.file("settings.db");
    // SQLite takes a file of zero bytes as an empty database, so there is nothing to rescue and no
    // reason to rename it.
    writeFile(file, "");
    KeyValueStore store(file);
    EXPECT_TRUE(store.setAsideFile().empty());
    store.setBool("ok", true);
    EXPECT_TRUE(KeyValueStore(file).getBool("ok"));
}

TEST(StoreRecovery, AFileThatCannotBeCreatedLeavesAWorkingStoreInMemory) {
    TempDir dir;
    // A plain file where a directory should be: neither open nor mkdir can succeed.
    writeFile(dir.file("blocker"), "x");
    KeyValueStore store(dir.file("blocker/settings.db"));
    store.setString("k", "v");
    EXPECT_EQ(store.getString("k"), "v");
    // The path still reads as the one asked for, though the values live in memory; it does not
    // tell whether a file is in use.
    EXPECT_EQ(store.path(), dir.file("blocker/settings.db"));
}

// Opened for reading only, nothing is created, changed or moved, whatever
// is at the path; the store says what it found.
TEST(StoreRecovery, ReadingOnlyLeavesEveryFileAsItIs) {
    // What lies at the path before opening, and the problem that a read-only store must report for
    // it.
    struct Row {
        const char* name;
        std::function<void(const std::string&)> make;
        StoreProblem problem;
    };
    // An empty file counts as a store without entries, so it is no problem, while a missing one
    // has its own value. The half-cut store and the foreign database are both notAStore: the store
    // does not say why a file is unusable.
    const Row rows[] = {
        {"missing", [](const std::string&) {}, StoreProblem::missing},
        {"empty", [](const std::string& f) { writeFile(f, ""); }, StoreProblem::none},
        {"garbage", [](const std::string& f) { writeFile(f, std::string(5000, '\x9c')); }, StoreProblem::notAStore},
        {"another program's database",
         [](const std::string& f) { runSql(f, "CREATE TABLE scores(level, points)"); }, StoreProblem::notAStore},
        {"cut in half", [](const std::string& f) { truncateTo(f, 0.5); }, StoreProblem::notAStore},
        {"a folder", [](const std::string& f) { fs::create_directory(f); }, StoreProblem::notAStore},
        {"a store", [](const std::string& f) { KeyValueStore(f).setString("k", "v"); }, StoreProblem::none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string file = dir.file("settings.db");
        row.make(file);
        const bool isFile = fs::is_regular_file(file);
        const std::string before = isFile ? readFile(file) : "";
        // Counting the folder's entries also catches files left beside the store, such as a
        // journal or a renamed copy.
        const std::size_t entriesBefore = std::distance(fs::directory_iterator(dir.path()), {});
        {
            KeyValueStore store(file, StoreAccess::readOnly);
            EXPECT_EQ(store.problem(), row.problem);
            EXPECT_TRUE(store.setAsideFile().empty());
            // Only the last row can give "v". The missing and empty rows are excluded by isFile
            // and before, and the others by their problem.
            EXPECT_EQ(store.getString("k", "none"), row.problem == StoreProblem::none && isFile && !before.empty()
                                                        ? "v" : "none");
            // These calls are made on a read-only store on purpose; the byte comparison below
            // shows that they do not reach the file.
            store.setString("k", "changed");
            store.removeKey("k");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), entriesBefore);
        EXPECT_EQ(fs::exists(file), row.problem != StoreProblem::missing);
        if (isFile) {
            EXPECT_EQ(readFile(file), before);
        }
    }
}

// File permissions do not bind root, so as root the checks run in a child
// that first becomes an unprivileged user. Returns the checks' result.
int runUnprivileged(const std::function<int()>& checks) {
    if (geteuid() != 0) return checks();
    pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group goes first, because after setuid the process has lost the right to change it.
        // The status 100 cannot be a result of the checks below, whose bits add up to at most 31.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(100);
        // _exit ends the child here, without running the parent's remaining tests or its cleanup a
        // second time.
        _exit(checks());
    }
    int status = 0;
    // A child that was ended by a signal gives -1, which is not 0 and so counts as a failure.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A store it can read but not write is no damage: the file stays where it
// is, its values are read, and problem() says that writes are lost.
TEST(StoreRecovery, AStoreThatCannotBeWrittenIsNeverSetAside) {
    struct Row {
        const char* name;
        fs::perms folder;
        fs::perms file;
    };
    const fs::perms all = fs::perms::all;
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Without the write right, files in the folder can be reached and read, but none can be
    // created, renamed or removed there.
    const fs::perms listable = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // In the first row the folder would allow a rename, so the store must decide against it. In
    // the second the file itself is writable, but SQLite cannot create its journal beside it.
    const Row rows[] = {
        {"read-only file", all, readable},
        {"read-only folder", listable, all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string file = dir.file("settings.db");
        // This temporary store is closed at the end of the statement, before the permissions
        // change.
        KeyValueStore(file).setString("k", "v");
        const std::string before = readFile(file);
        fs::permissions(file, row.file);
        fs::permissions(dir.path(), row.folder);
        // Each failed check sets its own bit of the result.
        const int failed = runUnprivileged([&] {
            // The checks may run in a child process, where a failed EXPECT would be lost to the
            // parent, so the outcome travels as a number. A result of 5, for example, means that
            // the checks for 1 and 4 failed: problem() and the value read.
            int bits = 0;
            {
                KeyValueStore store(file);
                if (store.problem() != StoreProblem::readOnly) bits |= 1;
                if (!store.setAsideFile().empty()) bits |= 2;
                if (store.getString("k") != "v") bits |= 4;
                // This write is expected to be lost; the second store and the byte comparison both
                // look for the old value.
                store.setString("k", "w");
            }
            if (!fs::exists(file) || fs::exists(file + ".damaged-1")) bits |= 8;
            if (KeyValueStore(file, StoreAccess::readOnly).getString("k") != "v") bits |= 16;
            return bits;
        });
        // The folder's rights come back before the checks, since TempDir could not otherwise
        // remove its contents as an ordinary user.
        fs::permissions(dir.path(), all);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(readFile(file), before);
        EXPECT_FALSE(fs::exists(file + ".damaged-1"));
    }
}

}  // namespace
}  // namespace stage
