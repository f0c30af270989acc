// check: clean sample assets, and one line per problem in bad files.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "SampleAssets.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

// Runs the tool's check command as a separate process and judges it by exit code and standard
// error. A run without problems exits 0 and prints nothing, a file with problems exits 1 with one
// line each, and a malformed command line exits 2. Bad files are written to a TempDir first, and
// each expected line is then built from the file's path, a colon and the message. linesOf splits
// the error text so that whole lists can be compared, which pins the number and order of the lines
// as well as their words; empty text gives an empty list.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CheckCommands, SampleAssetsAreClean) {
    for (const SampleFile& file : kSampleFiles) {
        // The XML source and its encrypted build go through the same check, so a fault brought in
        // by either the sample or the build step shows up under its own path.
        for (const std::string& path : {sourceAsset(file.source), builtAsset(file.built)}) {
            SCOPED_TRACE(path);
            ProcessResult result = runTool({"check", file.kind, path});
            EXPECT_EQ(result.exitCode, 0);
            EXPECT_EQ(result.err, "");
        }
    }
}

TEST(CheckCommands, LayoutBlocksNeedTheirPictures) {
    TempDir dir;
    // Blocks are counted from 1 in the order they stand. Blocks 2 and 3 share a missing picture,
    // yet only block 2 is expected in the output: a picture is reported once, for the first block
    // that names it. Block 4 has no name and so yields the missing attribute instead of a picture.
    const std::string layout = dir.write(
        "layout.xml", R"(<l><o><block blockName="wall_long" px="320" py="500" blockType="0"/>)"
                      R"(<block blockName="ghost_wall" px="320" py="500" blockType="0"/>)"
                      R"(<block blockName="ghost_wall" px="300" py="500" blockType="0"/>)"
                      R"(<block px="320" py="500" blockType="0"/>)"
                      R"(<block blockName="scrap" px="320" py="500" blockType="0"/></o></l>)");
    // A root where one picture is real and one is a file that is no picture.
    TempDir other;
    // copy_file does not create parent folders, so this has to come first.
    std::filesystem::create_directories(other.path() / "GameImages/blocks");
    // A real picture under the missing name: with this root ghost_wall drops out of the expected
    // lines, while wall_long, which was not copied, comes in.
    std::filesystem::copy_file(builtAsset("GameImages/blocks/wall_long.png"),
                               other.file("GameImages/blocks/ghost_wall.png"));
    // The file exists but does not decode, and block 5 is still expected as a missing picture.
    // Testing only for the file's existence would not satisfy this.
    other.write("GameImages/blocks/scrap.png", "not a picture");
    TempDir empty;

    const std::string nameless = "block 4 lacks the required \"blockName\"";
    // Without the battle's layouts there is no playfield to hold the blocks.
    const std::string noPlayfield = "no playfield to measure against: the battle's layouts are missing";
    auto picture = [](const std::string& name, int block) {
        return "missing picture GameImages/blocks/" + name + ".png (block " + std::to_string(block) + ")";
    };
    // One run of the same layout against one asset root, with the exact lines it must print.
    struct Case {
        std::optional<std::string> assets;  // none: the build's folder
        std::vector<std::string> expected;  // each line after "FILE: "
        bool optionFirst = false;           // options may stand anywhere
    };
    const Case cases[] = {
        {std::nullopt, {picture("ghost_wall", 2), nameless, picture("scrap", 5)}},
        {empty.path().string(),
         {picture("wall_long", 1), picture("ghost_wall", 2), nameless, picture("scrap", 5), noPlayfield}},
        {other.path().string(), {picture("wall_long", 1), nameless, picture("scrap", 5), noPlayfield}},
        {other.path().string(), {picture("wall_long", 1), nameless, picture("scrap", 5), noPlayfield}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assets.value_or("built assets") + (c.optionFirst ? ", option first" : ""));
        std::vector<std::string> args{"check", "layout", layout};
        // Gives "check --assets DIR layout FILE" when the option comes first and "check layout
        // FILE --assets DIR" otherwise. Both orders must produce the same lines, which is why the
        // last two cases differ only in the flag.
        if (c.assets) args.insert(c.optionFirst ? args.begin() + 1 : args.end(), {"--assets", *c.assets});
        ProcessResult result = runTool(args);
        EXPECT_EQ(result.exitCode, 1);
        std::vector<std::string> expected;
        for (const std::string& line : c.expected) expected.push_back(layout + ": " + line);
        EXPECT_EQ(linesOf(result.err), expected) << result.err;
    }

    // The folder named here is never created. That counts as a problem found at run time, exit 1,
    // while the option without its value below is a usage error, exit 2.
    ProcessResult noFolder = runTool({"check", "layout", layout, "--assets", dir.file("absent")});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_NE(noFolder.err.find("no asset folder"), std::string::npos) << noFolder.err;
    EXPECT_EQ(runTool({"check", "layout", layout, "--assets"}).exitCode, 2);
}

