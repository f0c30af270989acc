// The zavro program run headless, as tests, designers and bug reports run it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ProgramRunner.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

// The orange of the gallery's glossy "next" button, beside its title.
constexpr float kNextX = 420, kNextY = 80;

// Each colour channel may be up to 11 off, which leaves room for small differences in drawing;
// alpha is not compared. For an expected green of 152, values from 141 to 163 pass.
bool near(SDL_Color c, int r, int g, int b) { return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12; }

// The first node of a dumped tree with that name, depth first, or null.
const nlohmann::json* findNode(const nlohmann::json& node, const std::string& name) {
    // A node without a name reads as "", and a parent is tested before its children, so the
    // outermost of two nested nodes with one name wins.
    if (node.value("name", "") == name) return &node;
    if (!node.contains("children")) return nullptr;
    for (const nlohmann::json& child : node["children"]) {
        // The pointer leads into the caller's tree and is good only as long as that tree lives
        // unchanged.
        if (const nlohmann::json* found = findNode(child, name)) return found;
    }
    return nullptr;
}

// A missing node gives, for "answer", the text "(no answer)", so a failed comparison tells it
// apart from a node that is there but has no text, which gives "".
std::string textOf(const nlohmann::json& tree, const std::string& name) {
    const nlohmann::json* node = findNode(tree, name);
    return node ? node->value("text", "") : "(no " + name + ")";
}

// Reads one JSON object per line. An empty log gives an empty vector; a line that is not JSON
// throws, which gtest reports as a failure of the test.
std::vector<nlohmann::json> events(const std::string& log) {
    std::vector<nlohmann::json> parsed;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) parsed.push_back(nlohmann::json::parse(line));
    return parsed;
}

// gtest builds a new fixture for each test, so tests do not share a folder, but the runs within
// one test share script.txt and store.db.
class ProgramTest : public ::testing::Test {
protected:
    // Plays a script in the headless gallery. The store, seed and date are fixed so that neither
    // the player's own files nor the clock can change the outcome.
    ProcessResult play(const std::string& script, std::vector<std::string> more = {}) {
        std::string file = dir.write("script.txt", script);
        std::vector<std::string> args{"view", "--gallery", "--headless", "--script", file,
                                      "--store", dir.file("store.db"), "--seed", "7", "--today", "2024-05-01T09:30"};
        args.insert(args.end(), more.begin(), more.end());
        return runZavro(args);
    }

    TempDir dir;
};

