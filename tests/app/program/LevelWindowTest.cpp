// A level played in a real window on a virtual display (Xvfb): the battle
// drawn as a player sees it, and the same event log as the same run headless.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>

#include "ProgramRunner.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelWindowTest, ABattleLooksTheSameAndLogsTheSameInTheWindowAsHeadless) {
    std::optional<std::string> xvfb = findProgram("xvfb-run"), env = findProgram("env");
    if (!xvfb || !env) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string playing = dir.file("playing.png"), result = dir.file("result.png");
    // Through the story of 1-1, then both devils hit: the success panel.
    std::string script = "wait 130\n";
    for (int touch = 0; touch < 8; ++touch) script += "touch 320 480\nwait 30\n";
    script += "wait-for Button_3 600\nwait 10\ntap Button_3\nwait 40\nscreenshot " + playing +
              "\nwait 117\ntap Button_3\nwait-for Button_12 600\nwait 60\nscreenshot " + result + "\nquit\n";
    const std::string scriptFile = dir.write("script.txt", script);
    auto run = [&](std::vector<std::string> display, const std::string& events) {
        std::vector<std::string> args = std::move(display);
        for (const std::string& arg : {std::string("--level"), std::string("1-1"), std::string("--script"), scriptFile,
                                       std::string("--events"), events, std::string("--store"),
                                       events + ".db", std::string("--seed"), std::string("5"),
                                       std::string("--today"), std::string("2024-05-01T09:30")}) {
            args.push_back(arg);
        }
        return runProcess(args);
    };
    ProcessResult window = run({*env, "LSAN_OPTIONS=detect_leaks=0", *xvfb, "-a", "-s", "-screen 0 1280x1024x24",
                                ZAVRO_PROGRAM, "--assets", ZAVRO_TEST_BUILT_ASSETS, "--window"},
                               dir.file("window.jsonl"));
    ASSERT_EQ(window.exitCode, 0) << window.err;
    Picture play(playing), panel(result);
    ASSERT_TRUE(play.valid());
    ASSERT_TRUE(panel.valid());
    EXPECT_NEAR(static_cast<double>(play.width()) / play.height(), 640.0 / 960, 0.01);
    // The orange pause button in the top bar's corner.
    SDL_Color pause = play.atDesign(575, 900);
    EXPECT_GT(pause.r, 220);
    EXPECT_TRUE(pause.g > 130 && pause.g < 210) << int(pause.g);
    EXPECT_LT(pause.b, 100);
    // The success panel covers the field; the top bar's corner stays.
    EXPECT_GT(play.differingPixels(panel, 80, 150, 480, 500), 5000);

    ProcessResult headless = runZavro({"--headless", "--level", "1-1", "--script", scriptFile, "--events",
                                       dir.file("headless.jsonl"), "--store", dir.file("headless.db"), "--seed", "5",
                                       "--today", "2024-05-01T09:30"});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    const std::string logged = slurp(dir.file("window.jsonl"));
    EXPECT_NE(logged.find("\"GameSuccessLayer\""), std::string::npos);
    EXPECT_EQ(slurp(dir.file("headless.jsonl")), logged);
}

}  // namespace
}  // namespace zavro::test
