// The game on an install it cannot fully read: a missing asset folder ends
// the run at once with its name; a damaged data file or widget layout, or a
// font setting that names nothing, is named on the standard error and on
// the main menu while the game plays on; a level whose layout is missing
// or holds no devil is not started.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "support/EncryptedFiles.h"
#include "support/LinkedAssets.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

namespace fs = std::filesystem;

// The font test runs on this folder directly; the tests that damage or remove files go through
// DamagedAssets, so that their changes are made in a folder of links.
const fs::path kBuilt = ZAVRO_TEST_BUILT_ASSETS;

// The built assets as links, but for the files given, which are written.
class DamagedAssets : public LinkedAssets {
public:
    // The base links the whole built tree first, then each pair of relative name and bytes takes
    // the place of one link. An empty list leaves every file as built.
    explicit DamagedAssets(const std::vector<std::pair<std::string, std::string>>& files) : LinkedAssets(kBuilt) {
        for (const auto& [name, bytes] : files) replace(name, bytes);
    }
};

// Script and store both live in `dir`, so a fresh TempDir means a fresh store, while a second call
// with the same one overwrites the script and names the same store.
ProcessResult play(const std::string& assets, const std::string& script, const TempDir& dir,
                   std::vector<std::string> more = {}) {
    std::vector<std::string> argv{ZAVRO_PROGRAM, "--assets", assets, "--headless", "--script",
                                  dir.write("script.txt", script), "--store", dir.file("store.db")};
    argv.insert(argv.end(), more.begin(), more.end());
    return runProcess(argv);
}

TEST(BadAssetsRunTest, AnAssetFolderThatIsNotThereEndsTheRunNamingIt) {
    TempDir dir;
    ProcessResult byOption = play(dir.file("nowhere"), "wait 10\n", dir);
    EXPECT_EQ(byOption.exitCode, 1);
    EXPECT_NE(byOption.err.find("no asset folder " + dir.file("nowhere")), std::string::npos) << byOption.err;
    // Going through env sets the variable for the child alone, leaving the test process as it was.
    // With no --assets given, the bad folder can come only from the variable.
    ProcessResult bySetting = runProcess({"/usr/bin/env", "ZAVRO_ASSETS=" + dir.file("nowhere"), ZAVRO_PROGRAM, "--headless",
                                          "--frames", "10", "--store", dir.file("store.db")});
    EXPECT_EQ(bySetting.exitCode, 1);
    EXPECT_NE(bySetting.err.find("no asset folder " + dir.file("nowhere") + " (named by ZAVRO_ASSETS"),
              std::string::npos)
        << bySetting.err;
}

TEST(BadAssetsRunTest, DamagedFilesAreNamedAndTheMainMenuSaysSoWhileTheGamePlaysOn) {
    // Encrypted properly, so it is the XML inside that fails; "short" below is written without
    // encryption, and the JSON opens two braces and closes neither.
    const std::string garbage = encrypted("<<not xml>>");
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"xml_data/LevelProperty.xml.en", garbage},
        {"xml_data/ObjectProperty.xml.en", "short"},
        {"xml_data/ShapeSetting.xml.en", garbage},
        {"xml_data/setting.xml.en", garbage},
        {"xml_data/TutorialDialog.xml.en", garbage},
        {"xml_data/strings.xml.en", garbage},
        {"panelkit/BatteryButton/BatteryButton.json", "{\"root\": {"},
    };
    for (const auto& [file, bytes] : damaged) {
        SCOPED_TRACE(file);
        // Linked anew for each file, so only one is damaged per run and the message can be pinned
        // to it.
        DamagedAssets assets({{file, bytes}});
        TempDir dir;
        ProcessResult run = play(assets.root(), "wait 150\ndump\n", dir);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.err.find("zavro: " + file + ": "), std::string::npos) << run.err;
        // The dump prints the node tree as JSON, so the quoted class name matches only a whole
        // string in it.
        EXPECT_NE(run.out.find("\"MessageBoxLayer\""), std::string::npos) << "the main menu tells the player";
    }
}

TEST(BadAssetsRunTest, AFontSettingThatNamesNothingIsSaid) {
    TempDir dir;
    ProcessResult run = runProcess({"/usr/bin/env", "ZAVRO_FONT=" + dir.file("none.ttf"), ZAVRO_PROGRAM, "--assets",
                                    kBuilt.string(), "--headless", "--frames", "10", "--store", dir.file("store.db")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(dir.file("none.ttf") + ": named by ZAVRO_FONT cannot be read"), std::string::npos)
        << run.err;
}

TEST(BadAssetsRunTest, ALevelWhoseLayoutIsEmptyOrMissingIsNotStarted) {
    // The empty layout decrypts and parses but has no objects, hence no devil; the missing case
    // writes nothing and drops the whole level folder below.
    for (const auto& [what, files] : std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>>{
             {"empty", {{"level/1-1.en", encrypted("<level><objects/></level>")}}},
             {"missing", {}}}) {
        SCOPED_TRACE(what);
        DamagedAssets assets(files);
        if (what == "missing") assets.remove("level");
        TempDir dir;
        // With "-" the events go to standard output, which is why the last check searches run.out
        // for a strength event.
        ProcessResult run = play(assets.root(), "wait 10\n", dir, {"--level", "1-1", "--events", "-"});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("level 1-1 cannot be played: its layout level/1-1.en is missing or holds no devil"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.out.find("\"strength\""), std::string::npos) << "no strength was spent";
    }
}

}  // namespace
}  // namespace zavro::test
