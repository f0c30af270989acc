// zavro --level W-L: into a level through its loading screen, headless, as
// a player's run is replayed: its resources loaded, the battle scene with
// its introduction, the battle's buttons tapped by name, the run repeatable
// to the byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRunner.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

// Closes the story dialog of level 1-1 (two lines, each typed out, then
// completed and passed by a touch) and waits for play to start.
const std::string kThroughTheStory =
    "wait 130\n"
    "touch 320 480\nwait 30\ntouch 320 480\nwait 30\ntouch 320 480\nwait 30\ntouch 320 480\nwait 30\n"
    "touch 320 480\nwait 30\ntouch 320 480\nwait 30\ntouch 320 480\nwait 30\ntouch 320 480\nwait 30\n"
    "wait-for Button_3 600\n";

std::vector<nlohmann::json> readEvents(const std::string& file) {
    std::vector<nlohmann::json> parsed;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

const nlohmann::json* findTagged(const nlohmann::json& node, int tag) {
    if (node.value("tag", -1) == tag) return &node;
    if (!node.contains("children")) return nullptr;
    for (const nlohmann::json& child : node["children"]) {
        if (const nlohmann::json* found = findTagged(child, tag)) return found;
    }
    return nullptr;
}

class LevelRunTest : public ::testing::Test {
protected:
    ProcessResult play(const std::string& level, const std::string& script, std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--headless", "--level", level, "--script", dir.write("script.txt", script),
                                      "--events", dir.file("events.jsonl"), "--store", dir.file("store.db"),
                                      "--seed", "11", "--today", "2024-05-01T09:30"};
        args.insert(args.end(), more.begin(), more.end());
        return runZavro(args);
    }

    std::vector<nlohmann::json> eventsNamed(const std::string& kind) {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& event : readEvents(dir.file("events.jsonl"))) {
            if (event["event"] == kind) found.push_back(event);
        }
        return found;
    }

    TempDir dir;
};

