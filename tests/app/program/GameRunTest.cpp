// The whole game from launch, headless, as a player goes through it: the
// main menu, the opening clip, the loading screen, the world map with its
// check-in, the level select, the battle and the way back; each run from
// a store the test prepares, with --today moving the clock.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRunner.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

const std::string kToday = "2024-05-01T09:30";

// The start button, once its entrance has played.
const std::string kStart = "wait 60\ntap Button_2\n";
// From the start button of a later launch to the world map, its check-in
// panel closed.
const std::string kToTheWorldMap = kStart + "wait 200\ntap Button_22\nwait 60\n";

// Passes the story dialog of level 1-1 (each touch completes a line or
// steps on) and waits for play to start.
const std::string kThroughTheStory = [] {
    std::string script;
    for (int touch = 0; touch < 8; ++touch) script += "touch 320 480\nwait 30\n";
    return script + "wait-for Button_3 600\n";
}();
// Play starts with the cannon at rotation 0, turning a degree a frame: these
// waits fire at the right devil of level 1-1, then at the left one.
const std::string kBothDevils = "wait 10\ntap Button_3\nwait 157\ntap Button_3\n";

std::vector<nlohmann::json> readEvents(const std::string& file) {
    std::vector<nlohmann::json> parsed;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

const nlohmann::json* findNode(const nlohmann::json& node, const std::string& kind, int tag) {
    if (node.value("class", "") == kind && node.value("tag", -1) == tag) return &node;
    if (!node.contains("children")) return nullptr;
    for (const nlohmann::json& child : node["children"]) {
        if (const nlohmann::json* found = findNode(child, kind, tag)) return found;
    }
    return nullptr;
}

// The pictures of the sprites under a node, depth first.
void collectPictures(const nlohmann::json& node, std::vector<std::string>& pictures) {
    if (node.contains("picture")) pictures.push_back(node["picture"]);
    if (!node.contains("children")) return;
    for (const nlohmann::json& child : node["children"]) collectPictures(child, pictures);
}

// The local time of a --today text, in seconds since the epoch.
long localSeconds(int year, int month, int day, int hour, int minute) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return static_cast<long>(std::mktime(&local));
}

class GameRunTest : public ::testing::Test {
protected:
    ProcessResult play(const std::string& script, const std::string& today = kToday) {
        std::vector<std::string> args{"--headless", "--script", dir.write("script.txt", script),
                                      "--events", dir.file("events.jsonl"), "--store", store(),
                                      "--seed", "11", "--today", today};
        return runZavro(args);
    }

    std::string store() const { return dir.file("store.db"); }

    void set(const std::string& key, const std::string& value) {
        ProcessResult result = runTool({"store", "set", store(), key, value});
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }

    std::string get(const std::string& key) {
        ProcessResult result = runTool({"store", "get", store(), key});
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out.substr(0, result.out.find('\n'));
    }

    // A player who has seen the opening and the world map before.
    void laterLaunch() { set("First_Entry_Key", "false"); }

    std::vector<nlohmann::json> eventsNamed(const std::string& kind) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& event : readEvents(dir.file("events.jsonl"))) {
            if (event["event"] == kind) found.push_back(event);
        }
        return found;
    }

    std::vector<std::string> scenes() const {
        std::vector<std::string> classes;
        for (const nlohmann::json& scene : eventsNamed("scene")) classes.push_back(scene["class"]);
        return classes;
    }

    std::vector<std::string> panels() const {
        std::vector<std::string> shown;
        for (const nlohmann::json& panel : eventsNamed("panel")) {
            shown.push_back(panel["class"].get<std::string>() + " " + panel["state"].get<std::string>());
        }
        return shown;
    }

    TempDir dir;
};

TEST_F(GameRunTest, AFirstLaunchPlaysTheOpeningAndTheFirstLevelThenShowsTheNextOneOpen) {
    ProcessResult result =
        play(kStart + "wait 740\n" + kThroughTheStory + kBothDevils +
             "wait-for Button_12 600\nwait 60\ntap Button_11\nwait 150\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(scenes(), (std::vector<std::string>{"MainScene", "OpeningAnimationScene", "LoadingScene",
                                                  "Box2dMainScene", "LevelScene"}));
    std::vector<nlohmann::json> unlocks = eventsNamed("unlock");
    ASSERT_EQ(unlocks.size(), 1u);
    EXPECT_EQ(unlocks[0]["world"], 1);
    EXPECT_EQ(unlocks[0]["level"], 2);
    EXPECT_EQ(get("First_Entry_Key"), "false") << "the opening plays once";

    nlohmann::json tree = nlohmann::json::parse(result.out);
    std::vector<std::string> first, second;
    ASSERT_NE(findNode(tree, "MenuItemSprite", 1), nullptr);
    ASSERT_NE(findNode(tree, "MenuItemSprite", 2), nullptr) << "level 2 is open";
    EXPECT_EQ(findNode(tree, "MenuItemSprite", 3), nullptr) << "level 3 is not";
    collectPictures(*findNode(tree, "MenuItemSprite", 1), first);
    collectPictures(*findNode(tree, "MenuItemSprite", 2), second);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(first[0], "GameImages/level_ui/starbg_3.png");
    EXPECT_EQ(second[0], "GameImages/level_ui/starbg_0.png");
}

TEST_F(GameRunTest, ALaterLaunchChecksInOnTheWorldMapAndStartsALevelFromTheLevelSelect) {
    laterLaunch();
    set("UNLOCKED_LEVELS_TAG", "1025:1026:");
    ProcessResult result = play(kToTheWorldMap + "tap tag:1\nwait 150\ntap tag:2\nwait 60\ntap Button_11\nwait 200\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(scenes(), (std::vector<std::string>{"MainScene", "WorldScene", "LevelScene", "LoadingScene",
                                                  "Box2dMainScene"}));
    std::vector<nlohmann::json> checkins = eventsNamed("checkin");
    ASSERT_EQ(checkins.size(), 1u);
    EXPECT_EQ(checkins[0]["combo"], 1);
    EXPECT_FALSE(checkins[0]["items"].empty());
    std::vector<nlohmann::json> ready = eventsNamed("ready");
    ASSERT_EQ(ready.size(), 0u) << "the tutorial of level 1-2 holds the start";
}

}  // namespace
}  // namespace zavro::test
