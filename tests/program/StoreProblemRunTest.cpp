// The game on a store it cannot use as it should: headless plays from the
// main menu with --store at a file that is read-only, in a read-only
// folder, a folder, under a file, locked by another connection, or damaged. The game
// plays on, tells the player in a message box on the main menu, names the
// file on the standard error and moves nothing it should keep.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRunner.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The texts of the labels under every message box of a dumped tree.
void boxTexts(const nlohmann::json& node, bool inBox, std::vector<std::string>& texts) {
    inBox = inBox || node.value("class", "") == "MessageBoxLayer";
    if (inBox && node.contains("text")) texts.push_back(node["text"]);
    if (!node.contains("children")) return;
    for (const nlohmann::json& child : node["children"]) boxTexts(child, inBox, texts);
}

bool mentions(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& text : texts) {
        if (text.find(part) != std::string::npos) return true;
    }
    return false;
}

// File permissions do not bind root, so as root the game runs as an
// unprivileged user, who is given the test's folder first.
ProcessResult playAsPlayer(const TempDir& dir, const std::vector<std::string>& args) {
    if (geteuid() != 0) return runZavro(args);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path())) {
        if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) return {};
    }
    if (chown(dir.path().c_str(), kNobody, kNobody) != 0) return {};
    // setpriv comes with util-linux, which every Debian system has.
    std::vector<std::string> argv{findProgram("setpriv").value_or("setpriv"), "--reuid=65534", "--regid=65534",
                                  "--clear-groups", ZAVRO_PROGRAM, "--assets", ZAVRO_TEST_BUILT_ASSETS};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

void keepAStore(const std::string& file) {
    stage::KeyValueStore store(file);
    store.setBool("First_Entry_Key", false);
    store.setString("USER_BAG_TAG", "10001=3&");
}

const fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
const fs::perms kReadOnlyFolder = kReadOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

struct Trouble {
    const char* name;
    // Makes the store's trouble in `dir` and returns the store's file.
    std::function<std::string(const TempDir& dir)> make;
    // What must hold while the game runs.
    std::function<void(const TempDir& dir)> restrict;
    const char* told;       // in the message box
    const char* printed;    // after "<file>: " on the standard error
};

void PrintTo(const Trouble& trouble, std::ostream* out) { *out << trouble.name; }

class StoreProblemRun : public ::testing::TestWithParam<Trouble> {};