TEST_F(LevelRunTest, TheLevelLoadsThenItsStoryThenPlayAnswersTheCannonsButtons) {
    ProcessResult result = play("1-1", kThroughTheStory + "tap Button_3_0\nwait 5\ntap Button_3\nwait 5\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> scenes;
    for (const nlohmann::json& scene : eventsNamed("scene")) scenes.push_back(scene["class"]);
    EXPECT_EQ(scenes, (std::vector<std::string>{"LoadingScene", "Box2dMainScene"}));
    std::vector<nlohmann::json> panels = eventsNamed("panel");
    ASSERT_GE(panels.size(), 2u);
    EXPECT_EQ(panels[0]["class"], "DialogLayer");
    EXPECT_EQ(panels[0]["state"], "shown");
    EXPECT_EQ(panels[1]["state"], "removed");
    ASSERT_EQ(eventsNamed("ready").size(), 1u);
    EXPECT_EQ(eventsNamed("ready")[0]["world"], 1);
    ASSERT_EQ(eventsNamed("shot").size(), 1u);
    EXPECT_EQ(eventsNamed("shot")[0]["kind"], 0);
}

TEST_F(LevelRunTest, TheApplicationGoingAwayPausesThePlay) {
    ProcessResult result = play("1-1", kThroughTheStory + "background\nwait 5\nforeground\nwait 5\ntap Button_3\nwait 5\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(eventsNamed("shot").empty()) << "the cannon waits under the pause menu";
}

TEST_F(LevelRunTest, ChosenItemsShowInTheTopBar) {
    ProcessResult result = play("1-2", "wait 140\ndump\n", {"--items", "10002,10001"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    nlohmann::json tree = nlohmann::json::parse(result.out);
    for (int item : {10001, 10002}) EXPECT_NE(findTagged(tree, item), nullptr) << item;
    EXPECT_EQ(findTagged(tree, 10003), nullptr);
}

TEST_F(LevelRunTest, TheSameRunTwiceGivesTheSameBytes) {
    const std::string script = kThroughTheStory + "tap Button_3\nwait 90\ntap Button_3_0\ntap Button_3\nwait 120\n";
    ASSERT_EQ(play("1-1", script).exitCode, 0);
    const std::string first = slurp(dir.file("events.jsonl"));
    std::filesystem::remove(dir.file("store.db"));
    ASSERT_EQ(play("1-1", script).exitCode, 0);
    EXPECT_EQ(slurp(dir.file("events.jsonl")), first);
    EXPECT_NE(first.find("\"shot\""), std::string::npos);
}

// Play starts with the cannon at rotation 0, turning a degree a frame: these
// waits fire at the right devil of level 1-1 (79 degrees), then at the left
// one (101 degrees), both past the wall between.
const std::string kBothDevils = "wait 10\ntap Button_3\nwait 157\ntap Button_3\n";

TEST_F(LevelRunTest, AWonLevelIsSettledAndGoesOnToTheNextLevelInTheSameScene) {
    ProcessResult result = play("1-1", kThroughTheStory + kBothDevils +
                                           "wait-for Button_12 600\nwait 60\ntap Button_12\n"
                                           "wait-for Button_11 300\nwait 90\ntap Button_11\nwait 30\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(eventsNamed("kill").size(), 2u);
    ASSERT_EQ(eventsNamed("settlement").size(), 1u);
    EXPECT_EQ(eventsNamed("settlement")[0]["stars"], 3);
    EXPECT_EQ(eventsNamed("settlement")[0]["points"], 3000);
    ASSERT_EQ(eventsNamed("check").size(), 1u);
    EXPECT_EQ(eventsNamed("check")[0]["success"], true);
    EXPECT_EQ(eventsNamed("check")[0]["stars"], 3);
    std::vector<std::string> calls;
    for (const nlohmann::json& call : eventsNamed("analytics")) calls.push_back(call["call"]);
    // The level info panel reports the next level's beginning.
    EXPECT_EQ(calls, (std::vector<std::string>{"completed", "begin"}));
    std::vector<std::string> panels;
    for (const nlohmann::json& panel : eventsNamed("panel")) {
        panels.push_back(panel["class"].get<std::string>() + " " + panel["state"].get<std::string>());
    }
    EXPECT_EQ(panels, (std::vector<std::string>{"DialogLayer shown", "DialogLayer removed", "GameSuccessLayer shown",
                                                "GameSuccessLayer removed", "LevelInfoLayer shown",
                                                "LevelInfoLayer removed", "TutorialLayer shown"}));
    EXPECT_EQ(eventsNamed("scene").size(), 2u) << "the next level plays in the same scene";
}

TEST_F(LevelRunTest, ALostLevelIsContinuedWithGemsBoughtInTheShop) {
    // Five shots straight up, each back out of the field before the next.
    std::string script = kThroughTheStory;
    for (int shot = 0; shot < 5; ++shot) script += "tap Button_3\nwait 179\n";
    script += "wait-for Button_11 600\nwait 200\ntap Button_11\nwait 120\n"  // too few gems
              "tap Button_13\nwait 120\n"                                     // to the shop
              "touch 150 480\nwait 120\ntap Button_23\nwait 90\n"           // 20 gems, and back
              "tap Button_11\nwait-for Button_3 300\nwait 30\ntap Button_3\nwait 10\n";
    ProcessResult result = play("1-1", script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(eventsNamed("check").size(), 1u);
    EXPECT_EQ(eventsNamed("check")[0]["success"], false);
    EXPECT_EQ(eventsNamed("check")[0]["reason"], "game_fail_out_of_bullets");
    std::vector<std::string> purchases;
    for (const nlohmann::json& purchase : eventsNamed("purchase")) {
        purchases.push_back(std::to_string(purchase["entry"].get<int>()) + " " + purchase["outcome"].get<std::string>());
    }
    EXPECT_EQ(purchases, (std::vector<std::string>{"23 failed", "17 succeeded", "23 succeeded"}));
    EXPECT_EQ(eventsNamed("shot").size(), 6u) << "a sixth shot after the continue";
    std::vector<std::string> calls;
    for (const nlohmann::json& call : eventsNamed("analytics")) calls.push_back(call["call"]);
    EXPECT_EQ(calls, std::vector<std::string>{"failed"});
}

TEST_F(LevelRunTest, TheStoryIsTypedOutThenSteppedThroughToItsExitBeforePlayStarts) {
    ProcessResult result = play("1-1", kThroughTheStory);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<nlohmann::json> panels = eventsNamed("panel"), ready = eventsNamed("ready");
    ASSERT_EQ(panels.size(), 2u);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(panels[0]["class"], "DialogLayer");
    EXPECT_EQ(panels[1]["class"], "DialogLayer");
    EXPECT_EQ(panels[1]["state"], "removed");
    // Touches complete the typing line before they step: the first touches
    // land while the first line types, so the exit comes well after them.
    EXPECT_GT(panels[1]["frame"].get<int>(), 130 + 4 * 30);
    EXPECT_GE(ready[0]["frame"].get<int>(), panels[1]["frame"].get<int>());
}

TEST_F(LevelRunTest, ATimeLimitedLevelWonIsSettledWithTheSecondsLeft) {
    // Level 2-2 counts down; its first shot hits the right devil, and the
    // first the cannon lets go of after that passes the bonus clock on its way
    // to the left one.
    std::string script = "wait-for Button_3 600\nwait 10\ntap Button_3\n";
    for (int tap = 0; tap < 10; ++tap) script += "wait 20\ntap Button_3\n";
    ProcessResult result = play("2-2", script + "wait-for Button_12 400\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(eventsNamed("kill").size(), 2u);
    std::vector<nlohmann::json> settlement = eventsNamed("settlement"), check = eventsNamed("check");
    ASSERT_EQ(settlement.size(), 1u);
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0]["success"], true);
    int lastSecond = -1;
    for (const nlohmann::json& tick : eventsNamed("countdown")) {
        if (tick["frame"] < settlement[0]["frame"]) lastSecond = tick["seconds"];
    }
    ASSERT_GT(lastSecond, 0);
    EXPECT_EQ(settlement[0]["stars"], lastSecond + 10) << "the seconds left, with the bonus clock's ten";
    EXPECT_EQ(settlement[0]["points"], 1000);
    EXPECT_GE(check[0]["score"].get<int>(), settlement[0]["stars"].get<int>() * 1000);
}

TEST_F(LevelRunTest, ATimeLimitedPlayEndsAtOnceWhenThePenaltyClockTakesTheLastSeconds) {
    // Level 2-1: its story, its bullet tutorial closed, then a minute of
    // countdown left to run out; with three seconds left the cannon, turning
    // undisturbed, points at the penalty clock.
    std::string script = "wait 130\n";
    for (int touch = 0; touch < 5; ++touch) script += "touch 320 480\nwait 30\n";
    script += "wait 60\ntouch 540 65\nwait-for Button_3 900\nwait 3465\ntap Button_3\nwait 60\n";
    ProcessResult result = play("2-1", script);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<nlohmann::json> check = eventsNamed("check"), ticks = eventsNamed("countdown");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0]["success"], false);
    EXPECT_EQ(check[0]["reason"], "game_fail_out_of_time");
    EXPECT_EQ(eventsNamed("shot").size(), 1u);
    ASSERT_FALSE(ticks.empty());
    EXPECT_LT(ticks.back()["frame"], check[0]["frame"]);
    EXPECT_GT(ticks.back()["seconds"].get<int>(), 0) << "the play ended with seconds on the clock";
    EXPECT_LE(ticks.back()["seconds"].get<int>(), 5);
    EXPECT_TRUE(eventsNamed("settlement").empty());
}

TEST_F(LevelRunTest, TheClockEndingWhileTheLastKillsStarFliesEndsThePlayOnce) {
    // Level 1-4 counts down: the first shot kills one devil, the second,
    // with the last second on the clock, the other; its star lands after 0.
    ProcessResult result = play("1-4", "wait-for Button_3 600\ntap Button_3\nwait 1103\ntap Button_3\nwait 600\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<nlohmann::json> kills = eventsNamed("kill"), ticks = eventsNamed("countdown");
    ASSERT_EQ(kills.size(), 2u);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(ticks.back()["seconds"], 0);
    EXPECT_LT(kills[1]["frame"], ticks.back()["frame"]) << "the last devil died in time";
    std::vector<nlohmann::json> check = eventsNamed("check");
    ASSERT_EQ(check.size(), 1u);
    EXPECT_EQ(check[0]["success"], true);
    EXPECT_EQ(check[0]["score"], 2000) << "with the last devil's points";
    EXPECT_EQ(eventsNamed("unlock").size(), 1u);
    std::vector<std::string> calls, panels;
    for (const nlohmann::json& call : eventsNamed("analytics")) calls.push_back(call["call"]);
    EXPECT_EQ(calls, std::vector<std::string>{"completed"});
    for (const nlohmann::json& panel : eventsNamed("panel")) panels.push_back(panel["class"]);
    EXPECT_EQ(panels, std::vector<std::string>{"GameSuccessLayer"});
}

// Five shots straight up, each back out of the field before the next: the
// level of 1-1 lost.
std::string fiveShotsUp() {
    std::string script;
    for (int shot = 0; shot < 5; ++shot) script += "tap Button_3\nwait 179\n";
    return script;
}

struct Restart {
    int strength;
    std::vector<std::string> panelsAfterTheStory;
};

TEST_F(LevelRunTest, ARestartTakesStrengthAndShowsTheStrengthPanelWithoutIt) {
    // The start of play takes a point: 3 leaves enough, 0 none.
    const Restart table[] = {
        {3, {"GameFailLayer shown", "GameFailLayer removed", "LevelInfoLayer shown"}},
        {0, {"GameFailLayer shown", "StrengthHintLayer shown"}},
    };
    for (const Restart& restart : table) {
        const std::string store = dir.file("store.db");
        std::filesystem::remove(store);
        // A last update after the run's today: no point comes back during the
        // run, and a stored 0 does not read as a new player's full strength.
        ASSERT_EQ(runTool({"store", "set", store, "USER_STRENGTH_LAST_UPDATE_TIME_TAG", "2000000000"}).exitCode, 0);
        ProcessResult set = runTool({"store", "set", store, "USER_STRENGTH_TAG", std::to_string(restart.strength)});
        ASSERT_EQ(set.exitCode, 0) << set.err;
        ProcessResult result =
            play("1-1", kThroughTheStory + fiveShotsUp() + "wait-for Button_10 600\nwait 200\ntap Button_10\nwait 60\n");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<std::string> panels;
        for (const nlohmann::json& panel : eventsNamed("panel")) {
            panels.push_back(panel["class"].get<std::string>() + " " + panel["state"].get<std::string>());
        }
        ASSERT_GE(panels.size(), 2u);
        panels.erase(panels.begin(), panels.begin() + 2);  // the story dialog
        EXPECT_EQ(panels, restart.panelsAfterTheStory) << restart.strength;
    }
}

struct BadLine {
    std::vector<std::string> args;
    int exitCode;
    std::string says;
};

TEST_F(LevelRunTest, BadLevelsAndItemsAreNamed) {
    const BadLine table[] = {
        {{"--headless", "--frames", "2", "--level", "9-9"}, 1, "no level 9-9"},
        {{"--headless", "--frames", "2", "--level", "1"}, 2, "--level needs a level W-L"},
        {{"--headless", "--frames", "2", "--level", "0-1"}, 2, "--level needs a level W-L"},
        {{"--headless", "--frames", "2", "--level", "1-x"}, 2, "--level needs a level W-L"},
        {{"--headless", "--frames", "2", "--items", "10001"}, 2, "--items needs --level"},
        {{"--headless", "--frames", "2", "--level", "1-1", "--items", "10006"}, 2, "--items needs battle items"},
        {{"--headless", "--frames", "2", "--level", "1-1", "--items", "10001,10001"}, 2, "--items needs battle items"},
        {{"--headless", "--frames", "2", "--level", "1-1", "--items", ""}, 2, "--items needs battle items"},
        {{"view", "x.png", "--level", "1-1"}, 2, "--level is not an option of view"},
    };
    for (const BadLine& line : table) {
        ProcessResult result = runZavro(line.args);
        EXPECT_EQ(result.exitCode, line.exitCode) << line.says;
        EXPECT_NE(result.err.find(line.says), std::string::npos) << result.err;
    }
}

}  // namespace
}  // namespace zavro::test
