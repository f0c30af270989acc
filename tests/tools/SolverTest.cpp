// zavro-solve is tested as designers use it: as a program on the built
// levels, its plays then replayed by the game program itself, which must
// end them with the very score and stars the solver reported.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"
#include "ToolProcess.h"

namespace zavro::test {
namespace {

using json = nlohmann::json;

const std::string kAssets = ZAVRO_TEST_BUILT_ASSETS;

ProcessResult runSolver(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZAVRO_SOLVE_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The check events of a replay: what the game decided of the play.
std::vector<json> checksOf(const std::string& events) {
    std::vector<json> checks;
    std::istringstream lines(events);
    for (std::string line; std::getline(lines, line);) {
        json event = json::parse(line, nullptr, false);
        if (event.is_object() && event.value("event", "") == "check") checks.push_back(event);
    }
    return checks;
}

TEST(SolverTest, EveryPlayItWritesIsReplayedByTheGameToTheSameScoreAndStars) {
    // The first level, its story stepped through, and a search small enough
    // to end long before its budget even in a sanitized build; the proofs of
    // the shipped levels replay every other kind of level.
    TempDir dir;
    ProcessResult solved = runSolver({"1-1", "--assets", kAssets, "--budget", "300", "--jobs", "4", "--json",
                                      dir.file("levels.json"), "--scripts", dir.path(), "--trails", dir.file("trails")});
    ASSERT_EQ(solved.exitCode, 0) << solved.err << solved.out;
    json levels = json::parse(slurp(dir.file("levels.json")));
    ASSERT_EQ(levels.size(), 1u);
    for (const json& level : levels) {
        const std::string name = level["level"];
        SCOPED_TRACE(name);
        EXPECT_TRUE(level["winnable"].get<bool>());
        EXPECT_GT(level["plays"].get<int>(), 0);
        ProcessResult replay = runProcess({ZAVRO_PROGRAM, "--headless", "--assets", kAssets, "--level", name,
                                           "--script", dir.file(name + ".txt"), "--seed", "1", "--today",
                                           "2026-01-01T10:00", "--store", dir.file(name + ".db"), "--events", "-"});
        ASSERT_EQ(replay.exitCode, 0) << replay.err;
        std::vector<json> checks = checksOf(replay.out);
        ASSERT_EQ(checks.size(), 1u);
        EXPECT_TRUE(checks[0]["success"].get<bool>());
        EXPECT_EQ(checks[0]["score"], level["score"]);
        EXPECT_EQ(checks[0]["stars"], level["stars"]);
        // The trails are the same play: its score at the last frame, a path per bullet.
        json trails = json::parse(slurp(dir.file("trails/" + name + ".json")), nullptr, false);
        ASSERT_TRUE(trails.is_object()) << "no trails of " << name;
        EXPECT_EQ(trails["scores"].back(), level["score"]);
        EXPECT_EQ(trails["bullets"].size(), level["shots"].get<std::size_t>());
    }
    EXPECT_NE(solved.out.find("1 of 1 levels won"), std::string::npos) << solved.out;
}

TEST(SolverTest, AFewBulletsWellAimedBeatManyShots) {
    // Level 1-1: two devils, five bullets; each bullet left at the end adds
    // to the score, so the best play fires once at each devil.
    TempDir dir;
    ProcessResult solved = runSolver({"1-1", "--assets", kAssets, "--budget", "300", "--json", dir.file("levels.json")});
    ASSERT_EQ(solved.exitCode, 0) << solved.err;
    json level = json::parse(slurp(dir.file("levels.json")))[0];
    EXPECT_EQ(level["shots"], 2);
    EXPECT_EQ(level["stars"], 3);
}

TEST(SolverTest, ThresholdsAreWrittenFromTheProofIntoTheCatalogueSourceAndNothingElseChanges) {
    TempDir dir;
    const std::string source = slurp(ZAVRO_TEST_SOURCE_ASSETS "/xml_data/LevelProperty.xml");
    const std::string catalogue = dir.write("LevelProperty.xml", source);
    ProcessResult solved = runSolver({"1-1", "--assets", kAssets, "--budget", "300", "--json",
                                      dir.file("levels.json"), "--write-thresholds", catalogue});
    ASSERT_EQ(solved.exitCode, 0) << solved.err;
    json level = json::parse(slurp(dir.file("levels.json")))[0];
    // Two devils of 1000 points: any play that kills both scores 2000.
    EXPECT_EQ(level["devilPoints"], 2000);
    const int best = level["score"];
    const int gold = best * 85 / 100 / 500 * 500;
    const std::string expected =
        "bronze_score=\"2000\" silver_score=\"" + std::to_string((2000 + gold) / 2 / 500 * 500) +
        "\" gold_score=\"" + std::to_string(gold) + "\"";
    const std::string written = slurp(catalogue);
    EXPECT_NE(written.find(expected), std::string::npos) << written.substr(0, 800);
    // The rest of the file stands as it was: the same text from the first
    // level's record on.
    const std::string after = "disenable_energy=\"1\"/>";
    EXPECT_EQ(written.substr(written.find(after)), source.substr(source.find(after)));
    EXPECT_EQ(written.substr(0, written.find("bronze_score")), source.substr(0, source.find("bronze_score")));
}

TEST(SolverTest, ABadCommandLineIsAUsageError) {
    const std::vector<std::vector<std::string>> lines = {
        {},                        // no level
        {"1"},                     // not W-L
        {"0-1"},                   // worlds count from 1
        {"--all", "1-1"},          // both
        {"1-1", "--jobs", "0"},    // no jobs
        {"1-1", "--budget", "x"},  // not a number
        {"1-1", "--beam"},         // no value
        {"1-1", "--frobnicate", "2"},
        {"1-1", "--json", "a", "--json", "b"},
        {"1-1", "--until-three-stars", "--until-three-stars"},
        {"1-1", "--trails"},                                   // no folder
        {"--layout", "draft.xml"},                             // as which level?
        {"--record", "1-1"},                                   // a record without a draft
        {"--layout", "draft.xml", "--record", "1-1", "1-2"},   // a draft and names
        {"--layout", "draft.xml", "--record", "1-1", "--level-xml", "l.xml"},
    };
    for (const std::vector<std::string>& line : lines) {
        ProcessResult result = runSolver(line);
        EXPECT_EQ(result.exitCode, 2) << testing::PrintToString(line);
        EXPECT_EQ(result.err.rfind("zavro-solve: ", 0), 0u) << result.err;
        EXPECT_TRUE(result.out.empty());
    }
}

TEST(SolverTest, ADraftIsProvenAsACatalogueLevelOrWithARecordOfItsOwn) {
    TempDir dir;
    const std::string layout = dir.write("draft.xml", R"(<level><objects>
        <collide px="320" py="700" collideName="imp" isYing="0"/>
        <collide px="160" py="600" collideName="imp" isYing="0"/>
    </objects></level>)");
    const std::string record = dir.write(
        "record.xml", R"(<level world_id="3" level_id="7" level_type="1" default_bullet="0" bullets="3"/>)");
    for (const std::vector<std::string>& as : {std::vector<std::string>{"--record", "1-5"},
                                               std::vector<std::string>{"--level-xml", record}}) {
        SCOPED_TRACE(as[0]);
        std::vector<std::string> args{"--layout", layout, "--assets", kAssets, "--budget", "300", "--json",
                                      dir.file("levels.json")};
        args.insert(args.end(), as.begin(), as.end());
        ProcessResult solved = runSolver(args);
        ASSERT_EQ(solved.exitCode, 0) << solved.err;
        json level = json::parse(slurp(dir.file("levels.json")))[0];
        EXPECT_EQ(level["level"], as[0] == "--record" ? "1-5" : "3-7");
        EXPECT_EQ(level["devilPoints"], 2000) << "the draft's two imps were played";
        EXPECT_TRUE(level["winnable"].get<bool>());
    }
    ProcessResult broken = runSolver({"--layout", dir.write("broken.xml", "<level><objects>"), "--record", "1-5",
                                      "--assets", kAssets});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_NE(broken.err.find("cannot read the layout"), std::string::npos) << broken.err;
}

TEST(SolverTest, ALevelTheCatalogueLacksIsNotWon) {
    TempDir dir;
    ProcessResult solved = runSolver({"9-9", "--assets", kAssets, "--json", dir.file("levels.json")});
    EXPECT_EQ(solved.exitCode, 1);
    json level = json::parse(slurp(dir.file("levels.json")))[0];
    EXPECT_FALSE(level["winnable"].get<bool>());
    EXPECT_FALSE(level.value("error", "").empty());
}

}  // namespace
}  // namespace zavro::test
