/*
 * Puts a settings store's file into a broken, locked, unwritable or half-written state, opens the
 * store on it, and checks both what the store reports and what is left on disk. Damaged files must
 * be moved aside under a numbered name and replaced by a fresh store; files that merely cannot be
 * written must stay put while writes wait in memory. Stores live in inner scopes or temporaries
 * where the file is examined after they close. Checks that depend on file permissions or a size
 * limit run in a forked child, which hands its findings back as an exit status.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "support/StoreFixtures.h"
#include "support/TempDir.h"
#include "engine/store/KeyValueStore.h"

namespace stage {
namespace {

using zavro::test::readFile;
using zavro::test::TempDir;

namespace fs = std::filesystem;

// Replaces whatever the file held. The stream is a temporary, so the bytes are flushed and the
// file is closed before the function returns.
void writeFile(const std::string& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds SQLite files without going through the store. A failed ASSERT leaves only this helper;
// the calling test goes on and reports its own failures as well.
void runSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A real store large enough to span many pages, so a cut loses some.
void fillStore(const std::string& file) {
    // Writes 40 values of 1000 bytes, so at least 40000 bytes. The store closes on return, so
    // callers may cut or overwrite the file at once.
    KeyValueStore store(file);
    for (int i = 0; i < 40; ++i) store.setString("key" + std::to_string(i), std::string(1000, 'v'));
}

// The fraction is the share that is kept, rounded down to whole bytes: 0.5 of a 40960 byte file
// leaves 20480.
void truncateTo(const std::string& file, double fraction) {
    fillStore(file);
    fs::resize_file(file, static_cast<std::uintmax_t>(fs::file_size(file) * fraction));
}

struct Damage {
    // Doubles as the end of the generated test's name, so it must be unique and free of spaces and
    // punctuation.
    const char* name;
    // Gets the store's path, where nothing exists yet, and leaves the damaged file there.
    std::function<void(const std::string&)> apply;
};

// GoogleTest finds this by argument lookup when it prints the parameter; without it, the struct
// would be shown as raw bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

class StoreRecoveryTest : public ::testing::TestWithParam<Damage> {
protected:
    TempDir dir;
    // Initialised from dir, so it has to stay declared after it.
    std::string file = dir.file("settings.db");
};

TEST_P(StoreRecoveryTest, SetsTheFileAsideAndStartsAFreshStore) {
    GetParam().apply(file);
    const bool isFile = fs::is_regular_file(file);
    // Taken before the store opens the file, to prove later that moving it aside changed no byte.
    const std::string before = isFile ? readFile(file) : "";
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.setAsideFile(), file + ".damaged-1");
        EXPECT_TRUE(store.entries().empty());
        // A write into the replacement store; leaving the scope closes it, so the value read back
        // at the end must come from the file.
        store.setInteger("fresh", 3);
    }
    EXPECT_TRUE(fs::exists(file + ".damaged-1"));
    if (isFile) {
        EXPECT_EQ(readFile(file + ".damaged-1"), before);
    }
    KeyValueStore reopened(file);
    // A set-aside is reported only by the store that did it. The next one finds a sound file and
    // has nothing to tell.
    EXPECT_TRUE(reopened.setAsideFile().empty());
    EXPECT_EQ(reopened.getInteger("fresh"), 3);
}

// The first five cases spoil the bytes themselves. The last three are valid SQLite databases whose
// tables do not fit, so being readable by SQLite is not enough to be accepted as a store.
INSTANTIATE_TEST_SUITE_P(
    Damages, StoreRecoveryTest,
    ::testing::Values(
        Damage{"Garbage", [](const std::string& f) { writeFile(f, std::string(5000, '\x9c')); }},
        Damage{"TextFile", [](const std::string& f) { writeFile(f, "sound=1\nmusic=0\n"); }},
        Damage{"CutInHalf", [](const std::string& f) { truncateTo(f, 0.5); }},
        Damage{"CutInsideTheHeader", [](const std::string& f) { truncateTo(f, 0.002); }},
        Damage{"OverwrittenPage",
               [](const std::string& f) {
                   fillStore(f);
                   // Opening for both reading and writing keeps the existing content; writing
                   // alone would truncate the file.
                   std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
                   // Overwrites bytes 8192 to 12287. The start of the file and its length stay as
                   // they were, so neither of them gives the damage away.
                   io.seekp(4096 * 2);
                   io << std::string(4096, '\xff');
               }},
        Damage{"OtherTables",
               [](const std::string& f) { runSql(f, "CREATE TABLE scores(level, points)"); }},
        Damage{"WrongColumns",
               [](const std::string& f) { runSql(f, "CREATE TABLE settings(key, value)"); }},
        Damage{"KeyNotUnique",
               [](const std::string& f) {
                   // Has the type column that the case before lacks, but nothing makes a key
                   // unique, and that alone is reason to set the file aside.
                   runSql(f, "CREATE TABLE settings(key TEXT, type TEXT, value TEXT)");
               }}),
    [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(StoreRecovery, LaterDamageNeverOverwritesAnEarlierOne) {
    TempDir dir;
    const std::string file = dir.file("settings.db");
    for (const char* garbage : {"first garbage", "second garbage", "third garbage"}) {
        // Spoils the same path again, over the fresh store left by the round before. Each round
        // must then pick the next unused number.
        writeFile(file, std::string(garbage) + std::string(600, '#'));
        KeyValueStore store(file);
        EXPECT_FALSE(store.setAsideFile().empty());
    }
    // Compares only the leading words, 13 or 14 characters long; the rest is filler.
    EXPECT_EQ(readFile(file + ".damaged-1").substr(0, 13), "first garbage");
    EXPECT_EQ(readFile(file + ".damaged-2").substr(0, 14), "second garbage");
    EXPECT_EQ(readFile(file + ".damaged-3").substr(0, 13), "third garbage");
}

TEST(StoreRecovery, AnEmptyFileBecomesTheStoreInPlace) {
    TempDir dir;
    const std::string file = dir.file("settings.db");
    // SQLite takes a file of no bytes for an empty database, so there is nothing here worth moving
    // aside.
    writeFile(file, "");
    KeyValueStore store(file);
    EXPECT_TRUE(store.setAsideFile().empty());
    store.setBool("ok", true);
    // Opens the file a second time while the first store is still open, so the value must have
    // been saved by setBool() and not only on closing.
    EXPECT_TRUE(KeyValueStore(file).getBool("ok"));
}

TEST(StoreRecovery, AFileThatCannotBeCreatedLeavesAWorkingStoreInMemory) {
    TempDir dir;
    // A plain file where a directory should be: neither open nor mkdir can succeed.
    writeFile(dir.file("blocker"), "x");
    // The store still works as a plain map in memory, and path() goes on naming the file that was
    // asked for.
    KeyValueStore store(dir.file("blocker/settings.db"));
    store.setString("k", "v");
    EXPECT_EQ(store.getString("k"), "v");
    EXPECT_EQ(store.path(), dir.file("blocker/settings.db"));
}

// Opened for reading only, nothing is created, changed or moved, whatever
// is at the path; the store says what it found.
TEST(StoreRecovery, ReadingOnlyLeavesEveryFileAsItIs) {
    struct Row {
        const char* name;
        std::function<void(const std::string&)> make;
        // What problem() must say after opening. An empty file counts as a store without entries,
        // not as a problem.
        StoreProblem problem;
    };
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
        // Counting the folder's entries also catches files that were added beside the store, such
        // as a journal or a set-aside copy.
        const std::size_t entriesBefore = std::distance(fs::directory_iterator(dir.path()), {});
        {
            KeyValueStore store(file, StoreAccess::readOnly);
            EXPECT_EQ(store.problem(), row.problem);
            EXPECT_TRUE(store.setAsideFile().empty());
            // Only the row with a real store yields "v". The empty file also has no problem, but
            // it holds no key, so the fallback is returned there.
            EXPECT_EQ(store.getString("k", "none"), row.problem == StoreProblem::none && isFile && !before.empty()
                                                        ? "v" : "none");
            // Both calls would alter the file if the store could write; the byte comparison after
            // the scope shows that neither reached it.
            store.setString("k", "changed");
            store.removeKey("k");
        }
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), {}), entriesBefore);
        // The missing file must still be missing: opening for reading may not create it.
        EXPECT_EQ(fs::exists(file), row.problem != StoreProblem::missing);
        if (isFile) {
            EXPECT_EQ(readFile(file), before);
        }
    }
}

// File permissions do not bind root, so as root the checks run in a child
// that first becomes an unprivileged user. Returns the checks' result.
int runUnprivileged(const std::function<int()>& checks) {
    // An ordinary user is already bound by permissions, so the checks run in this process and
    // their result is returned directly.
    if (geteuid() != 0) return checks();
    pid_t child = fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group has to change first, because once the user is no longer root the process may
        // not change its group any more.
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(100);
        // _exit() skips destructors and exit handlers. A normal exit would let the child run the
        // parent's cleanup on things they share, such as the temporary folder.
        _exit(checks());
    }
    int status = 0;
    // A child ended by a signal has no exit status to read; -1 stands for that and fails the
    // callers' comparison with 0.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Hands a test's folder and all in it to the user runUnprivileged()
// becomes, so that the checks may change what they find there.
void giveToUnprivileged(const fs::path& folder) {
    // Without root the files already belong to the user who runs the checks.
    if (geteuid() != 0) return;
    const uid_t nobody = 65534;
    if (chown(folder.c_str(), nobody, nobody) != 0) return;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        // Changes a symbolic link itself rather than the file it points to, which may lie outside
        // the folder.
        if (lchown(entry.path().c_str(), nobody, nobody) != 0) return;
    }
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
    // Permissions are set alike for owner, group and others: the checks run as the file's owner in
    // an ordinary run, but as a stranger to it when started by root.
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms listable = readable | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    // The second row leaves the file writable and locks only the folder. SQLite needs to create
    // its journal beside the database, so that too makes the store read-only.
    const Row rows[] = {
        {"read-only file", all, readable},
        {"read-only folder", listable, all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string file = dir.file("settings.db");
        KeyValueStore(file).setString("k", "v");
        const std::string before = readFile(file);
        fs::permissions(file, row.file);
        fs::permissions(dir.path(), row.folder);
        // Each failed check sets its own bit of the result.
        const int failed = runUnprivileged([&] {
            // A failed EXPECT inside a forked child would be lost with that child, so the findings
            // travel back as a number and are judged in the parent.
            int bits = 0;
            {
                KeyValueStore store(file);
                if (store.problem() != StoreProblem::readOnly) bits |= 1;
                if (!store.setAsideFile().empty()) bits |= 2;
                if (store.getString("k") != "v") bits |= 4;
                // Cannot be saved. The store is closed before the file is read again, so a late
                // write on closing would be noticed as well.
                store.setString("k", "w");
            }
            if (!fs::exists(file) || fs::exists(file + ".damaged-1")) bits |= 8;
            if (KeyValueStore(file, StoreAccess::readOnly).getString("k") != "v") bits |= 16;
            return bits;
        });
        // Opens the folder again for everyone, so that an ordinary user can delete it when the
        // TempDir goes.
        fs::permissions(dir.path(), all);
        EXPECT_EQ(failed, 0);
        EXPECT_EQ(readFile(file), before);
        EXPECT_FALSE(fs::exists(file + ".damaged-1"));
    }
}

// What keeps a store from being written is told once, with the file, and
// moves nothing; each write is kept in memory and read back from there, and
// the first write after the cause is gone saves everything kept.
TEST(StoreRecovery, WritesThatCannotBeSavedAreKeptAndSavedOnceTheCauseIsGone) {
    struct Row {
        // Shown by SCOPED_TRACE when a row fails, so it may contain spaces.
        const char* name;
        // Makes the trouble at the store's file; returns the file.
        std::function<std::string(const TempDir&)> make;
        // Removes the cause again. It is called from within the checks, while the store is still
        // open.
        std::function<void(const TempDir&)> mend;
        StoreProblem problem;
        // Only the start of the reported reason, since both comparisons test for a prefix and more
        // text may follow.
        const char* reason;
    };
    const fs::perms all = fs::perms::all;
    const fs::perms readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    // Without execute permission a folder's content cannot be reached and nothing can be made in
    // it, even though the folder itself may be read and written.
    const fs::perms noEntry = all & ~fs::perms::owner_exec & ~fs::perms::group_exec & ~fs::perms::others_exec;
    const Row rows[] = {
        {"read-only file",
         [&](const TempDir& d) {
             KeyValueStore(d.file("settings.db")).setString("old", "kept");
             fs::permissions(d.file("settings.db"), readable);
             return d.file("settings.db");
         },
         [&](const TempDir& d) { fs::permissions(d.file("settings.db"), all); }, StoreProblem::readOnly,
         "the file is read-only"},
        {"read-only folder",
         [&](const TempDir& d) {
             // The folder does not exist yet; the store makes it along with the file.
             KeyValueStore(d.file("game/settings.db")).setString("old", "kept");
             fs::permissions(d.file("game/settings.db"), all);
             fs::permissions(d.file("game"), all & ~fs::perms::owner_write & ~fs::perms::group_write &
                                                 ~fs::perms::others_write);
             return d.file("game/settings.db");
         },
         [&](const TempDir& d) { fs::permissions(d.file("game"), all); }, StoreProblem::readOnly,
         "its folder is read-only"},
        {"folder that cannot be made",
         [&](const TempDir& d) {
             fs::create_directory(d.file("locked"));
             fs::permissions(d.file("locked"), noEntry);
             return d.file("locked/game/settings.db");
         },
         [&](const TempDir& d) { fs::permissions(d.file("locked"), all); }, StoreProblem::inMemory,
         "its folder cannot be made"},
        {"folder in the store's place",
         [&](const TempDir& d) {
             // The inner folder makes this one non-empty, so it cannot be removed by a plain
             // rmdir.
             fs::create_directories(d.file("settings.db/inside"));
             return d.file("settings.db");
         },
         [&](const TempDir& d) { fs::remove_all(d.file("settings.db")); }, StoreProblem::inMemory,
         "a folder is in the store's place"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempDir dir;
        const std::string file = row.make(dir);
        const bool hadOld = fs::is_regular_file(file);
        // Has to come after make(), so that the files it made change hands too. mend() then works
        // in the child, since only a file's owner or root may change its permissions.
        giveToUnprivileged(dir.path());
        std::vector<std::string> heard;
        // The reporter belongs to the class, not to one store, so it must be in place before the
        // store is opened.
        KeyValueStore::setReporter([&](const std::string& message) { heard.push_back(message); });
        // Each failed check sets its own bit of the result.
        const int failed = runUnprivileged([&] {
            int bits = 0;
            KeyValueStore store(file);
            if (store.problem() != row.problem) bits |= 1;
            if (store.problemReason().find(row.reason) != 0) bits |= 2;
            if (!store.setAsideFile().empty()) bits |= 4;
            if (hadOld && store.getString("old") != "kept") bits |= 8;
            store.setInteger("score", 1200);
            store.setString("name", "first");
            if (store.getInteger("score") != 1200 || !store.hasUnsavedWrites()) bits |= 16;
            // Two writes have failed by now, yet a single message is expected. The child has its
            // own copy of heard after the fork, so it must be looked at here and not by the
            // parent.
            if (heard.size() != 1 || heard[0].find(file + ": progress cannot be saved: " + row.reason) != 0)
                bits |= 32;
            // The kept writes count as entries: score and name, plus old where the file could be
            // read.
            if (store.entries().size() != (hadOld ? 3u : 2u)) bits |= 64;
            std::error_code unseen;
            // Where the folder may not be searched, this form answers false, while the one without
            // an error code would throw.
            if (fs::exists(file + ".damaged-1", unseen)) bits |= 128;
            row.mend(dir);
            store.setString("name", "second");
            if (store.problem() != StoreProblem::none || store.hasUnsavedWrites()) bits |= 256;
            KeyValueStore reopened(file, StoreAccess::readOnly);
            if (reopened.getInteger("score") != 1200 || reopened.getString("name") != "second") bits |= 512;
            return bits;
        });
        EXPECT_EQ(failed, 0);
        // The reporter refers to heard, which ends with this round of the loop.
        KeyValueStore::setReporter({});
    }
}

// A second connection holds the file locked: the store gives up waiting,
// says so, reads without waiting and saves once the lock is let go, never
// over a value the file held.
TEST(StoreRecovery, AStoreLockedByAnotherProgramIsWrittenOnceItIsLetGo) {
    TempDir dir;
    const std::string file = dir.file("settings.db");
    KeyValueStore(file).setString("old", "kept");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // An exclusive transaction shuts out readers as well as writers, so the store cannot even
    // learn which values the file holds.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        KeyValueStore store(file);
        EXPECT_EQ(store.problem(), StoreProblem::locked);
        EXPECT_EQ(store.problemReason(), "another program holds it locked");
        EXPECT_TRUE(store.setAsideFile().empty());
        // The file has no score, so this value is saved as it is once the lock is gone.
        store.setInteger("score", 7);
        // Made without knowing what the file holds, as a default would be.
        store.setString("old", "guessed");
        EXPECT_EQ(store.getInteger("score"), 7);
        EXPECT_TRUE(store.hasUnsavedWrites());
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        // Tries to save at once, without waiting for another write to do it.
        store.flush();
        EXPECT_EQ(store.problem(), StoreProblem::none);
        EXPECT_FALSE(store.hasUnsavedWrites());
        EXPECT_EQ(store.getString("old"), "kept") << "what the file holds wins";
        // By now the store has read the file, so this is a real change and not a guess, and it
        // must replace "kept".
        store.setString("old", "changed");
    }
    sqlite3_close(other);
    EXPECT_FALSE(fs::exists(file + ".damaged-1"));
    KeyValueStore reopened(file, StoreAccess::readOnly);
    EXPECT_EQ(reopened.getInteger("score"), 7);
    EXPECT_EQ(reopened.getString("old"), "changed");
}

// The file may not grow (as on a full disk): the write that fails is kept
// and saved by the next one once there is room.
TEST(StoreRecovery, AWriteThatFindsNoRoomIsSavedByTheNextOne) {
    TempDir dir;
    const std::string file = dir.file("settings.db");
    KeyValueStore(file).setString("old", "kept");
    // The size limit applies to a whole process, so only a child gets it and the test runner keeps
    // its own. The store is opened after the fork because an SQLite connection must not be carried
    // across one.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Exceeding the limit raises this signal, which ends the process by default. Ignored, it
        // lets the write fail with an ordinary error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        rlimit tight = limit;
        // Lowers only the soft limit, which a process may raise again without privileges. At the
        // file's present size, the file cannot grow by a single byte.
        tight.rlim_cur = fs::file_size(file);
        setrlimit(RLIMIT_FSIZE, &tight);
        int bits = 0;
        KeyValueStore store(file);
        store.setString("big", std::string(100000, 'b'));
        if (store.problem() != StoreProblem::writeFailed || !store.hasUnsavedWrites()) bits |= 1;
        if (store.getString("big").size() != 100000) bits |= 2;
        setrlimit(RLIMIT_FSIZE, &limit);
        // Small, but it has to carry the 100000 bytes kept from the failed write into the file
        // along with its own value.
        store.setString("small", "s");
        if (store.problem() != StoreProblem::none || store.hasUnsavedWrites()) bits |= 4;
        // No destructor runs, so whatever the parent finds in the file was saved by the writes and
        // not by closing the store.
        _exit(bits);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    KeyValueStore reopened(file, StoreAccess::readOnly);
    EXPECT_EQ(reopened.getString("big").size(), 100000u);
    EXPECT_EQ(reopened.getString("small"), "s");
    EXPECT_EQ(reopened.getString("old"), "kept");
}

// A process killed inside a write leaves its journal beside the file: a
// reader says so and changes nothing; a writer rolls the write back.
TEST(StoreRecovery, AWriteCutShortByAKillIsRolledBackNotCalledDamage) {
    TempDir dir;
    const std::string file = dir.file("settings.db");
    KeyValueStore(file).setString("old", "kept");
    zavro::test::copyWithUnfinishedWrite(file, dir.file("killed.db"));
    const std::string killed = dir.file("killed.db");
    {
        // Rolling back would mean writing to the file, which a reader may not do, so it can only
        // report the state. It closes before the writer opens the same file.
        KeyValueStore reader(killed, StoreAccess::readOnly);
        EXPECT_EQ(reader.problem(), StoreProblem::unfinishedWrite);
    }
    // The journal is what the rollback needs; had the reader removed it, the half-finished write
    // could no longer be undone.
    EXPECT_TRUE(fs::exists(killed + "-journal"));
    KeyValueStore writer(killed);
    EXPECT_EQ(writer.problem(), StoreProblem::none);
    EXPECT_TRUE(writer.setAsideFile().empty());
    EXPECT_EQ(writer.getString("old"), "kept");
    // Exactly the one entry from before the cut-off write, so nothing of that write has survived.
    EXPECT_EQ(writer.entries().size(), 1u);
}

}  // namespace
}  // namespace stage
