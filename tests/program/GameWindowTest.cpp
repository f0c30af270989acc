// The game's screens in a real window on a virtual display (Xvfb), from the
// main menu through the world map, its top bar and function menu, the
// check-in, the help pages and the album to the level select, each read
// back by its pixels.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

bool green(SDL_Color c) { return c.g > c.r + 80 && c.g > c.b + 80; }
bool blue(SDL_Color c) { return c.b > c.r + 60 && c.b > c.g + 50; }
bool purple(SDL_Color c) { return c.r > 120 && c.b > 200 && c.g < 150; }
bool gold(SDL_Color c) { return c.r > 180 && c.g > 110 && c.b < 80; }
bool dark(SDL_Color c) { return c.r < 70 && c.g < 70 && c.b < 120; }
bool silver(SDL_Color c) { return c.r > 140 && c.g > 150 && c.b > 180 && c.b - c.r < 60; }

struct Spot {
    float x, y;
    std::function<bool(SDL_Color)> looks;
    const char* what;
};

struct Screen {
    const char* name;
    std::vector<Spot> spots;
};

TEST(GameWindowTest, EveryScreenFromTheMainMenuToTheLevelSelectShowsItsParts) {
    std::optional<std::string> xvfb = findProgram("xvfb-run"), env = findProgram("env");
    if (!xvfb || !env) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string store = dir.file("store.db");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"First_Entry_Key", "false"},
             {"LevelStar_1_1", "3"},
             {"LevelStar_1_2", "2"},
             {"UNLOCKED_LEVELS_TAG", "1025:1026:1027:"}}) {
        ASSERT_EQ(runTool({"store", "set", store, key, value}).exitCode, 0) << key;
    }
    const std::vector<Screen> screens = {
        {"main", {{455, 380, green, "the start button"}}},
        {"checkin", {{540, 270, gold, "the fifth day's strip"}, {100, 600, blue, "the day cards' tray"}}},
        {"world", {{30, 500, blue, "world 1's frame"}, {490, 490, gold, "world 2's padlock"}}},
        {"menu", {{96, 62, blue, "the sound switch"}, {176, 62, purple, "the music switch"}}},
        {"help", {{200, 820, [](SDL_Color c) { return c.r > 200 && c.g > 200; }, "the page's title"},
                  {100, 600, blue, "the page's board"}}},
        {"album", {{148, 765, [](SDL_Color c) { return c.g > c.r + 20 && c.g > c.b + 30; }, "level 1-1's sticker"},
                   {262, 754, dark, "an empty slot"},
                   {125, 908, [](SDL_Color c) { return c.b > 180 && c.r < 160; }, "the title's ribbon"}}},
        {"levels", {{55, 720, gold, "level 1's gold tile"}, {205, 720, silver, "level 2's silver tile"},
                    {505, 720, dark, "a locked level"}}},
    };
    auto shot = [&](const char* name) { return "screenshot " + dir.file(std::string(name) + ".png") + "\n"; };
    // The help button is the function menu's third; the pages and the album
    // close by their buttons at the top right and the bottom left.
    const std::string script = "wait 60\n" + shot("main") + "tap Button_2\nwait 200\n" + shot("checkin") +
                               "tap Button_22\nwait 60\n" + shot("world") + "tap Button_1\nwait 40\n" +
                               shot("menu") + "touch 236 62\nwait 60\n" + shot("help") +
                               "touch 604 922\nwait 30\ntap Button_5\nwait 90\n" + shot("album") +
                               "touch 64 56\nwait 30\ntap tag:1\nwait 150\n" + shot("levels") + "quit\n";
    // As in the other window tests: the display's libraries keep memory the
    // sanitized build's leak check cannot place.
    ProcessResult result = runProcess({*env, "LSAN_OPTIONS=detect_leaks=0", *xvfb, "-a", "-s", "-screen 0 1280x1024x24",
                                       ZAVRO_PROGRAM, "--assets", ZAVRO_TEST_BUILT_ASSETS, "--window", "--script",
                                       dir.write("script.txt", script), "--store", store, "--seed", "7", "--today",
                                       "2024-05-01T09:30"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    for (const Screen& screen : screens) {
        Picture picture(dir.file(std::string(screen.name) + ".png"));
        ASSERT_TRUE(picture.valid()) << screen.name;
        for (const Spot& spot : screen.spots) {
            SDL_Color c = picture.atDesign(spot.x, spot.y);
            EXPECT_TRUE(spot.looks(c)) << screen.name << ": " << spot.what << " at (" << spot.x << ", " << spot.y
                                       << ") is " << int(c.r) << " " << int(c.g) << " " << int(c.b);
        }
    }
}

}  // namespace
}  // namespace zavro::test
