// The zavro program in a real window, on a virtual display (Xvfb): what is
// drawn there is read back from the window itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "ProgramRunner.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        xvfb = findProgram("xvfb-run");
        env = findProgram("env");
        if (!xvfb || !env) GTEST_SKIP() << "xvfb-run is not installed";
    }

    // `driver`: SDL's renderer for the window, or "" for SDL's own choice.
    ProcessResult play(const std::string& script, const std::vector<std::string>& more = {},
                       const std::string& driver = "") {
        // The display's libraries (X11, the GL drivers loaded and unloaded at
        // run time, D-Bus) keep memory that a sanitized build's leak check
        // cannot place; the headless runs check the program's own code.
        std::vector<std::string> args{*env, "LSAN_OPTIONS=detect_leaks=0", *xvfb, "-a", "-s",
                                      "-screen 0 1280x1024x24", ZAVRO_PROGRAM,
                                      "view", "--gallery", "--assets", ZAVRO_TEST_BUILT_ASSETS, "--window",
                                      "--script", dir.write("script.txt", script),
                                      "--store", dir.file("store.db"), "--seed", "7",
                                      "--today", "2024-05-01T09:30"};
        args.insert(args.end(), more.begin(), more.end());
        if (!driver.empty()) args.insert(args.begin() + 2, "SDL_RENDER_DRIVER=" + driver);
        return runProcess(args);
    }

    std::optional<std::string> xvfb;
    std::optional<std::string> env;
    TempDir dir;
};

TEST_F(WindowTest, TheWindowShowsTheGalleryAndATapChangesIt) {
    // SDL's choice of renderer, and its software one, which the window
    // replaces with the engine's own drawing.
    for (const std::string driver : {"", "software"}) {
        SCOPED_TRACE("renderer: " + (driver.empty() ? std::string("SDL's choice") : driver));
        std::string before = dir.file("before.png"), after = dir.file("after.png");
        ProcessResult result = play("wait 3\nscreenshot " + before + "\ntap next\nwait 3\nscreenshot " + after + "\nquit\n",
                                    {}, driver);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Picture first(before), second(after);
        ASSERT_TRUE(first.valid());
        ASSERT_TRUE(second.valid());
        EXPECT_GT(first.width(), 100);
        EXPECT_NEAR(static_cast<double>(first.width()) / first.height(), 640.0 / 960, 0.01);
        // The glossy "next" button's orange, beside its title.
        SDL_Color next = first.atDesign(420, 80);
        EXPECT_NEAR(next.r, 252, 12);
        EXPECT_NEAR(next.g, 152, 12);
        EXPECT_NEAR(next.b, 31, 12);
        // The title's letters are white on the night blue.
        EXPECT_GT(first.brightPixels(120, 885, 400, 40), 30);
        // The tap turned the page: the caption on the card's band and the
        // page itself change.
        EXPECT_GT(first.differingPixels(second, 200, 750, 240, 40), 20);
        EXPECT_GT(first.differingPixels(second, 40, 200, 560, 560), 100);
    }
}

TEST_F(WindowTest, AScriptRecordsTheSameEventsInTheWindowAndHeadless) {
    const std::string script = "wait 3\ntap next\nwait 10\ntap next\ndrag 300 600 300 300 6\nback\nwait 5\nquit\n";
    ProcessResult window = play(script, {"--events", dir.file("window.jsonl")});
    ASSERT_EQ(window.exitCode, 0) << window.err;
    std::filesystem::remove(dir.file("store.db"));
    ProcessResult headless =
        runZavro({"view", "--gallery", "--headless", "--script", dir.file("script.txt"), "--store", dir.file("store.db"),
                  "--seed", "7", "--today", "2024-05-01T09:30", "--events", dir.file("headless.jsonl")});
    ASSERT_EQ(headless.exitCode, 0) << headless.err;
    EXPECT_FALSE(readFile(dir.file("window.jsonl")).empty());
    EXPECT_EQ(readFile(dir.file("window.jsonl")), readFile(dir.file("headless.jsonl")));
}

}  // namespace
}  // namespace zavro::test
