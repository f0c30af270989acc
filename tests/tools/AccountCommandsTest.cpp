// catalogue, bag and checkin run as the player's tools would run them, on
// store files the test makes.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "support/TempDir.h"
#include "support/TimeZone.h"
#include "ToolProcess.h"

namespace zavro::test {
namespace {

using nlohmann::json;

// With exceptions turned off, text that is not JSON gives a discarded value instead of throwing.
json parsed(const std::string& text) { return json::parse(text, nullptr, false); }

// The newline at the end adds no empty line: "a\nb\n" gives two lines and an empty text gives
// none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) result.push_back(line);
    return result;
}

TEST(AccountCommands, CatalogueListsTheBuiltInEntriesAsTheGameParsesThem) {
    ProcessResult result = runTool({"catalogue"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const json entries = parsed(result.out);
    ASSERT_TRUE(entries.is_array()) << result.out;
    std::vector<int> ids;
    for (const json& entry : entries) ids.push_back(entry.value("id", 0));
    // Compares the order as well as the ids. Ids 7 to 9 are absent, so from index 3 on the id is
    // the index plus 7: entries[10] below is id 17 and entries[22] is id 29.
    EXPECT_EQ(ids, (std::vector<int>{4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                                     27, 28, 29, 30}));
    const json expectedLast = {{"id", 30},
                               {"name", "超值限购礼包"},
                               {"price", 60.0},
                               {"priceText", ""},
                               {"description", "超值限购礼包"},
                               {"tag", "short"},
                               {"type", "heavy"},
                               {"double", false},
                               {"content", {{"10001", 10}, {"10003", 10}, {"10005", 10}}}};
    // The whole object is compared, so a field added to or dropped from the output fails here too.
    EXPECT_EQ(entries.back(), expectedLast);
    EXPECT_EQ(entries[10]["name"], "小堆宝石");
    EXPECT_EQ(entries[10]["double"], true);
    EXPECT_EQ(entries[22]["content"], json({{"100014", 1}}));
}

// Gives each test its own directory and a store name in it. The time zone is set in this process,
// and the tools it starts inherit it.
class AccountStoreCommands : public ::testing::Test {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a function that returns void. After a failure
    // the caller still gets whatever could be parsed.
    json bag() {
        ProcessResult result = runTool({"bag", store_});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return parsed(result.out);
    }
    // Writes the raw text under the bag's key, so a test can store a bag that is malformed.
    void setBag(const std::string& text) {
        ProcessResult result = runTool({"store", "set", store_, "USER_BAG_TAG", text});
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }
    std::string list() { return runTool({"store", "list", store_}).out; }

    // Must stay declared before store_, whose initialiser calls dir_.file(). That only makes a
    // name: settings.db does not exist until a test or a command creates it.
    TempDir dir_;
    const std::string store_ = dir_.file("settings.db");

private:
    // The child's local time is UTC, so the times it prints are known.
    TimeZone utc_{"UTC0"};
};

TEST_F(AccountStoreCommands, BagShowsTheStoredBagAsAnAccountLoadsIt) {
    dir_.write("settings.db", "");  // an empty file is a new store
    // A new store is not an empty bag: it starts with one 10005.
    EXPECT_EQ(bag(), json({{"10005", 1}}));
    // 123456789 is above the cap and comes back as 99999999, the later 10001=2 is ignored, and
    // junk adds no entry. The order of the pairs does not matter to the comparison, as JSON
    // objects keep their keys sorted.
    setBag("10007=5&10001=123456789&10001=2&junk&10003=4");
    const std::string before = list();
    // Clamped, the first of a repeated id, and the unclosed last pair dropped.
    EXPECT_EQ(bag(), json({{"10001", 99999999}, {"10007", 5}}));
    EXPECT_EQ(list(), before);  // looking writes nothing
}

TEST_F(AccountStoreCommands, BagRefusesWhatIsNoStore) {
    ProcessResult missing = runTool({"bag", store_});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no such store"), std::string::npos) << missing.err;
    // SQLite by default creates a missing file when it opens it, so the error message alone would
    // not prove that nothing was made.
    EXPECT_FALSE(std::filesystem::exists(store_));
    const std::string other = dir_.write("notes.txt", "not a store at all");
    // checkin is tried as well because it normally writes to the store, and it too must leave a
    // foreign file's bytes alone.
    for (const char* command : {"bag", "checkin"}) {
        ProcessResult refused = runTool({command, other});
        EXPECT_EQ(refused.exitCode, 1) << command;
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(readFile(other), "not a store at all");
    }
}

// Commands that only look never change, move or create a file: a database
// that is no settings store is named and left as it is.
TEST_F(AccountStoreCommands, LookingAtWhatIsNoSettingsStoreChangesNothing) {
    // A sound SQLite database, but with another program's table in it. It is closed before its
    // bytes are read for comparison.
    const std::string otherProgram = dir_.file("other.db");
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(otherProgram.c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE scores(level, points); INSERT INTO scores VALUES(1, 2)", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    // The length 16 is given because the SQLite header ends in a zero byte, which a plain C string
    // would lose. The file therefore begins like a database and goes on as rubbish.
    const std::string damaged =
        dir_.write("damaged.db", std::string("SQLite format 3\0", 16) + std::string(3000, 'x'));
    for (const std::string& file : {otherProgram, damaged}) {
        const std::string before = readFile(file);
        const std::vector<std::vector<std::string>> lookers = {
            {"bag", file}, {"store", "list", file}, {"store", "get", file, "USER_BAG_TAG"}};
        for (const std::vector<std::string>& args : lookers) {
            SCOPED_TRACE(args[0] + " " + args[1] + " " + file);
            ProcessResult result = runTool(args);
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_NE(result.err.find("left untouched"), std::string::npos) << result.err;
            EXPECT_EQ(readFile(file), before);
            // Just the two files made above may be there: no journal, no backup copy and no new
            // store.
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()), {}), 2);
        }
    }
}

// Options may stand anywhere on the line: --at before the store still
// dates the check-in.
TEST_F(AccountStoreCommands, CheckinTakesItsDateWhereverItStands) {
    // The dates are consecutive and all lines share one store, so the order matters: the day
    // counts must come out as 1, 2 and 3. A date that was ignored would break the sequence.
    const std::vector<std::vector<std::string>> commandLines = {
        {"checkin", "--at", "2024-12-30", store_},
        {"--at", "2024-12-31", "checkin", store_},
        {"checkin", store_, "--at", "2025-01-01"},
    };
    int combo = 0;
    for (const std::vector<std::string>& args : commandLines) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        ProcessResult result = runTool(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // at() throws on empty output, which gtest reports as a failure, where an index would read
        // past the end.
        const json checkin = parsed(lines(result.out).at(0));
        EXPECT_EQ(checkin["success"], true);
        EXPECT_EQ(checkin["days"], ++combo) << "one day after the other";
    }
}

TEST_F(AccountStoreCommands, CheckinsFollowTheLocalCalendar) {
    struct Day {
        const char* date;
        bool success;
        int combo;
        json bag;
    };
    // Each row builds on the store left by the one before. A new bag holds one 10005; the first
    // and third days add a 10001 and the second a 10003, across the turn of the year. Repeating
    // 2025-01-01 gives nothing and keeps the count at 3. Skipping 2025-01-02 puts the count back
    // to 1, so the first day's 10001 is given again, making three.
    const Day days[] = {
        {"2024-12-30", true, 1, {{"10001", 1}, {"10005", 1}}},
        {"2024-12-31", true, 2, {{"10001", 1}, {"10003", 1}, {"10005", 1}}},
        {"2025-01-01", true, 3, {{"10001", 2}, {"10003", 1}, {"10005", 1}}},
        {"2025-01-01", false, 3, {{"10001", 2}, {"10003", 1}, {"10005", 1}}},
        {"2025-01-03", true, 1, {{"10001", 3}, {"10003", 1}, {"10005", 1}}},
    };
    for (const Day& day : days) {
        SCOPED_TRACE(day.date);
        ProcessResult result = runTool({"checkin", store_, "--at", day.date});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        const std::vector<std::string> printed = lines(result.out);
        ASSERT_EQ(printed.size(), 2u) << result.out;
        const json checkin = parsed(printed[0]);
        EXPECT_EQ(checkin["success"], day.success);
        EXPECT_EQ(checkin["days"], day.combo);
        // A check-in with a given date is stamped at noon of that day, in milliseconds: 2024-12-30
        // gives 1735560000000. timegm reads the fields as UTC, which matches the zone the fixture
        // sets for the child.
        std::tm noon{};
        std::istringstream(day.date) >> std::get_time(&noon, "%Y-%m-%d");
        noon.tm_hour = 12;
        EXPECT_EQ(checkin["curTime"], static_cast<double>(timegm(&noon)) * 1000.0);
        EXPECT_EQ(checkin["bonus"].size(), 5u);
        EXPECT_EQ(parsed(printed[1]), day.bag);
        // The bag printed by checkin could be just its own view, so a second process reads it back
        // from the store.
        EXPECT_EQ(bag(), day.bag);
    }
}

// Runs on the real clock, so only what holds on every date is checked. The store does not exist
// yet: unlike bag, checkin creates it, and a first check-in succeeds with the first day's bonus.
TEST_F(AccountStoreCommands, CheckinWithoutADateUsesToday) {
    ProcessResult result = runTool({"checkin", store_});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<std::string> printed = lines(result.out);
    ASSERT_EQ(printed.size(), 2u) << result.out;
    EXPECT_EQ(parsed(printed[0])["success"], true);
    EXPECT_EQ(parsed(printed[1]), json({{"10001", 1}, {"10005", 1}}));
}

// Exit code 2 is for a wrong command line, while the tests above get 1 for a file that cannot be
// used. The cases cover extra, missing, unknown and repeated arguments, and dates that do not
// exist (month 13, 29 February 2023), lie too early (1899) or are not written with four, two and
// two digits. --at is refused for bag although checkin takes it.
TEST(AccountCommandsUsage, WrongCommandLinesExitTwoAndTouchNothing) {
    const std::vector<std::vector<std::string>> cases = {
        {"catalogue", "extra"},
        {"catalogue", "--all"},
        {"bag"},
        {"bag", "a.db", "b.db"},
        {"bag", "a.db", "--at", "2024-01-01"},
        {"checkin"},
        {"checkin", "a.db", "--at"},
        {"checkin", "a.db", "2024-01-01"},
        {"checkin", "a.db", "--when", "2024-01-01"},
        {"checkin", "a.db", "--at", "2024-13-01"},
        {"checkin", "a.db", "--at", "2023-02-29"},
        {"checkin", "a.db", "--at", "1899-12-31"},
        {"checkin", "a.db", "--at", "24-01-01"},
        {"checkin", "a.db", "--at", "2024-1-1"},
        {"checkin", "a.db", "--at", "2024-01-01x"},
        {"checkin", "--at", "2024-01-01"},
        {"checkin", "--at", "2024-01-01", "a.db", "--at", "2024-01-02"},
        {"checkin", "--at", "2024-01-01", "a.db", "b.db"},
    };
    expectUsageErrors(cases);
}

}  // namespace
}  // namespace zavro::test
