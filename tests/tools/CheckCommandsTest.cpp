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

// Drops the line ends. A final newline adds no empty entry and empty text gives an empty list, so
// the size of the result is the number of lines printed.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(CheckCommands, SampleAssetsAreClean) {
    for (const SampleFile& file : kSampleFiles) {
        // Checks the source and the built copy of each file, so both the hand-edited form and what
        // the build makes of it have to pass.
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
    // Blocks count from 1 in file order. Block 3 uses ghost_wall again but appears in no expected
    // list: a missing picture is reported once, with the first block that needs it.
    const std::string layout = dir.write(
        "layout.xml", R"(<l><o><block blockName="wall_long" px="1" py="2" blockType="0"/>)"
                      R"(<block blockName="ghost_wall" px="1" py="2" blockType="0"/>)"
                      R"(<block blockName="ghost_wall" px="3" py="2" blockType="0"/>)"
                      R"(<block px="1" py="2" blockType="0"/>)"
                      R"(<block blockName="scrap" px="1" py="2" blockType="0"/></o></l>)");
    // A root where one picture is real and one is a file that is no picture.
    TempDir other;
    // The folders come first because copy_file does not make them. A real picture under the name
    // ghost_wall satisfies blocks 2 and 3, while scrap.png exists but cannot be decoded and must
    // still count as missing. wall_long is absent here.
    std::filesystem::create_directories(other.path() / "GameImages/blocks");
    std::filesystem::copy_file(builtAsset("GameImages/blocks/wall_long.png"),
                               other.file("GameImages/blocks/ghost_wall.png"));
    other.write("GameImages/blocks/scrap.png", "not a picture");
    TempDir empty;

    // This block names no picture, so its line is the same whatever the asset folder holds, and it
    // keeps its place between blocks 2 and 5.
    const std::string nameless = "block 4 lacks the required \"blockName\"";
    auto picture = [](const std::string& name, int block) {
        return "missing picture GameImages/blocks/" + name + ".png (block " + std::to_string(block) + ")";
    };
    struct Case {
        std::optional<std::string> assets;  // none: the build's folder
        std::vector<std::string> expected;  // each line after "FILE: "
        bool optionFirst = false;           // options may stand anywhere
    };
    const Case cases[] = {
        {std::nullopt, {picture("ghost_wall", 2), nameless, picture("scrap", 5)}},
        {empty.path().string(),
         {picture("wall_long", 1), picture("ghost_wall", 2), nameless, picture("scrap", 5)}},
        {other.path().string(), {picture("wall_long", 1), nameless, picture("scrap", 5)}},
        {other.path().string(), {picture("wall_long", 1), nameless, picture("scrap", 5)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.assets.value_or("built assets") + (c.optionFirst ? ", option first" : ""));
        std::vector<std::string> args{"check", "layout", layout};
        // With optionFirst the pair goes in after "check", giving check --assets DIR layout FILE;
        // otherwise it goes at the end. Both orders must give the same report.
        if (c.assets) args.insert(c.optionFirst ? args.begin() + 1 : args.end(), {"--assets", *c.assets});
        ProcessResult result = runTool(args);
        EXPECT_EQ(result.exitCode, 1);
        std::vector<std::string> expected;
        for (const std::string& line : c.expected) expected.push_back(layout + ": " + line);
        // Compares the full lists, so an extra line, a lost line or a changed order fails, not
        // just a wrong text.
        EXPECT_EQ(linesOf(result.err), expected) << result.err;
    }

    // A folder that does not exist gets a complaint of its own, unlike the empty folder above,
    // where each picture is listed as missing.
    ProcessResult noFolder = runTool({"check", "layout", layout, "--assets", dir.file("absent")});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_NE(noFolder.err.find("no asset folder"), std::string::npos) << noFolder.err;
    // An option without its value is a command line mistake, hence 2 instead of the 1 used for
    // problems in files.
    EXPECT_EQ(runTool({"check", "layout", layout, "--assets"}).exitCode, 2);
}

TEST(CheckCommands, ReportsOneLinePerProblem) {
    struct Case {
        const char* kind;
        const char* name;
        std::string contents;
        std::vector<std::string> expected;  // a piece of each line, in order
    };
    // Sound elements stand beside faulty ones: the first bullet and the third shape must add no
    // line. One block lacks two attributes and gives two lines, because checking goes on after the
    // first problem. It needs "rotateSpeed" since it sets "rotateLoop".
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
        // Has to stop the test on a mismatch, because the loop below uses one index for both
        // lists.
        ASSERT_EQ(lines.size(), c.expected.size()) << result.err;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            // Position 0 makes this a "starts with" test: each line must begin with the file it is
            // about.
            EXPECT_EQ(lines[i].rfind(file + ": ", 0), 0u) << lines[i];
            EXPECT_NE(lines[i].find(c.expected[i]), std::string::npos) << lines[i];
        }
    }
}

TEST(CheckCommands, DamagedOrMissingFilesAreProblems) {
    TempDir dir;
    const std::string plain = dir.write("strings.xml", R"(<r><s key="a" value="b"/></r>)");
    ASSERT_EQ(runTool({"encrypt", plain, dir.file("strings.xml.en")}).exitCode, 0);
    // Five more bytes on a file of whole 16-byte blocks leave a broken last block. The plain text
    // inside is still good, so the size is the sole fault.
    const std::string truncated =
        dir.write("truncated.xml.en", readFile(dir.file("strings.xml.en")) + "extra");
    // The untouched encrypted file must pass, which ties the failure below to the added bytes.
    ASSERT_EQ(runTool({"check", "strings", dir.file("strings.xml.en")}).exitCode, 0);

    ProcessResult partial = runTool({"check", "strings", truncated});
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_NE(partial.err.find("16-byte blocks"), std::string::npos) << partial.err;

    ProcessResult missing = runTool({"check", "levels", dir.file("absent.xml.en")});
    EXPECT_EQ(missing.exitCode, 1);
    // A file that cannot be read gives one line and stops there, with no further complaints about
    // its missing contents.
    EXPECT_EQ(linesOf(missing.err).size(), 1u);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;

    // Plain text under an encrypted name is decrypted into noise.
    ProcessResult wrongKey = runTool({"check", "strings", dir.write("plain.xml.en", std::string(48, ' '))});
    // Forty-eight bytes are three whole blocks, so the size check has nothing to refuse and the
    // problem shows up at the XML stage.
    EXPECT_EQ(wrongKey.exitCode, 1);
    EXPECT_NE(wrongKey.err.find("not an XML document"), std::string::npos) << wrongKey.err;
}

}  // namespace
}  // namespace zavro::test
