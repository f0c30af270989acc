// store list/get/set against a store file, and the game reading the same
// file through its own data manager.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/StoreFixtures.h"
#include "support/TempDir.h"
#include "ToolProcess.h"
#include "engine/store/KeyValueStore.h"
#include "progress/UserDefaultsDataManager.h"

namespace zavro::test {
namespace {

using nlohmann::json;

// Runs the tool's store commands as separate processes on a database file in a temporary folder
// and checks what they print, what they leave on disk and how they fail. The set, get and list
// helpers work on the one file store_, which does not exist until something writes it. game()
// opens the same file inside the test process through the game's data manager, so values can cross
// in both directions. Some tests also change the file directly, through KeyValueStore or as plain
// bytes, to see how the commands meet altered, cut or foreign files.
class StoreCommands : public ::testing::Test {
protected:
    void TearDown() override {
        // The path is a static setting that would outlast this fixture, so it is changed back if
        // game() pointed it at this test's file.
        if (gameStoreOpened_) stage::KeyValueStore::setPath("");
    }

    // The option goes last, after the key and value. A value that itself looks like an option
    // needs the "--" form, which one test below builds by hand.
    ProcessResult set(const std::string& key, const std::string& value, const std::string& option = "") {
        std::vector<std::string> args{"store", "set", store_, key, value};
        if (!option.empty()) args.push_back(option);
        return runTool(args);
    }
    ProcessResult get(const std::string& key, const std::string& option = "") {
        std::vector<std::string> args{"store", "get", store_, key};
        if (!option.empty()) args.push_back(option);
        return runTool(args);
    }
    // Indexes the listing by key. A failed run or a bad line is recorded as a test failure but
    // does not stop the caller, who then sees fewer entries.
    std::map<std::string, json> list() {
        ProcessResult result = runTool({"store", "list", store_});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        std::map<std::string, json> lines;
        std::istringstream in(result.out);
        for (std::string line; std::getline(in, line);) {
            json entry = json::parse(line, nullptr, false);
            EXPECT_TRUE(entry.is_object()) << line;
            if (entry.is_object()) lines[entry["key"]] = entry;
        }
        return lines;
    }
    UserDefaultsDataManager& game() {
        // The path has to be set before the manager is created, so that the manager works on this
        // test's file.
        stage::KeyValueStore::setPath(store_);
        gameStoreOpened_ = true;
        manager_.reset(UserDefaultsDataManager::create());
        return *manager_;
    }