// Every layout the game ships, the story levels' and the benchmark's, in
// its source and as built.
TEST(CheckCommands, EveryShippedLayoutKeepsItsObjectsInThePlayfield) {
    // The iterator does not descend into subfolders, and the extension filter passes over whatever
    // else lies beside the layouts. Its order is unspecified, which does no harm because each
    // layout is checked by itself.
    for (const auto& [folder, ending] : {std::pair{sourceAsset("level"), ".xml"}, std::pair{builtAsset("level"), ".en"}}) {
        std::vector<std::string> layouts;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() == ending) layouts.push_back(entry.path().string());
        }
        // Without this an empty folder would pass, since the loop below would have nothing to
        // check.
        EXPECT_FALSE(layouts.empty()) << folder;
        for (const std::string& layout : layouts) {
            ProcessResult result = runTool({"check", "layout", layout});
            EXPECT_EQ(result.exitCode, 0) << layout;
            EXPECT_EQ(result.err, "");
        }
    }
}

TEST(CheckCommands, LayoutObjectsOutsideThePlayfieldAreNamedWithTheEdgesTheyPass) {
    // The built battle's playfield: x 0..640 between the walls, y 200 (the
    // battery's top) ..828 (the top bar's bottom). imp: a circle of 32
    // pixels; bear: a box of 96 x 112; wall_long: a body of about 138 x 26;
    // star: a circle of about 15; bomb: a box of about 35.
    TempDir dir;
    // Devils and blocks are numbered separately, each from 1. Devil 1 stands well inside and must
    // stay unmentioned. Blocks 1 and 2 share a route that ends at x 620, but only block 1 has a
    // blockSpeed, so only its route is expected to count.
    const std::string layout = dir.write("layout.xml", R"(<l><o>
        <collide px="320" py="500" collideName="imp" isYing="0"/>
        <collide px="320" py="800" collideName="imp" isYing="0"/>
        <collide px="20" py="500" collideName="bear" isYing="2"/>
        <collide px="320" py="500" collideName="nobody" isYing="0"/>
        <block blockName="wall_long" px="320" py="500" blockType="0" blockSpeed="40" roadLinkPoints="320_500;620_500"/>
        <block blockName="wall_long" px="320" py="500" blockType="0" roadLinkPoints="320_500;620_500"/>
        <block blockName="star" px="320" py="280" blockType="4" blockSpeed="30" center="320_240"/>
        <block blockName="bomb" px="630" py="820" blockType="2"/>
    </o></l>)");
    ProcessResult result = runTool({"check", "layout", layout});
    EXPECT_EQ(result.exitCode, 1);
    std::vector<std::string> expected;
    // The missing shape is expected before any edge, then devils, then blocks. Devil 2: 800 + 32 =
    // 832, 4 above 828. Block 1 at its route's end: 620 + about 69 is some 50 past 640. Block 3
    // circles 40 px around y 240, so its centre drops to 200 and its body about 15 lower. Block 4
    // passes two edges and still gets a single line that names both.
    for (const char* line : {
             "devil 4's figure \"nobody\" has no shape in xml_data/ShapeSetting.xml.en",
             "devil 2 at 320_800 reaches 4 px above the top bar (y 828)",
             "devil 3 at 20_500 reaches 29 px past the left wall (x 0)",
             "block 1 at 320_500 reaches 50 px past the right wall (x 640)",  // at the end of its route
             "block 3 at 320_280 reaches 16 px below the battery's top (y 200)",  // round its circle
             "block 4 at 630_820 reaches 10 px above the top bar (y 828) and 8 px past the right wall (x 640)",
         }) {
        expected.push_back(layout + ": " + line);
    }
    EXPECT_EQ(linesOf(result.err), expected) << result.err;
}

