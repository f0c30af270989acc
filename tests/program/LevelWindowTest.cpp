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

// Binary mode keeps the bytes as they are in the file, since two event logs are compared as whole
// strings. A file that cannot be opened gives an empty string instead of an error, so a caller
// should also look for something it expects in the text.
std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One script file drives both runs, and both get level 1-1, seed 5 and the same --today, which the
// comparison of the logs rests on: change one of these in one run and it must change in the other.
// The pixel checks come before the headless run, because that run is given the same script and so
// the same screenshot paths.
TEST(LevelWindowTest, ABattleLooksTheSameAndLogsTheSameInTheWindowAsHeadless) {
    std::optional<std::string> xvfb = findProgram("xvfb-run"), env = findProgram("env");
    if (!xvfb || !env) GTEST_SKIP() << "xvfb-run is not installed";
    TempDir dir;
    const std::string playing = dir.file("playing.png"), result = dir.file("result.png");
    // Through the story of 1-1, then both devils hit: the success panel.
    std::string script = "wait 130\n";
    // Eight touches 30 frames apart take the run 240 frames past the first wait of 130. The
    // wait-for that follows, not this count, decides when the first shot is fired.
    for (int touch = 0; touch < 8; ++touch) script += "touch 320 480\nwait 30\n";
    // The waits of 40 and 117 around the first screenshot add up to 157, the wait between the two
    // shots in the sticker chest test below. Whoever moves the screenshot must keep that sum, or
    // the second shot leaves at another angle.
    script += "wait-for Button_3 600\nwait 10\ntap Button_3\nwait 40\nscreenshot " + playing +
              "\nwait 117\ntap Button_3\nwait-for Button_12 600\nwait 60\nscreenshot " + result + "\nquit\n";
    const std::string scriptFile = dir.write("script.txt", script);
    // The caller's words come first because they hold the program to start and its display; the
    // level's options follow them. The store is named after the event log, as in window.jsonl.db,
    // so this run does not share progress with the headless one, which has headless.db.
    auto run = [&](std::vector<std::string> display, const std::string& events) {
        std::vector<std::string> args = std::move(display);
        // The literals are wrapped in std::string because a braced list in a range-for needs one
        // element type, and scriptFile and events are strings already.
        for (const std::string& arg : {std::string("--level"), std::string("1-1"), std::string("--script"), scriptFile,
                                       std::string("--events"), events, std::string("--store"),
                                       events + ".db", std::string("--seed"), std::string("5"),
                                       std::string("--today"), std::string("2024-05-01T09:30")}) {
            args.push_back(arg);
        }
        return runProcess(args);
    };
    // env sets the variable for xvfb-run and for the program started under it. With -a xvfb-run
    // picks a free display number, so that tests running side by side do not ask for the same one.
    ProcessResult window = run({*env, "LSAN_OPTIONS=detect_leaks=0", *xvfb, "-a", "-s", "-screen 0 1280x1024x24",
                                ZAVRO_PROGRAM, "--assets", ZAVRO_TEST_BUILT_ASSETS, "--window"},
                               dir.file("window.jsonl"));
    ASSERT_EQ(window.exitCode, 0) << window.err;
    Picture play(playing), panel(result);
    ASSERT_TRUE(play.valid());
    ASSERT_TRUE(panel.valid());
    // Only the shape is checked, not the size: 640 by 960 gives 0.667, and 0.657 to 0.677 passes.
    // The cast keeps the division from being done in whole numbers.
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
    // Proves that the windowed run reached the success panel, and that the log is not empty,
    // before the two logs are compared.
    EXPECT_NE(logged.find("\"GameSuccessLayer\""), std::string::npos);
    EXPECT_EQ(slurp(dir.file("headless.jsonl")), logged);
}

// Level 1-1 through its story under Xvfb, then `play`, then a screenshot.
std::optional<ProcessResult> screenshotInTheWindow(TempDir& dir, const std::string& play, const std::string& picture) {
    std::optional<std::string> xvfb = findProgram("xvfb-run"), env = findProgram("env");
    // An empty result tells the caller to skip. GTEST_SKIP returns from the function it stands in
    // without a value, so it has to be used in the test itself.
    if (!xvfb || !env) return std::nullopt;
    std::string script = "wait 130\n";
    for (int touch = 0; touch < 8; ++touch) script += "touch 320 480\nwait 30\n";
    // `play` must end with a line break, since the screenshot command is joined straight onto it.
    script += "wait-for Button_3 600\n" + play + "screenshot " + picture + "\nquit\n";
    return runProcess({*env, "LSAN_OPTIONS=detect_leaks=0", *xvfb, "-a", "-s", "-screen 0 1280x1024x24", ZAVRO_PROGRAM,
                       "--assets", ZAVRO_TEST_BUILT_ASSETS, "--window", "--level", "1-1", "--script",
                       dir.write("script.txt", script), "--store", dir.file("store.db"), "--seed", "5", "--today",
                       "2024-05-01T09:30"});
}

TEST(LevelWindowTest, TheSuccessPanelShowsItsStickerChest) {
    TempDir dir;
    const std::string picture = dir.file("success.png");
    // Photographed as soon as the panel has come in, before the chest opens
    // on the new sticker.
    std::optional<ProcessResult> run = screenshotInTheWindow(
        dir, "wait 10\ntap Button_3\nwait 157\ntap Button_3\nwait-for Button_12 600\n", picture);
    if (!run) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_EQ(run->exitCode, 0) << run->err;
    Picture panel(picture);
    ASSERT_TRUE(panel.valid());
    // The wooden chest under the stars.
    SDL_Color chest = panel.atDesign(330, 520);
    EXPECT_GT(chest.r, 150) << int(chest.r);
    EXPECT_TRUE(chest.g > 70 && chest.g < 180) << int(chest.g);
    EXPECT_LT(chest.b, 110) << int(chest.b);
}

TEST(LevelWindowTest, TheFailurePanelOffersTheGreenContinue) {
    TempDir dir;
    const std::string picture = dir.file("failure.png");
    // Five shots straight up, each back out of the field before the next.
    std::string play;
    // Five shots with 179 frames after each make 895 frames of waiting before the script looks for
    // the failure panel's button.
    for (int shot = 0; shot < 5; ++shot) play += "tap Button_3\nwait 179\n";
    std::optional<ProcessResult> run = screenshotInTheWindow(dir, play + "wait-for Button_10 600\nwait 200\n", picture);
    if (!run) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_EQ(run->exitCode, 0) << run->err;
    Picture panel(picture);
    ASSERT_TRUE(panel.valid());
    // The continue button, green, under the purple banner.
    SDL_Color button = panel.atDesign(300, 495);
    // Green is measured against the other two channels, not against a fixed level: with red and
    // blue at 100 it must be above 140.
    EXPECT_GT(button.g, button.r + 40) << int(button.r) << " " << int(button.g);
    EXPECT_GT(button.g, button.b + 40) << int(button.b);
    // Purple here means strong blue, with green the weakest channel: 150, 100, 200 passes, as 200
    // is over both 160 and 140, and 150 is over 100.
    SDL_Color banner = panel.atDesign(160, 760);
    EXPECT_GT(banner.b, 160) << int(banner.b);
    EXPECT_GT(banner.b, banner.g + 40) << int(banner.g);
    EXPECT_GT(banner.r, banner.g) << int(banner.r);
}

}  // namespace
}  // namespace zavro::test