    TempDir dir_;
    // Depends on dir_ being declared above it, since members are initialised in that order. This
    // just names the file and does not create it.
    const std::string store_ = dir_.file("settings.db");

private:
    // The manager is released through its own static destroy function, not by a plain delete.
    struct Destroy {
        void operator()(UserDefaultsDataManager* m) const { UserDefaultsDataManager::destroy(m); }
    };
    // Declared after dir_, so it is destroyed first, while the folder object still exists.
    std::unique_ptr<UserDefaultsDataManager, Destroy> manager_;
    bool gameStoreOpened_ = false;
};

TEST_F(StoreCommands, KnownKeysRoundTripInTheirOwnEncoding) {
    struct Case {
        const char* key;
        const char* value;
        const char* read;  // what get prints
        const char* type;
        json listed;  // the list's value for protected encodings, else null
    };
    // The value read back can differ from the one given: lists gain a closing colon and 0 becomes
    // false for a bool. The time is above 2147483647, so it would not survive a signed 32-bit
    // integer.
    const Case cases[] = {
        {"LevelStar_1_3", "3", "3", "protected-int", 3},
        {"LevelScore_2_20", "-7", "-7", "protected-int", -7},
        {"USER_STRENGTH_TAG", "4", "4", "protected-int", 4},
        {"USER_STRENGTH_LAST_UPDATE_TIME_TAG", "2148595200", "2148595200", "protected-time", 2148595200L},
        {"UNLOCKED_LEVELS_TAG", "1025:2051", "1025:2051:", "int-list", json({1025, 2051})},
        {"ZAVRO_TOKEN_TAG", "t0ken", "t0ken", "protected", "t0ken"},
        {"Tutorial_2_5", "true", "true", "bool", nullptr},
        {"SOUND_ON_TAG", "0", "false", "bool", nullptr},
        {"LAST_CHECKIN_DAY_TAG", "17", "17", "int", nullptr},
        {"USER_BAG_TAG", "10001=2&", "10001=2&", "text", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ProcessResult written = set(c.key, c.value);
        ASSERT_EQ(written.exitCode, 0) << written.err;
        ProcessResult read = get(c.key);
        EXPECT_EQ(read.exitCode, 0) << read.err;
        EXPECT_EQ(read.out, std::string(c.read) + "\n");
    }
    // Listed once after all the writes, so the keys must also stand side by side without
    // disturbing each other.
    std::map<std::string, json> listed = list();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Must stop here if the key is absent, since indexing the map would quietly add a null
        // entry.
        ASSERT_TRUE(listed.count(c.key));
        const json& entry = listed[c.key];
        EXPECT_EQ(entry["type"], c.type);
        EXPECT_TRUE(entry["raw"].is_string());
        // A null in the table marks an encoding without a digest; for those the list must not
        // claim to have verified anything.
        if (c.listed.is_null()) {
            EXPECT_FALSE(entry.contains("verified"));
        } else {
            EXPECT_EQ(entry["value"], c.listed);
            EXPECT_EQ(entry["verified"], true);
            // A protected value is stored as four digest characters followed by its text: "3"
            // takes 5 characters, "1025:2051:" takes 14. The length is taken from read, not value,
            // because the closing colon is stored too.
            EXPECT_EQ(entry["raw"].get<std::string>().size(), 4 + std::string(c.read).size());
        }
    }
}

TEST_F(StoreCommands, TheGameReadsWhatTheToolWritesAndBack) {
    ASSERT_EQ(set("LevelStar_1_3", "3").exitCode, 0);
    ASSERT_EQ(set("USER_STRENGTH_TAG", "2").exitCode, 0);
    ASSERT_EQ(set("UNLOCKED_WORLDS_TAG", "1:2:").exitCode, 0);
    ASSERT_EQ(set("MUSIC_ON_TAG", "false").exitCode, 0);

    // Opened only after the tool has written everything, so these values can have come from
    // nowhere but the file.
    UserDefaultsDataManager& manager = game();
    EXPECT_EQ(manager.getStarCount(1, 3), 3);
    EXPECT_EQ(manager.getUserStrength(), 2);
    EXPECT_TRUE(manager.isWorldUnlocked(2));
    EXPECT_FALSE(manager.getMusicOn());

    // Now the other direction: the manager stays open while the tool reads from its own process,
    // so the setters must have put the values in the file already.
    manager.setBestScore(1, 3, 4200);
    manager.setUnlockedBullet(kBulletHua);
    EXPECT_EQ(get("LevelScore_1_3").out, "4200\n");
    EXPECT_EQ(get("UNLOCKED_BULLETS_TAG").out, "2:\n");
}

TEST_F(StoreCommands, TamperedValuesDoNotVerify) {
    ASSERT_EQ(set("LevelStar_1_3", "3").exitCode, 0);
    ASSERT_EQ(set("USER_STRENGTH_TAG", "5").exitCode, 0);
    {
        // The inner scope closes this connection before the tool opens the file.
        stage::KeyValueStore store(store_);
        std::string raw = store.getString("LevelStar_1_3");
        // Changes the 3 stars to 2 but keeps the old digest, so the length is right and just the
        // digest gives the change away.
        raw.back() = '2';
        store.setString("LevelStar_1_3", raw);
        // Three characters are fewer than the digest alone, so this covers a value too short to be
        // split into digest and text.
        store.setString("USER_STRENGTH_TAG", store.getString("USER_STRENGTH_TAG").substr(0, 3));
    }
    std::map<std::string, json> listed = list();
    for (const char* key : {"LevelStar_1_3", "USER_STRENGTH_TAG"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(listed[key]["verified"], false);
        // Indexing gives null for an absent field as well, so this holds whether the list writes a
        // null value or leaves the field out.
        EXPECT_EQ(listed[key]["value"], nullptr);
        ProcessResult read = get(key);
        EXPECT_EQ(read.exitCode, 1);
        EXPECT_NE(read.err.find("digest"), std::string::npos) << read.err;
    }
    // To the game a value that does not verify counts as no stars, not as the 2 written into it.
    EXPECT_EQ(game().getStarCount(1, 3), 0);
}

TEST_F(StoreCommands, OtherKeysTakeTheEncodingTheOptionNames) {
    struct Case {
        const char* option;
        const char* value;
        const char* storeType;  // what list shows for a key the game does not know
        bool digestPrefix;
    };
    // The list cannot tell that an unknown key is protected, so those cases show as text; the
    // digest is seen just in the raw length.
    const Case cases[] = {
        {"", "plain words", "text", false},      {"--text", "--looks-like-an-option", "text", false},
        {"--protected", "secret", "text", true}, {"--int", "-12", "int", false},
        {"--protected-int", "12", "text", true}, {"--bool", "true", "bool", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // A new key per case, so no case meets a value stored in another encoding.
        const std::string key = "TEST_KEY_" + std::to_string(n++);
        std::vector<std::string> args{"store", "set", store_, key};
        if (*c.option) args.push_back(c.option);
        // The "--" ends the options; without it "-12" and "--looks-like-an-option" could be taken
        // for options.
        args.insert(args.end(), {"--", c.value});
        ASSERT_EQ(runTool(args).exitCode, 0);
        // The game does not know these keys, so get has to be told the same encoding that set
        // used.
        ProcessResult read = get(key, c.option);
        EXPECT_EQ(read.exitCode, 0) << read.err;
        const std::string expected = std::string(c.option) == "--bool" ? "true" : c.value;
        EXPECT_EQ(read.out, expected + "\n");
        json entry = list()[key];
        EXPECT_EQ(entry["type"], c.storeType);
        // A bool is stored as one character though it reads as "true". "secret" under --protected
        // takes 4 + 6 = 10, "-12" under --int takes 3.
        EXPECT_EQ(entry["raw"].get<std::string>().size(),
                  (c.digestPrefix ? 4 : 0) + (std::string(c.option) == "--bool" ? 1 : expected.size()));
    }
}

TEST_F(StoreCommands, StoresThatCannotBeUsedExitOne) {
    ProcessResult absentList = runTool({"store", "list", store_});
    EXPECT_EQ(absentList.exitCode, 1);
    EXPECT_EQ(get("LevelStar_1_3").exitCode, 1);
    EXPECT_FALSE(std::filesystem::exists(store_)) << "reading must not create the store";

    // Creates the store, so the next failure is about the missing key and no longer about a
    // missing file.
    ASSERT_EQ(set("LevelStar_1_3", "1").exitCode, 0);
    ProcessResult unset = get("LevelStar_1_4");
    EXPECT_EQ(unset.exitCode, 1);
    EXPECT_NE(unset.err.find("not stored"), std::string::npos) << unset.err;

    // A file that is no store at all is refused and left as it is.
    const std::string notAStore = dir_.write("levels.xml", "<levels/>");
    for (const char* action : {"list", "get", "set"}) {
        SCOPED_TRACE(action);
        std::vector<std::string> args{"store", action, notAStore};
        // list takes no more arguments, get takes a key, set a key and a value. Each command line
        // must be complete, or it could fail for its form rather than for the file.
        if (std::string(action) != "list") args.push_back("SOUND_ON_TAG");
        if (std::string(action) == "set") args.push_back("true");
        EXPECT_EQ(runTool(args).exitCode, 1);
        EXPECT_EQ(readFile(notAStore), "<levels/>");
    }

    // Looking at a damaged database says so and leaves it where it is.
    const std::string bytes = std::string("SQLite format 3\0", 16) + std::string(200, 'x');
    // The bytes start with the full 16-byte SQLite signature, closing zero included, so the file
    // passes for a database at first sight; the 200 bytes after it make no sense as one.
    const std::string damaged = dir_.write("damaged.db", bytes);
    ProcessResult result = runTool({"store", "list", damaged});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
    // Setting a damaged file aside is left to others: a command that only looks must neither
    // rename it nor change a byte.
    EXPECT_FALSE(std::filesystem::exists(damaged + ".damaged-1"));
    EXPECT_EQ(readFile(damaged), bytes);
}

// What is not a regular file is refused before it is opened: a FIFO would
// hold the tool until some program wrote to it.
TEST_F(StoreCommands, EveryStoreCommandRefusesWhatIsNoRegularFile) {
    const std::string fifo = dir_.file("pipe.db");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(dir_.file("folder.db"));
    for (const std::string& target : {fifo, dir_.file("folder.db")}) {
        // Holds commands that read and one that writes, since a refusal in one does not prove it
        // for the rest.
        const std::vector<std::vector<std::string>> commands = {
            {"bag", target},
            {"checkin", target},
            {"store", "list", target},
            {"store", "get", target, "USER_BAG_TAG"},
            {"store", "set", target, "SOUND_ON_TAG", "true"},
        };
        for (const std::vector<std::string>& args : commands) {
            SCOPED_TRACE(args[0] + " " + args[1] + " " + target);
            ProcessResult result = runTool(args);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("not a regular file"), std::string::npos) << result.err;
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("folder.db")));
    // Just the pipe and the folder are there: no journal, no file set aside and no new store.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2);
}

// A store a kill left with its journal is no damage: commands that look say
// that a write was left unfinished and change nothing; a writing command
// rolls it back as the game does, and the store is as before the write.
TEST_F(StoreCommands, AWriteLeftUnfinishedIsNamedByLookersAndRolledBackByWriters) {
    ASSERT_EQ(set("USER_BAG_TAG", "10001=2&").exitCode, 0);
    const std::string killed = dir_.file("killed.db");
    copyWithUnfinishedWrite(store_, killed);
    // Taken after the copy is made, so it holds the file in its half-written state, which the
    // looking commands must keep.
    const std::string before = readFile(killed);
    const std::vector<std::vector<std::string>> lookers = {
        {"store", "list", killed}, {"store", "get", killed, "USER_BAG_TAG"}, {"bag", killed}};
    for (const std::vector<std::string>& args : lookers) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        ProcessResult result = runTool(args);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find("never finished"), std::string::npos) << result.err;
        // The two conditions must not be confused: an unfinished write can be rolled back, so
        // calling it damage would mislead.
        EXPECT_EQ(result.err.find("damaged"), std::string::npos) << result.err;
        EXPECT_EQ(readFile(killed), before);
        // The journal is what the rollback needs; if a looking command removed it, the earlier
        // state could not be restored.
        EXPECT_TRUE(std::filesystem::exists(killed + "-journal"));
    }
    // Writes a different key, so the bag value read next shows the rollback and not this write.
    ProcessResult written = runTool({"store", "set", killed, "SOUND_ON_TAG", "false"});
    EXPECT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.err, "");
    EXPECT_FALSE(std::filesystem::exists(killed + ".damaged-1"));
    ProcessResult bag = runTool({"store", "get", killed, "USER_BAG_TAG"});
    EXPECT_EQ(bag.out, "10001=2&\n") << bag.err;
    ProcessResult listed = runTool({"store", "list", killed});
    EXPECT_EQ(listed.exitCode, 0);
    // Two lines, one per key: the bag from before the unfinished write and the sound setting just
    // stored.
    EXPECT_EQ(std::count(listed.out.begin(), listed.out.end(), '\n'), 2) << listed.out;
}

