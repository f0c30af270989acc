// The whole game from launch, headless, as a player goes through it: the
// main menu, the opening clip, the loading screen, the world map with its
// check-in, the level select, the battle and the way back; each run from
// a store the test prepares, with --today moving the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRunner.h"
#include "support/TempDir.h"
#include "support/TimeZone.h"

namespace zavro::test {
namespace {

// Drives the real program as a child process and judges it from outside. A test seeds the store
// with the command-line tool, play runs a script of taps and waits, and the results come from the
// event file, the scene trees dumped on standard output and the store itself. The store lasts for
// the whole test, so a second play acts as a restart, while the events read back are those of the
// latest run. A fixed seed and a given clock keep runs repeatable.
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
    // Eight touches with 30 frames after each; the wait-for that follows then takes up whatever
    // time is left until the button of the battle appears.
    for (int touch = 0; touch < 8; ++touch) script += "touch 320 480\nwait 30\n";
    return script + "wait-for Button_3 600\n";
}();
// Play starts with the cannon at rotation 0, turning a degree a frame: these
// waits fire at the right devil of level 1-1, then at the left one.
const std::string kBothDevils = "wait 10\ntap Button_3\nwait 157\ntap Button_3\n";

std::vector<nlohmann::json> readEvents(const std::string& file) {
    // A file that can't be opened yields an empty list, so a check for no events passes then too;
    // tests check the exit code first. A line that isn't JSON, even a blank one, throws.
    std::vector<nlohmann::json> parsed;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

const nlohmann::json* findNode(const nlohmann::json& node, const std::string& kind, int tag) {
    // The node itself is tried before its children, so the outermost match wins. The result points
    // into the tree passed in, which must therefore be a named value that outlives it. A node
    // without a tag counts as -1.
    if (node.value("class", "") == kind && node.value("tag", -1) == tag) return &node;
    if (!node.contains("children")) return nullptr;
    for (const nlohmann::json& child : node["children"]) {
        if (const nlohmann::json* found = findNode(child, kind, tag)) return found;
    }
    return nullptr;
}

// The pictures of the sprites under a node, depth first.
void collectPictures(const nlohmann::json& node, std::vector<std::string>& pictures) {
    // A parent's picture goes in before those of its children, so element 0, the one the tests
    // read, belongs to the outermost sprite. Pictures are appended; the caller's list isn't
    // cleared.
    if (node.contains("picture")) pictures.push_back(node["picture"]);
    if (!node.contains("children")) return;
    for (const nlohmann::json& child : node["children"]) collectPictures(child, pictures);
}

int countNamed(const nlohmann::json& node, const std::string& name) {
    // Counts the node itself and goes on below a match, so nested nodes of the same name are all
    // counted.
    int count = node.value("name", "") == name ? 1 : 0;
    if (node.contains("children")) {
        for (const nlohmann::json& child : node["children"]) count += countNamed(child, name);
    }
    return count;
}

const nlohmann::json* findClass(const nlohmann::json& node, const std::string& kind) {
    // Same search order and pointer lifetime as findNode, but whatever the tag.
    if (node.value("class", "") == kind) return &node;
    if (!node.contains("children")) return nullptr;
    for (const nlohmann::json& child : node["children"]) {
        if (const nlohmann::json* found = findClass(child, kind)) return found;
    }
    return nullptr;
}

// The dumps a run printed, one a line.
std::vector<nlohmann::json> dumps(const std::string& out) {
    std::vector<nlohmann::json> trees;
    std::istringstream in(out);
    // Splitting by line is what allows several dumps in one run; parsing the whole output at once
    // works only when the script dumps once.
    for (std::string line; std::getline(in, line);) trees.push_back(nlohmann::json::parse(line));
    return trees;
}

// Seconds since the epoch of a local time, as --today takes it.
long localSeconds(int year, int month, int day, int hour, int minute) {
    // std::tm counts years from 1900 and months from 0, so May 2024 is stored as 124 and 4. With
    // tm_isdst at -1, mktime works out daylight saving itself. The result depends on the time zone
    // of the test process, which has to match that of the game it starts.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_isdst = -1;
    return static_cast<long>(std::mktime(&local));
}

// The fixture keeps script, events and store in one temporary directory, under the same names for
// every run of a test.
class GameRunTest : public ::testing::Test {
protected:
    ProcessResult play(const std::string& script, const std::string& today = kToday) {
        // The script file is written anew for each call, but the store path stays the same, which
        // is how progress carries over. Read the events of one run before starting the next.
        std::vector<std::string> args{"--headless", "--script", dir.write("script.txt", script),
                                      "--events", dir.file("events.jsonl"), "--store", store(),
                                      "--seed", "11", "--today", today};
        return runZavro(args);
    }

    std::string store() const { return dir.file("store.db"); }

    void set(const std::string& key, const std::string& value) {
        ProcessResult result = runTool({"store", "set", store(), key, value});
        // A failed assertion here leaves only this helper; the calling test is marked failed but
        // goes on.
        ASSERT_EQ(result.exitCode, 0) << result.err;
    }

    std::string get(const std::string& key) {
        ProcessResult result = runTool({"store", "get", store(), key});
        // ASSERT needs a void function, so this one can only use EXPECT. The value is the first
        // line of the tool's output, or all of it if there is no newline.
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out.substr(0, result.out.find('\n'));
    }

    // A player who has seen the opening and the world map before.
    void laterLaunch() { set("First_Entry_Key", "false"); }

    std::vector<nlohmann::json> eventsNamed(const std::string& kind) const {
        std::vector<nlohmann::json> found;
        for (const nlohmann::json& event : readEvents(dir.file("events.jsonl"))) {
            // The event is const, so each line must have an "event" key: operator[] can't add a
            // missing one. File order is kept, which lets scenes() be compared as a path through
            // the game.
            if (event["event"] == kind) found.push_back(event);
        }
        return found;
    }

    std::vector<std::string> scenes() const {
        std::vector<std::string> classes;
        for (const nlohmann::json& scene : eventsNamed("scene")) classes.push_back(scene["class"]);
        return classes;
    }

    std::vector<std::string> musicStarted() const {
        std::vector<std::string> files;
        for (const nlohmann::json& music : eventsNamed("music")) {
            // Other music actions are passed over, so an empty list means no track was started.
            if (music["action"] == "play") files.push_back(music["file"]);
        }
        return files;
    }

    TempDir dir;
};

TEST_F(GameRunTest, AFirstLaunchPlaysTheOpeningAndTheFirstLevelThenShowsTheNextOneOpen) {
    // The store is left empty, so this launch goes through the opening clip and straight into a
    // battle, without a stop at the world map. Both shots depend on the frame counts in
    // kBothDevils, so a change in the timing of the start of play can make them miss.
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
    // These stop the test before the pointers are dereferenced below.
    ASSERT_NE(findNode(tree, "MenuItemSprite", 1), nullptr);
    ASSERT_NE(findNode(tree, "MenuItemSprite", 2), nullptr) << "level 2 is open";
    EXPECT_EQ(findNode(tree, "MenuItemSprite", 3), nullptr) << "level 3 is not";
    collectPictures(*findNode(tree, "MenuItemSprite", 1), first);
    collectPictures(*findNode(tree, "MenuItemSprite", 2), second);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // The first picture tells the level just won from the one that was merely opened.
    EXPECT_EQ(first[0], "GameImages/level_ui/starbg_3.png");
    EXPECT_EQ(second[0], "GameImages/level_ui/starbg_0.png");
}

// A button waited for takes the tap on the next line: the main menu's start
// button from the first frame, while it pops up, and the close button of
// the world map's check-in panel while that panel comes in.
TEST_F(GameRunTest, AButtonWaitedForTakesTheTapRightAfter) {
    laterLaunch();
    ProcessResult result = play("wait-for Button_2\ntap Button_2\nwait-for Button_22\ntap Button_22\nwait 60\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(scenes(), (std::vector<std::string>{"MainScene", "WorldScene"}));
    EXPECT_EQ(countNamed(nlohmann::json::parse(result.out), "Button_22"), 0) << "the check-in panel is closed";
}

TEST_F(GameRunTest, ALaterLaunchChecksInOnTheWorldMapAndStartsALevelFromTheLevelSelect) {
    // In the unlock list each level of world 1 is 1024 plus its number, followed by a colon, so
    // 1025:1026: opens levels 1 and 2.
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
    // The script never closes the tutorial, so the battle scene is reached but play doesn't start.
    ASSERT_EQ(ready.size(), 0u) << "the tutorial of level 1-2 holds the start";
}

TEST_F(GameRunTest, TheTopBarLeadsBackToTheMainMenuAndTheLevelSelectBackToTheWorldMap) {
    laterLaunch();
    // The function menu's last button is the main menu's; the start button
    // then opens the world map again, without a check-in on the same day.
    ProcessResult result = play(kToTheWorldMap + "tap Button_1\nwait 40\ntouch 296 62\nwait 120\ntap tag:102\n"
                                                 "wait 150\ntap tag:1\nwait 100\ntap return\nwait 100\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(scenes(), (std::vector<std::string>{"MainScene", "WorldScene", "MainScene", "WorldScene", "LevelScene",
                                                  "WorldScene"}));
    // The world map came up three times in this run, yet only the first visit checked in.
    EXPECT_EQ(eventsNamed("checkin").size(), 1u);
}

// Level 1-2 from the level select, its tutorial closed, then home through
// the pause menu and the warning that the point is lost; then 1-2 again.
const std::string kPlayOneTwoAndLeave =
    kToTheWorldMap +
    "tap tag:1\nwait 150\ntap tag:2\nwait 60\ntap Button_11\nwait 300\ntouch 540 65\n"
    "wait-for Button_16 600\nwait 30\ntap Button_16\nwait 60\ntap Button_7\nwait 60\ntap Button_5\nwait 150\n"
    "tap tag:2\nwait 60\ntap Button_11\nwait 60\ndump\n";

TEST_F(GameRunTest, StrengthSpentToNothingStopsThePlayUntilAPointComesBackHalfAnHourLater) {
    // The single point is stamped with the very minute the run starts, so no recovery time has
    // built up and spending it leaves zero.
    laterLaunch();
    set("UNLOCKED_LEVELS_TAG", "1025:1026:");
    set("USER_STRENGTH_TAG", "1");
    set("USER_STRENGTH_LAST_UPDATE_TIME_TAG", std::to_string(localSeconds(2024, 5, 1, 9, 30)));
    ProcessResult spent = play(kPlayOneTwoAndLeave);
    ASSERT_EQ(spent.exitCode, 0) << spent.err;
    // The script starts the level twice, but the battle scene appears once: the second try ends at
    // the level select.
    EXPECT_EQ(scenes(), (std::vector<std::string>{"MainScene", "WorldScene", "LevelScene", "LoadingScene",
                                                  "Box2dMainScene", "LevelScene"}));
    std::vector<nlohmann::json> strength = eventsNamed("strength");
    ASSERT_FALSE(strength.empty());
    EXPECT_EQ(strength.front()["value"], 1);
    EXPECT_EQ(strength.back()["value"], 0);
    nlohmann::json tree = nlohmann::json::parse(spent.out);
    EXPECT_NE(findClass(tree, "StrengthHintLayer"), nullptr) << "the strength panel instead of the battle";
    EXPECT_NE(findClass(tree, "LevelInfoLayer"), nullptr) << "over the level's panel";

    // The program started again half an hour later finds the point back.
    ProcessResult later = play(kStart + "wait 200\n", "2024-05-01T10:01");
    ASSERT_EQ(later.exitCode, 0) << later.err;
    strength = eventsNamed("strength");
    ASSERT_FALSE(strength.empty());
    EXPECT_EQ(strength.front()["value"], 1);
}

TEST_F(GameRunTest, AWorldOpensByItsStarsAndTheNextOneWithTheUnlockItem) {
    laterLaunch();
    std::string levels;
    for (int level = 1; level <= 20; ++level) {
        set("LevelStar_1_" + std::to_string(level), "3");
        // Ends up as 1025: to 1044:, all twenty levels, each with three stars.
        levels += std::to_string(1024 + level) + ":";
    }
    set("UNLOCKED_LEVELS_TAG", levels);
    set("USER_BAG_TAG", "10007=100&");
    // 60 stars: world 2 (55) opens by itself; world 3 (110) is bought.
    ProcessResult result = play(kToTheWorldMap + "wait 240\ndrag 500 500 100 500 20\nwait 60\ntap tag:3\nwait 60\n"
                                                 "tap Button_13\nwait 200\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<nlohmann::json> unlocks = eventsNamed("unlock");
    std::vector<int> worlds;
    for (const nlohmann::json& unlock : unlocks) {
        // Level unlocks carry a "level" field and world unlocks don't, so this keeps just the
        // worlds, in the order they opened.
        if (!unlock.contains("level")) worlds.push_back(unlock["world"]);
    }
    EXPECT_EQ(worlds, (std::vector<int>{2, 3}));
    std::vector<nlohmann::json> purchases = eventsNamed("purchase");
    // A single purchase shows that world 2 opened on its stars alone and only world 3 was paid
    // for.
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0]["outcome"], "succeeded");
    EXPECT_EQ(get("UNLOCKED_WORLDS_TAG"), "1:2:3:");
}

