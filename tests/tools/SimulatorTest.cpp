// zavro-sim is tested as designers and bug reports use it: as a program,
// on layouts and input scripts, reading its JSON lines back.
#include <cstdint>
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

// Runs the simulator as a separate process on layouts and input scripts and judges it by exit
// code, standard output and standard error. A test writes its files into the fixture's temporary
// folder, calls runSim, and turns the output into one JSON event per line with eventsOf. Events
// are then checked by position, where the order matters, or picked by name with named. Tests that
// read events assert a zero exit code first, so that a refused run shows its error text rather
// than a missing event.
const std::string kAssets = ZAVRO_TEST_BUILT_ASSETS;

// Puts the program and the asset folder in front, so callers give just the options under test. An
// empty args is still a run with --assets, which is how a missing layout is tested.
ProcessResult runSim(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZAVRO_SIM_TOOL, "--assets", kAssets};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

// Reads one event per line, so the index in the result is the line's position in the output. Empty
// output gives an empty vector.
std::vector<json> eventsOf(const std::string& out) {
    std::vector<json> events;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // With exceptions turned off, a malformed line gives a discarded value instead of a throw;
        // the check below then fails and prints the line, and the loop goes on.
        json event = json::parse(line, nullptr, false);
        EXPECT_TRUE(event.is_object()) << line;
        events.push_back(event);
    }
    return events;
}

std::vector<json> named(const std::vector<json>& events, const std::string& name) {
    std::vector<json> found;
    for (const json& event : events) {
        // An event without the field reads as an empty string, which matches none of the names
        // asked for.
        if (event.value("event", "") == name) found.push_back(event);
    }
    return found;
}

// An empty argument gives a valid layout with no objects, for tests that need a bare playfield or
// just a file that loads.
std::string layoutOf(const std::string& objects) {
    return "<level><objects>" + objects + "</objects></level>";
}

// Two imps and a wall; the first imp stands in the way of a shot that
// comes back from the right wall.
const std::string kShotLayout = layoutOf(
    R"(<collide px="100" py="500" collideName="imp" isYing="0"/>)"
    R"(<collide px="320" py="850" collideName="imp" isYing="0"/>)"
    R"(<block blockName="wall_long" px="520" py="200" blockType="0"/>)");

// googletest builds a new fixture for each test, so every test has its own folder and file names
// such as input.txt can recur between tests.
class SimulatorTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) { return dir_.write(name, text); }

    TempDir dir_;
};

TEST_F(SimulatorTest, SampleLayoutsPlayTheSameTwice) {
    // The last command is at frame 270 and the run lasts 400 frames, so the whole script is
    // played. It covers several bullet kinds and every command the scripts here use.
    const std::string input = write("input.txt",
                                    "0 shoot 0 90 320 100\n"
                                    "40 shoot 2 60 320 100 yin\n"
                                    "90 shoot 3 120 320 100\n"
                                    "150 shoot 6 80 320 100\n"
                                    "170 explode\n"
                                    "200 shoot 5 95 320 100\n"
                                    "230 dash\n"
                                    "260 pause\n"
                                    "270 resume\n");
    for (const char* layout : {"1-1", "1-2", "1-3", "2-1", "2-2", "showcase", "stress"}) {
        SCOPED_TRACE(layout);
        const std::vector<std::string> args{"--layout", kAssets + "/level/" + layout + ".en",
                                            "--input", input, "--frames", "400"};
        ProcessResult first = runSim(args);
        // The second run is a new process with the same arguments, so nothing held in memory can
        // carry over. The outputs must agree byte for byte, including how numbers are printed.
        ProcessResult second = runSim(args);
        ASSERT_EQ(first.exitCode, 0) << first.err;
        EXPECT_EQ(first.out, second.out);
        std::vector<json> events = eventsOf(first.out);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back()["event"], "end");
        EXPECT_EQ(events.back()["frames"], 400);
        EXPECT_EQ(named(events, "all_created").size(), 1u);
        // The first shot is at frame 0, so the first bullet created carries the first id, counting
        // from zero.
        EXPECT_EQ(named(events, "create_bullet").front()["id"], "u0");
    }
}