TEST_P(StoreProblemRun, TheGamePlaysOnAndTellsThePlayerOnTheMainMenu) {
    const Trouble& trouble = GetParam();
    TempDir dir;
    const std::string file = trouble.make(dir);
    const std::string script = dir.write("script.txt", "wait 90\ndump\nwait 30\ntap Button_13\nwait 30\ndump\n");
    const bool regularBefore = fs::is_regular_file(file);
    const std::string before = regularBefore ? readFile(file) : "";
    // Another program holds the file for the whole run. Taken after the file
    // was read: closing any descriptor of a file drops the process's locks.
    std::function<void()> release = [] {};
    sqlite3* other = nullptr;
    if (std::string(trouble.name) == "Locked") {
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        release = [other] { sqlite3_close(other); };
    }
    trouble.restrict(dir);
    ProcessResult result = playAsPlayer(dir, {"--headless", "--script", script, "--store", file, "--seed", "3"});
    release();
    fs::permissions(dir.path(), fs::perms::all);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir.path())) {
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }

    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find(file + ": " + trouble.printed), std::string::npos) << result.err;
    std::vector<nlohmann::json> trees;
    std::istringstream out(result.out);
    for (std::string line; std::getline(out, line);) trees.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(trees.size(), 2u);
    std::vector<std::string> shown, afterOk;
    boxTexts(trees[0], false, shown);
    boxTexts(trees[1], false, afterOk);
    EXPECT_TRUE(mentions(shown, trouble.told)) << ::testing::PrintToString(shown);
    EXPECT_TRUE(afterOk.empty()) << "told once: " << ::testing::PrintToString(afterOk);
    if (regularBefore && std::string(trouble.name) != "Damaged") {
        EXPECT_EQ(readFile(file), before) << "a store that cannot be written is left as it is";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, StoreProblemRun,
    ::testing::Values(
        Trouble{"ReadOnlyFile",
                [](const TempDir& d) {
                    keepAStore(d.file("settings.db"));
                    return d.file("settings.db");
                },
                [](const TempDir& d) { fs::permissions(d.file("settings.db"), kReadOnly); },
                "Progress cannot be saved: the file is read-only", "progress cannot be saved: the file is read-only"},
        Trouble{"ReadOnlyFolder",
                [](const TempDir& d) {
                    keepAStore(d.file("game/settings.db"));
                    return d.file("game/settings.db");
                },
                [](const TempDir& d) { fs::permissions(d.file("game"), kReadOnlyFolder); },
                "Progress cannot be saved: its folder is read-only",
                "progress cannot be saved: its folder is read-only"},
        Trouble{"FolderInItsPlace",
                [](const TempDir& d) {
                    fs::create_directories(d.file("settings.db/photos"));
                    return d.file("settings.db");
                },
                [](const TempDir&) {}, "a folder is in the store's place",
                "progress cannot be saved: a folder is in the store's place"},
        Trouble{"FolderCannotBeMade",
                [](const TempDir& d) {
                    d.write("blocker", "a file where the store's folder should be");
                    return d.file("blocker/zavro/settings.db");
                },
                [](const TempDir&) {}, "Progress cannot be saved: its folder cannot be made",
                "progress cannot be saved: its folder cannot be made"},
        Trouble{"Locked",
                [](const TempDir& d) {
                    keepAStore(d.file("settings.db"));
                    return d.file("settings.db");
                },
                [](const TempDir&) {}, "another program holds it locked",
                "progress cannot be saved: another program holds it locked"},
        Trouble{"Damaged",
                [](const TempDir& d) {
                    return d.write("settings.db", std::string("SQLite format 3\0", 16) + std::string(3000, '#'));
                },
                [](const TempDir&) {}, "It is kept as settings.db.damaged-1", "damaged; kept as "}),
    [](const ::testing::TestParamInfo<Trouble>& info) { return std::string(info.param.name); });

// What each trouble leaves on disk: nothing moved but the damaged file.
TEST(StoreProblemFiles, OnlyADamagedFileIsSetAsideAndAFolderNeverIs) {
    TempDir dir;
    fs::create_directories(dir.file("folder.db/photos"));
    const std::string damaged = dir.write("damaged.db", std::string(3000, '#'));
    const std::string script = dir.write("script.txt", "wait 30\n");
    for (const std::string& store : {dir.file("folder.db"), damaged}) {
        ProcessResult result = runZavro({"--headless", "--script", script, "--store", store});
        EXPECT_EQ(result.exitCode, 0) << result.err;
    }
    EXPECT_TRUE(fs::is_directory(dir.file("folder.db/photos")));
    EXPECT_FALSE(fs::exists(dir.file("folder.db.damaged-1")));
    EXPECT_EQ(readFile(damaged + ".damaged-1"), std::string(3000, '#'));
    EXPECT_EQ(stage::KeyValueStore(damaged, stage::StoreAccess::readOnly).problem(), stage::StoreProblem::none);
}

// The event log is part of the run's result: a log that cannot be written
// fails the run.
TEST(EventLogRun, AnEventLogThatCannotBeWrittenEndsTheRunWithAnError) {
    TempDir dir;
    const std::string script = dir.write("script.txt", "wait 30\n");
    ProcessResult result =
        runZavro({"--headless", "--script", script, "--store", dir.file("s.db"), "--events", "/dev/full"});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("cannot write events to /dev/full"), std::string::npos) << result.err;
}

}  // namespace
}  // namespace zavro::test