TEST(CheckCommands, ReportsOneLinePerProblem) {
    struct Case {
        const char* kind;
        const char* name;
        std::string contents;
        // Only a fragment, so the rest of the wording may change without breaking the test.
        std::vector<std::string> expected;  // a piece of each line, in order
    };
    // Good elements stand beside the bad ones and must add no line: the first bullet and the shape
    // "y" are accepted. One element can give several lines, as the block does, which needs a
    // rotateSpeed because it sets rotateLoop. Empty contents count as a broken document, not as an
    // empty catalogue.
    const Case cases[] = {
        {"bullets",
         "bullets.xml",
         R"(<s><bulletInfo><bullet bulletType="1"/><bullet bulletRadius="3"/></bulletInfo></s>)",
         {"bulletType"}},
        {"shapes",
         "shapes.xml",
         R"(<s><collide><shape width="10"/><shape name="x"/><shape name="y" width="8"/></collide></s>)",
         {"name", "width"}},
        {"layout",
         "layout.xml",
         R"(<l><o><collide py="1" collideName="imp" isYing="0"/>)"
         R"(<block px="1" py="2" blockType="3" rotateLoop="1"/></o></l>)",
         {"devil 1 lacks the required \"px\"", "block 1 lacks the required \"blockName\"",
          "block 1 lacks the required \"rotateSpeed\""}},
        {"strings", "strings.xml", "<unclosed", {"not an XML document"}},
        {"levels", "levels.xml", "", {"not an XML document"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.write(c.name, c.contents);
        ProcessResult result = runTool({"check", c.kind, file});
        EXPECT_EQ(result.exitCode, 1);
        std::vector<std::string> lines = linesOf(result.err);
        // Must stop here on a mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(lines.size(), c.expected.size()) << result.err;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // rfind with position 0 can match only at the start, so this tests the prefix and not
            // just that the path occurs somewhere.
            EXPECT_EQ(lines[i].rfind(file + ": ", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(c.expected[i]), std::string::npos) << lines[i];
        }
    }
}

TEST(CheckCommands, DamagedOrMissingFilesAreProblems) {
    TempDir dir;
    const std::string plain = dir.write("strings.xml", R"(<r><s key="a" value="b"/></r>)");
    // Made with the tool's own encrypt command, so the test needs no stored encrypted file.
    ASSERT_EQ(runTool({"encrypt", plain, dir.file("strings.xml.en")}).exitCode, 0);
    const std::string truncated =
        dir.write("truncated.xml.en", readFile(dir.file("strings.xml.en")) + "extra");
    // Shows that the undamaged file passes, so the failure below can come only from the five added
    // bytes, which leave a length that is no multiple of 16.
    ASSERT_EQ(runTool({"check", "strings", dir.file("strings.xml.en")}).exitCode, 0);

    ProcessResult partial = runTool({"check", "strings", truncated});
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_NE(partial.err.find("16-byte blocks"), std::string::npos) << partial.err;

    ProcessResult missing = runTool({"check", "levels", dir.file("absent.xml.en")});
    EXPECT_EQ(missing.exitCode, 1);
    // An unreadable file must give this one line and no further complaints about its contents.
    EXPECT_EQ(linesOf(missing.err).size(), 1u);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;

    // Plain text under an encrypted name is decrypted into noise.
    ProcessResult wrongKey = runTool({"check", "strings", dir.write("plain.xml.en", std::string(48, ' '))});
    EXPECT_EQ(wrongKey.exitCode, 1);
    // The 48 spaces fill exactly three 16-byte blocks, so the length is accepted and the failure
    // comes from parsing what decryption yields.
    EXPECT_NE(wrongKey.err.find("not an XML document"), std::string::npos) << wrongKey.err;
}

}  // namespace
}  // namespace zavro::test