// The file the game set aside still shows what can be read of it.
TEST_F(StoreCommands, ListShowsWhatAFileSetAsideStillHolds) {
    {
        stage::KeyValueStore store(store_);
        // About 40 KB of values, enough to spread over many database pages, so that cutting the
        // file loses some keys and keeps others.
        for (int i = 0; i < 40; ++i) store.setString("key" + std::to_string(i), std::string(1000, 'v'));
    }
    std::filesystem::resize_file(store_, std::filesystem::file_size(store_) / 2);
    const std::string keptAs = stage::KeyValueStore(store_).setAsideFile();
    ASSERT_EQ(keptAs, store_ + ".damaged-1");
    const std::string before = readFile(keptAs);
    ProcessResult result = runTool({"store", "list", keptAs});
    // Damage is reported on standard error, yet the exit code is 0 because the rows that can be
    // read are still printed.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("damaged"), std::string::npos) << result.err;
    const long lines = std::count(result.out.begin(), result.out.end(), '\n');
    EXPECT_GT(lines, 0);
    // Fewer than the 40 stored, which shows that the cut really lost data and that this is a
    // partial listing.
    EXPECT_LT(lines, 40);
    EXPECT_NE(result.out.find("\"key\":\"key0\""), std::string::npos) << result.out;
    EXPECT_EQ(readFile(keptAs), before);
}

}  // namespace
}  // namespace zavro::test