TEST_F(SimulatorTest, AShotBouncesOffTheWallAndKillsTheDevil) {
    const std::string layout = write("shot.xml", kShotLayout);
    // The comment and the blank line must be skipped. The shot leaves (320, 500) at angle 0, to
    // the right, so it can reach the imp at x 100 only after bouncing. The other imp, at y 850,
    // and the block, at y 200, are off its path.
    const std::string input = write("input.txt", "# one shot to the right\n\n2 shoot 0 0 320 500\n");
    ProcessResult result = runSim({"--layout", layout, "--input", input, "--frames", "120"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::vector<json> events = eventsOf(result.out);

    std::vector<std::string> order;
    for (const json& event : events) order.push_back(event["event"]);
    const std::vector<std::string> expected{"create_devil", "create_devil", "create_block", "all_created",
                                            "create_bullet", "hit_wall", "devil_dead", "destroy_devils",
                                            "bullet_explode", "end"};
    // This has to stop the test on a mismatch, because the checks below index events 0 to 9 by
    // their place in this list.
    ASSERT_EQ(order, expected) << result.out;

    // Whole objects are compared, so an added or a missing field fails as well as a wrong value.
    EXPECT_EQ(events[0], (json{{"frame", 0}, {"event", "create_devil"}, {"id", "d0"}, {"kind", 0},
                               {"x", 100.0}, {"y", 500.0}, {"blood", 1}, {"value", 1000}}));
    EXPECT_EQ(events[1]["id"], "d1");
    EXPECT_EQ(events[2], (json{{"frame", 0}, {"event", "create_block"}, {"id", "b0"}, {"kind", 0},
                               {"x", 520.0}, {"y", 200.0}}));
    const json& bullet = events[4];
    EXPECT_EQ(bullet["frame"], 2);
    EXPECT_EQ(bullet["id"], "u0");
    EXPECT_EQ(bullet["kind"], 0);
    EXPECT_EQ(bullet["yin"], false);
    // Angle 0 puts the whole speed of 30 into vx; vy gets a tolerance because the sine and cosine
    // are computed in floating point.
    EXPECT_FLOAT_EQ(bullet["vx"].get<float>(), 30.0f);
    EXPECT_NEAR(bullet["vy"].get<double>(), 0.0, 1e-5);

    const json& wall = events[5];
    EXPECT_GT(wall["frame"].get<int>(), 2);
    // The contact lies beyond x 600, past the block at 520, so it is the right wall that was hit.
    // The height is still about 500, as a level shot requires.
    EXPECT_GT(wall["x"].get<double>(), 600.0);
    EXPECT_NEAR(wall["y"].get<double>(), 500.0, 0.5);

    const json& dead = events[6];
    EXPECT_GT(dead["frame"].get<int>(), wall["frame"].get<int>());
    EXPECT_EQ(dead["bullet"], "u0");
    EXPECT_EQ(dead["devil"], "d0");
    EXPECT_EQ(events[7]["source"], "u0");
    EXPECT_EQ(events[7]["count"], 1);
    EXPECT_EQ(events[8]["bullet"], "u0");
    // The death, the group event and the explosion belong to one hit and must share a frame.
    for (int i = 6; i <= 8; ++i) EXPECT_EQ(events[i]["frame"], dead["frame"]);

    // The end event lists what is left: the imp off the path and the block. The empty list needs
    // json::array(), since plain braces would make a null.
    EXPECT_EQ(events[9], (json{{"frame", 120}, {"event", "end"}, {"frames", 120}, {"devils", {"d1"}},
                               {"blocks", {"b0"}}, {"bullets", json::array()}}));
}

TEST_F(SimulatorTest, CommandsRunAtTheStartOfTheirFrame) {
    const std::string layout = write("empty.xml", layoutOf(""));
    struct Case {
        const char* script;
        const char* firstEvent;  // after all_created
        // A negative number means the exact frame is not fixed and just an upper bound is checked.
        int frame;
    };
    const Case cases[] = {
        // A kind-6 bullet set off by hand.
        {"7 shoot 6 90 320 100\n9 explode\n", "bullet_explode", 9},
        // Paused from its first frame, the bullet has not moved when it expires.
        {"3 pause\n3 shoot 0 0 320 500\n", "bullet_dead", 3 + 300},
        // Kind 5 crawls at 3 m/s; dashed it reaches a wall within half a second.
        {"0 shoot 5 0 320 700\n1 dash\n", "hit_wall", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The 320 frames leave room for the latest event expected, the expiry at frame 303.
        ProcessResult result =
            runSim({"--layout", layout, "--input", write("input.txt", c.script), "--frames", "320"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<json> events = eventsOf(result.out);
        // The four are all_created, create_bullet, the event under test and end. The layout is
        // empty, so no creation events come before all_created and the indices below hold.
        ASSERT_GE(events.size(), 4u) << result.out;
        EXPECT_EQ(events[1]["event"], "create_bullet");
        const json& first = events[2];
        EXPECT_EQ(first["event"], c.firstEvent) << result.out;
        if (c.frame >= 0) {
            // One frame of slack allows for the rounding of a time limit that is summed up in
            // steps.
            EXPECT_NEAR(first["frame"].get<int>(), c.frame, 1);
        } else {
            // Thirty frames are the half second named above, at 60 frames a second.
            EXPECT_LT(first["frame"].get<int>(), 30);
        }
    }
}

TEST_F(SimulatorTest, FadedPhantomLetsTheShotThroughUnlessCyclesAreOff) {
    // With seed 1 the phantom's random delay is next to nothing: it fades out
    // from 2.1 s and is invisible when the shot arrives at about 5.5 s.
    const std::string layout =
        write("phantom.xml", layoutOf(R"(<collide px="320" py="600" collideName="ghost" isYing="1"/>)"));
    // Frame 300 is 5 s into the run, well after the fade has begun. The shot goes straight up from
    // y 100 towards the phantom at y 600.
    const std::string input = write("input.txt", "300 shoot 0 90 320 100\n");
    for (bool cycles : {true, false}) {
        SCOPED_TRACE(cycles);
        std::vector<std::string> args{"--layout", layout, "--input", input, "--frames", "400", "--seed", "1"};
        if (!cycles) args.push_back("--no-cycles");
        ProcessResult result = runSim(args);
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<json> events = eventsOf(result.out);
        // With cycles the shot passes the invisible phantom and nothing dies; without them the
        // phantom stays solid and is killed.
        EXPECT_EQ(named(events, "devil_dead").size(), cycles ? 0u : 1u) << result.out;
        // The counterpart of the check above: a shot that passes goes on to a wall, while one that
        // kills ends at the phantom and never gets there.
        EXPECT_EQ(named(events, "hit_wall").empty(), !cycles) << result.out;
    }
}

TEST_F(SimulatorTest, BoughtItemsReachThePlay) {
    // The shot explodes under the first imp; the second stands 85 pixels to
    // the side, beyond a kind-0 explosion unless item 10004 widens it.
    const std::string layout = write("pair.xml", layoutOf(R"(<collide px="320" py="600" collideName="imp" )"
                                                         R"(isYing="0"/><collide px="405" py="560" )"
                                                         R"(collideName="imp" isYing="0"/>)"));
    const std::string input = write("input.txt", "0 shoot 0 90 320 100\n");
    // Both runs hold item 10001, so the difference in the count comes from 10004 alone.
    for (const char* items : {"10001", "10001,10004"}) {
        SCOPED_TRACE(items);
        ProcessResult result =
            runSim({"--layout", layout, "--input", input, "--frames", "60", "--items", items});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        std::vector<json> destroyed = named(eventsOf(result.out), "destroy_devils");
        ASSERT_EQ(destroyed.size(), 1u) << result.out;
        // The imps stand 85 pixels apart across and 40 in height, about 94 in all. Without 10004
        // the explosion takes just the one that was hit; with it, both.
        EXPECT_EQ(destroyed[0]["count"], std::string(items) == "10001" ? 1 : 2);
    }
}

TEST_F(SimulatorTest, BadInputLinesStopWithTheirNumber) {
    const std::string layout = write("empty.xml", layoutOf(""));
    // Each entry breaks one rule: unknown command, frame that is no number, negative frame, no
    // command, bullet kind out of range, angle in words, missing coordinate, unknown colour word,
    // extra words, an infinite angle, and an argument to a command that takes none.
    const char* const badLines[] = {
        "5 fly",
        "x shoot 0 90 320 100",
        "-1 pause",
        "3",
        "3 shoot 9 90 320 100",
        "3 shoot 0 ninety 320 100",
        "3 shoot 0 90 320",
        "3 shoot 0 90 320 100 yang",
        "3 shoot 0 90 320 100 yin more",
        "3 shoot 0 inf 320 100",
        "3 pause now",
    };
    for (const char* bad : badLines) {
        SCOPED_TRACE(bad);
        // The bad line is the fifth: a comment, a command, a blank line and another command come
        // before it. The reported number is right only if skipped lines are counted too.
        const std::string input =
            write("input.txt", std::string("# two good lines first\n0 pause\n\n1 resume\n") + bad + "\n");
        ProcessResult result = runSim({"--layout", layout, "--input", input});
        EXPECT_EQ(result.exitCode, 2);
        // Nothing may be printed even though good commands come first, so the script has to be
        // checked in full before the play starts.
        EXPECT_EQ(result.out, "");
        EXPECT_NE(result.err.find(input + ":5:"), std::string::npos) << result.err;
    }
}

TEST_F(SimulatorTest, BadCommandLinesAndFilesAreRefused) {
    const std::string layout = write("empty.xml", layoutOf(""));
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Exit code 2 stands for a command line that is wrong in itself, 1 for a file that cannot be
    // read, parsed or written. The layout is valid in the option cases, so the option alone causes
    // the refusal.
    const Case cases[] = {
        {{}, 2},
        {{"--layout"}, 2},
        {{"--layout", layout, "--speed", "2"}, 2},
        {{"--layout", layout, "--level", "1x1"}, 2},
        {{"--layout", layout, "--level", "0-3"}, 2},
        {{"--layout", layout, "--dt", "0"}, 2},
        {{"--layout", layout, "--dt", "nan"}, 2},
        {{"--layout", layout, "--frames", "-1"}, 2},
        {{"--layout", layout, "--seed", "1.5"}, 2},
        {{"--layout", layout, "--items", "10001,,10002"}, 2},
        {{"--layout", dir_.file("absent.en")}, 1},
        {{"--layout", write("garbage.xml", "not xml at all")}, 1},
        {{"--layout", layout, "--input", dir_.file("absent.txt")}, 1},
        {{"--layout", layout, "--snapshot", dir_.file("no/such/dir/x.png")}, 1},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        ProcessResult result = runSim(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find("zavro-sim: "), std::string::npos) << result.err;
    }
    // Help that was asked for is no error: it goes to standard output with exit code 0.
    ProcessResult help = runSim({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: zavro-sim"), std::string::npos);
}

// Options may stand in any order, and --help wins wherever it stands.
TEST_F(SimulatorTest, OptionsMayStandAnywhere) {
    const std::string layout = write("shot.xml", kShotLayout);
    const ProcessResult first = runSim({"--layout", layout, "--frames", "30", "--seed", "3", "--no-cycles"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const ProcessResult turned = runSim({"--no-cycles", "--seed", "3", "--frames", "30", "--layout", layout});
    EXPECT_EQ(turned.exitCode, 0) << turned.err;
    // The same options in reverse order must give the same bytes. Seed and cycles are set
    // explicitly, so an option lost in one order could show in the output.
    EXPECT_EQ(turned.out, first.out);
    // Three of these would be refused without --help: an unknown option, a missing value and a
    // negative count. Each has at least two words, which the failure message below relies on.
    const std::vector<std::vector<std::string>> helps = {
        {"--layout", layout, "--help"}, {"--speed", "2", "--help"}, {"--help", "--frames"}, {"--frames", "-1", "--help"}};
    for (const std::vector<std::string>& args : helps) {
        ProcessResult help = runSim(args);
        EXPECT_EQ(help.exitCode, 0) << args[0] << ' ' << args[1] << ": " << help.err;
        EXPECT_NE(help.out.find("Usage: zavro-sim"), std::string::npos);
    }
}

// Reads four bytes, most significant first, as PNG stores its numbers. The caller must make sure
// that at + 4 does not pass the end.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // For 00 00 02 A8 the value grows from 0 to 2 to 2 * 256 + 168 = 680. The cast matters where
    // char is signed: A8 would otherwise become negative and set all the upper bits.
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

TEST_F(SimulatorTest, SnapshotIsAPngOfThePlayfieldWithItsMargin) {
    const std::string picture = dir_.file("world.png");
    const std::string input = write("input.txt", "0 shoot 2 90 320 100\n");
    ProcessResult result = runSim({"--layout", kAssets + "/level/2-1.en", "--input", input, "--frames", "10",
                                   "--snapshot", picture});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string png = readFile(picture);
    // 33 bytes are the 8-byte signature and the complete IHDR chunk of 25: length 4, type 4, data
    // 13, checksum 4. The fixed offsets below are within range once this holds.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    // The chunk's data starts at byte 16, after signature, length and type: width first, then
    // height at byte 20.
    EXPECT_EQ(bigEndian(png, 16), 680u);
    EXPECT_EQ(bigEndian(png, 20), 1000u);
    // The picture is a side product: the event lines are those of a run without it.
    ProcessResult plain = runSim({"--layout", kAssets + "/level/2-1.en", "--input", input, "--frames", "10"});
    EXPECT_EQ(plain.out, result.out);
}

}  // namespace
}  // namespace zavro::test