TEST_F(ProgramTest, AScriptedRunWritesItsEventsAndScreenshots) {
    std::string shot = dir.file("after.png");
    // With "--events -" the log comes out on the standard output, where result.out picks it up.
    // The button is there at once, so the tap clicks in frame 0, and the screenshot after "wait 2"
    // falls in frame 3.
    ProcessResult result = play("wait-for next\ntap next\nwait 2\nscreenshot " + shot + "\n", {"--events", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<nlohmann::json> log = events(result.out);
    ASSERT_FALSE(log.empty());
    bool scene = false, click = false, screenshot = false;
    for (const nlohmann::json& event : log) {
        // The kind of event is tested first because the other fields differ by kind, and reading
        // an absent key of a const object is not allowed. The flags gather over the whole log, so
        // the order of events does not matter.
        scene |= event["event"] == "scene" && event["class"] == "GalleryScene";
        click |= event["event"] == "sound" && event["file"] == "sound/click.wav" && event["frame"] == 0;
        screenshot |= event["event"] == "screenshot" && event["file"] == shot && event["frame"] == 3;
    }
    EXPECT_TRUE(scene);
    EXPECT_TRUE(click);
    EXPECT_TRUE(screenshot);
    Picture picture(shot);
    ASSERT_TRUE(picture.valid());
    EXPECT_EQ(picture.width(), 640);
    EXPECT_EQ(picture.height(), 960);
    SDL_Color next = picture.atDesign(kNextX, kNextY);
    EXPECT_TRUE(near(next, 252, 152, 31)) << int(next.r) << " " << int(next.g) << " " << int(next.b);
}

TEST_F(ProgramTest, TheSameRunTwiceGivesTheSameBytes) {
    const std::string script = "wait 3\ntap next\ndrag 300 600 300 300 8\ntap next\ntap previous\ntap next\n"
                               "tap next\nwait 30\n"
                               "tap nextAnimation\nbackground\nwait 5\nforeground\nback\ndump\nwait 20\n";
    ProcessResult once = play(script, {"--events", dir.file("one.jsonl")});
    // The second run must start without a store as the first did, or whatever the first one saved
    // would become its input.
    std::filesystem::remove(dir.file("store.db"));
    ProcessResult again = play(script, {"--events", dir.file("two.jsonl")});
    ASSERT_EQ(once.exitCode, 0) << once.err;
    ASSERT_EQ(again.exitCode, 0) << again.err;
    // Two empty logs would be equal as well, so the comparison below means something only if there
    // is content.
    EXPECT_FALSE(readFile(dir.file("one.jsonl")).empty());
    EXPECT_EQ(readFile(dir.file("one.jsonl")), readFile(dir.file("two.jsonl")));
    EXPECT_EQ(once.out, again.out);
}

// The last page's box answers its two buttons, holds the page while it is
// open (a tap on "next" reaches nothing below it) and closes on Back.
TEST_F(ProgramTest, TheGallerysMessageBoxAnswersAndHoldsThePage) {
    // One tap on "previous" from the page the gallery opens with leads to the last page.
    const std::string toLastPage = "wait-for next\ntap previous\n";
    const struct {
        const char* answer;
        const char* shown;
    } cases[] = {
        {"tap next\ntap Button_13\n", "You pressed OK · 你点了确定"},
        {"tap Button_5\n", "You cancelled · 你点了取消"},
        {"back\n", "You cancelled · 你点了取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // The first wait gives the box time to open before it is answered, the second lets the
        // answer take effect before the dump. The events go to a file so that the standard output
        // holds the tree alone and parses as one document.
        ProcessResult result = play(toLastPage + "tap openMessageBox\nwait 30\n" + c.answer + "wait 2\ndump\n",
                                    {"--events", dir.file("events.jsonl")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        nlohmann::json tree = nlohmann::json::parse(result.out);
        EXPECT_EQ(textOf(tree, "answer"), c.shown);
        // The caption shows that the page is still the last one, even after the tap on "next"
        // under the open box.
        EXPECT_EQ(textOf(tree, "caption"), "Message box · 消息框");
        EXPECT_EQ(findNode(tree, "messageBox"), nullptr);
        int clicks = 0;
        for (const nlohmann::json& event : events(readFile(dir.file("events.jsonl"))))
            clicks += event["event"] == "sound" && event["file"] == "sound/click.wav";
        // One click each for "previous", "openMessageBox" and the answer, Back included. The
        // blocked tap on "next" must stay silent, or the first case would count 4. Each run must
        // also begin the log anew, since the cases share its file.
        EXPECT_EQ(clicks, 3);
    }
}

// The box's buttons answer only once it has opened: waited for, the first
// tap counts.
TEST_F(ProgramTest, AMessageBoxButtonWaitedForAnswersTheTapRightAfter) {
    // No fixed wait stands between opening the box and the tap: wait-for alone must hold the
    // script until the button can answer.
    ProcessResult result = play("wait-for next\ntap previous\ntap openMessageBox\nwait-for Button_5\ntap Button_5\n"
                                "wait 2\ndump\n");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    nlohmann::json tree = nlohmann::json::parse(result.out);
    EXPECT_EQ(textOf(tree, "answer"), "You cancelled · 你点了取消");
    EXPECT_EQ(findNode(tree, "messageBox"), nullptr);
}

TEST_F(ProgramTest, AFailingCommandEndsTheRunNamingItsLine) {
    ProcessResult result = play("wait 1\n# next the failure\nwait-for nobody 10\nquit\n");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("script.txt:3: wait-for: "), std::string::npos) << result.err;
    ProcessResult faulty = play("wait 1\njump\n");
    // A faulty script ends with 1, not with the 2 of a bad command line.
    EXPECT_EQ(faulty.exitCode, 1);
    EXPECT_NE(faulty.err.find("script.txt:2: unknown command \"jump\""), std::string::npos) << faulty.err;
}

TEST_F(ProgramTest, FramesAndTheLastScreenshotEndAHeadlessRun) {
    std::string shot = dir.file("last.png");
    ProcessResult result = runZavro({"--headless", "--frames", "3", "--screenshot", shot, "--store", dir.file("s.db")});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_TRUE(Picture(shot).valid());
    // The folder no/such does not exist, so the picture cannot be saved, and that must fail the
    // run.
    ProcessResult unwritable = runZavro({"--headless", "--frames", "1", "--screenshot", dir.file("no/such/x.png")});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

TEST_F(ProgramTest, BadLinesAreUsageErrors) {
    const std::vector<std::vector<std::string>> lines = {
        {"--frames"}, {"--frames", "x"}, {"--window", "--headless"}, {"jump"}, {"--headless"},
        {"view"}, {"view", "a.png", "--headless"}, {"view", "a.png", "--window", "--screenshot", "o.png"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line[0]);
        ProcessResult result = runZavro(line);
        // Exit code 2 marks a command line that is refused; failures of a run that was started
        // give 1.
        EXPECT_EQ(result.exitCode, 2);
        // rfind from position 0 can match only at the very start, so this asks for a prefix.
        EXPECT_EQ(result.err.rfind("zavro: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find("Usage: zavro"), std::string::npos);
        EXPECT_EQ(result.out, "");
    }
    // Called without runZavro, which adds the build's assets: --help must stand alone.
    ProcessResult help = runProcess({ZAVRO_PROGRAM, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: zavro", 0), 0u);
}

TEST_F(ProgramTest, FailuresOfTheRunAreNamed) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--headless", "--script", "/no/such/script.txt"}, "cannot read script"},
        {{"--headless", "--frames", "1", "--events", "/no/such/dir/e.jsonl"}, "cannot write events"},
        {{"view", "no/such/file.png", "--screenshot", "o.png"}, "no such file"},
        {{"view", "xml_data/strings.xml.en", "--screenshot", "o.png"}, "cannot view"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ProcessResult result = runZavro(c.args);
        // These command lines are well formed, so the fault shows only in the run and the code is
        // 1.
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Run directly so that the missing folder is the only --assets given.
    ProcessResult noAssets = runProcess({ZAVRO_PROGRAM, "--headless", "--frames", "1", "--assets", "/no/such/dir"});
    EXPECT_EQ(noAssets.exitCode, 1);
}

// Without a window and without --frames a view plays a moment, saves its
// picture and ends; a file is found where it is given before the asset
// folder is tried.
TEST_F(ProgramTest, AViewIntoAScreenshotEndsAndFindsFilesWhereTheyAreGiven) {
    // A view that failed to end would hang the test. timeout stops it after 60 seconds and exits
    // with 124, which the check of the exit code catches.
    std::optional<std::string> timeout = findProgram("timeout");
    ASSERT_TRUE(timeout) << "coreutils' timeout is missing";
    // The copy gets a name of its own, so finding it shows that the working folder was searched
    // and not the assets.
    std::filesystem::copy_file(std::string(ZAVRO_TEST_BUILT_ASSETS) + "/GameImages/public/star.png",
                               dir.file("mine.png"));
    const struct {
        const char* file;
        bool fromTheTestFolder;
    } cases[] = {
        {"GameImages/public/star.png", false},
        {"mine.png", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::string shot = dir.file("view.png");
        // Both cases save to one file; without this the second could pass on the picture of the
        // first.
        std::filesystem::remove(shot);
        ProcessResult result =
            runProcess({*timeout, "60", ZAVRO_PROGRAM, "--assets", ZAVRO_TEST_BUILT_ASSETS, "view", c.file,
                        "--screenshot", shot},
                       c.fromTheTestFolder ? dir.path().string() : "");
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Picture picture(shot);
        ASSERT_TRUE(picture.valid());
        // The star's gold at the centre of the dark canvas.
        SDL_Color centre = picture.atDesign(320, 480);
        // 24, 28, 48 is the backdrop's colour, and 320, 480 the middle of the 640 x 960 canvas, so
        // any other colour there means the file was drawn.
        EXPECT_FALSE(centre.r == 24 && centre.g == 28 && centre.b == 48);
    }
}

TEST_F(ProgramTest, ViewDrawsEachKindOfAsset) {
    for (const char* file : {"gallery/GalleryPanel.json", "armature/devil_effect/bear/bear.ExportJson",
                             "gallery/Sparkles.plist", "GameImages/public/star.png", "GameSound/music/stage-3.mp3"}) {
        SCOPED_TRACE(file);
        std::string shot = dir.file("view.png");
        ProcessResult result = runZavro({"view", file, "--screenshot", shot, "--frames", "30"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        Picture picture(shot);
        ASSERT_TRUE(picture.valid());
        // Something besides the backdrop and the title is drawn.
        int drawn = 0;
        // Samples every fourth point from 100 to 856 down and 20 to 616 across, 190 rows of 150
        // points, which leaves out the title at the top.
        for (float y = 100; y < 860; y += 4) {
            for (float x = 20; x < 620; x += 4) {
                SDL_Color c = picture.atDesign(x, y);
                drawn += !(c.r == 24 && c.g == 28 && c.b == 48);
            }
        }
        // At least 21 of the 28500 points must differ from the backdrop, few enough for sparse
        // drawings such as particles.
        EXPECT_GT(drawn, 20);
    }
}

}  // namespace
}  // namespace zavro::test