TEST_F(GameRunTest, AWorldBoughtJustBeforeTheGameClosesIsKept) {
    laterLaunch();
    set("USER_BAG_TAG", "10007=100&");
    // The game closes a few frames after the purchase, its padlock still
    // opening.
    ProcessResult result = play(kToTheWorldMap + "tap tag:2\nwait 60\ntap Button_13\nwait 5\nquit\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_EQ(eventsNamed("purchase").size(), 1u);
    EXPECT_EQ(get("UNLOCKED_WORLDS_TAG"), "1:2:");
    EXPECT_NE(get("USER_BAG_TAG").find("10007=40&"), std::string::npos) << "the 60 gems paid";
}

// Back from the level select to the world map, to the main menu, where it
// asks whether to leave; OK ends the run before the rest of its script.
TEST_F(GameRunTest, TheBackKeyLeadsHomeScreenByScreenAndLeavesTheGameFromTheMainMenu) {
    laterLaunch();
    ProcessResult result = play(kToTheWorldMap + "tap tag:1\nwait 150\nback\nwait 150\nback\nwait 150\n"
                                                 "back\nwait 60\ntap Button_13\nwait 600\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(scenes(), (std::vector<std::string>{"MainScene", "WorldScene", "LevelScene", "WorldScene", "MainScene"}));
    EXPECT_TRUE(result.out.empty()) << "the game ended at the OK, before the dump";
}

TEST_F(GameRunTest, CheckInsCountDaysInARowAndStartAgainAfterAGap) {
    laterLaunch();
    // The hours vary on purpose of the check: 22.5 hours lie between the first two launches and
    // 37.25 between the next two, yet both count as consecutive, so calendar days matter, not
    // spans of 24 hours. The last date skips two days and starts again at 1.
    const char* days[] = {"2024-05-01T09:30", "2024-05-02T08:00", "2024-05-03T21:15", "2024-05-04T09:30",
                          "2024-05-05T09:30", "2024-05-08T09:30"};
    std::vector<int> combos;
    // The runs share one store, so the dates have to stay in ascending order.
    for (const char* day : days) {
        ProcessResult result = play(kStart + "wait 200\n", day);
        ASSERT_EQ(result.exitCode, 0) << day << result.err;
        std::vector<nlohmann::json> checkins = eventsNamed("checkin");
        ASSERT_EQ(checkins.size(), 1u) << day;
        combos.push_back(checkins[0]["combo"]);
    }
    EXPECT_EQ(combos, (std::vector<int>{1, 2, 3, 4, 5, 1}));
}

// The texts of the labels of a kind, depth first.
void collectTexts(const nlohmann::json& node, const std::string& kind, std::vector<std::string>& texts) {
    if (node.value("class", "") == kind && node.contains("text")) texts.push_back(node["text"]);
    if (!node.contains("children")) return;
    for (const nlohmann::json& child : node["children"]) collectTexts(child, kind, texts);
}

TEST_F(GameRunTest, TheCheckinPanelCountsDownToTheLocalMidnightWhereItsDayTurns) {
    // Eight hours east of UTC, at 10:00 there; the panel has been open for
    // a few seconds when the tree is dumped.
    TimeZone zone("CST-8");
    laterLaunch();
    ProcessResult result = play(kStart + "wait 200\ndump\n", "2024-05-01T10:00");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<std::string> texts;
    collectTexts(nlohmann::json::parse(result.out), "LabelAtlas", texts);
    const auto countdown = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
        return text.size() == 8 && text[2] == ':' && text[5] == ':';
    });
    ASSERT_NE(countdown, texts.end()) << result.out;
    EXPECT_EQ(countdown->substr(0, 7), "13:59:5") << *countdown;
}

TEST_F(GameRunTest, TheSoundAndMusicSwitchesAreKeptAcrossARestart) {
    laterLaunch();
    ProcessResult first =
        play(kToTheWorldMap + "tap Button_1\nwait 40\ntap Button_3\nwait 10\ntap Button_4\nwait 10\n");
    ASSERT_EQ(first.exitCode, 0) << first.err;
    // Music did start in this run, before it was switched off; without that, the empty lists after
    // the restart would prove nothing.
    EXPECT_FALSE(musicStarted().empty());
    EXPECT_EQ(get("SOUND_ON_TAG"), "false");
    EXPECT_EQ(get("MUSIC_ON_TAG"), "false");

    ProcessResult again = play(kStart + "wait 200\n", "2024-05-02T09:30");
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_TRUE(musicStarted().empty()) << "no music plays";
    EXPECT_TRUE(eventsNamed("sound").empty()) << "no sound plays";
}

TEST_F(GameRunTest, TheAlbumHoldsTheStickerOfAThreeStarLevelAndTheHelpPagesTurnBothWays) {
    laterLaunch();
    set("LevelStar_1_1", "3");
    set("LevelStar_1_2", "2");
    ProcessResult album = play(kToTheWorldMap + "tap Button_5\nwait 90\ndump\n");
    ASSERT_EQ(album.exitCode, 0) << album.err;
    // Kept as a named value because stickers points into it.
    const nlohmann::json albumTree = nlohmann::json::parse(album.out);
    const nlohmann::json* stickers = findClass(albumTree, "PasterLayer");
    ASSERT_NE(stickers, nullptr);
    EXPECT_EQ(countNamed(*stickers, "Panel_slot"), 20);
    // Level 1 has three stars and level 2 only two, so just one of the twenty slots is filled.
    // Counting starts at the album layer, which leaves out nodes of the same name elsewhere.
    EXPECT_EQ(countNamed(*stickers, "Image_4"), 1) << "one sticker, for the one level with three stars";

    // This launch falls on the day already checked in, so no panel covers the map and the script
    // leaves out the Button_22 tap that kToTheWorldMap makes.
    ProcessResult help = play("wait 60\ntap Button_2\nwait 200\ntap Button_1\nwait 40\ntouch 236 62\nwait 60\n"
                              "drag 500 480 100 480 10\nwait 60\ndump\ntouch 48 48\nwait 60\ndump\n",
                              "2024-05-01T10:00");
    ASSERT_EQ(help.exitCode, 0) << help.err;
    std::vector<nlohmann::json> trees = dumps(help.out);
    ASSERT_EQ(trees.size(), 2u);
    std::vector<float> pages;
    for (const nlohmann::json& tree : trees) {
        const nlohmann::json* pagesLayer = findClass(tree, "HelpLayer");
        ASSERT_NE(pagesLayer, nullptr);
        const nlohmann::json* scroll = findClass(*pagesLayer, "ScrollView");
        ASSERT_NE(scroll, nullptr);
        // The scroll view's first child moves with the pages: one page of 640 to the left gives
        // -640, and the first page is at 0.
        pages.push_back(scroll->at("children")[0]["x"].get<float>());
    }
    EXPECT_EQ(pages, (std::vector<float>{-640, 0})) << "swiped to the second page, then back by its button";
}

}  // namespace
}  // namespace zavro::test
