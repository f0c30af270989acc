// zavro-art is tested as the build runs it: as a program, on recipe books
// written here, reading the pictures back with the engine's own decoder;
// and the sample art is tested by what the simulator finds missing.
#include <stb/stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "ToolProcess.h"

namespace zavro::test {
namespace {

const std::string kAssets = ZAVRO_TEST_BUILT_ASSETS;

ProcessResult runArt(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZAVRO_ART_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    std::vector<int> at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

Picture load(const std::string& path) {
    Picture picture;
    int components = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &components, 4);
    if (!pixels) return picture;
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return picture;
}

std::size_t filesBelow(const std::filesystem::path& dir) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        count += entry.is_regular_file();
    }
    return count;
}

const std::string kBook = R"({"pictures": [
  {"file": "a/rect.png", "width": 20, "height": 10, "shape": "rect", "fill": "#ff0000",
   "border": "#0000FF", "borderWidth": 2},
  {"file": "b/c/circle.png", "width": 16, "height": 16, "shape": "circle", "fill": "#00ff00"},
  {"file": "ring.png", "width": 40, "height": 20, "shape": "ring", "fill": "#ffffff", "borderWidth": 1}
]})";

TEST(ArtTool, RecipesBecomePicturesOfTheirSizeAndColours) {
    TempDir dir;
    const std::string book = dir.write("book.json", kBook);
    const std::string out = dir.file("out");
    ProcessResult result = runArt({book, out});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");

    struct Probe {
        const char* file;
        int width, height;
        int x, y;
        std::vector<int> rgba;
    };
    const std::vector<int> clear{0, 0, 0, 0};
    const Probe probes[] = {
        {"a/rect.png", 20, 10, 0, 0, {0, 0, 255, 255}},
        {"a/rect.png", 20, 10, 1, 8, {0, 0, 255, 255}},
        {"a/rect.png", 20, 10, 2, 2, {255, 0, 0, 255}},
        {"a/rect.png", 20, 10, 17, 7, {255, 0, 0, 255}},
        {"b/c/circle.png", 16, 16, 0, 0, clear},
        {"b/c/circle.png", 16, 16, 15, 15, clear},
        {"b/c/circle.png", 16, 16, 8, 8, {0, 255, 0, 255}},
        {"ring.png", 40, 20, 20, 10, clear},  // the hole
        {"ring.png", 40, 20, 0, 0, clear},    // outside the band
        {"ring.png", 40, 20, 5, 10, {255, 255, 255, 255}},
        {"ring.png", 40, 20, 34, 9, {255, 255, 255, 255}},
        {"ring.png", 40, 20, 20, 0, {0, 0, 0, 255}},  // the default border
    };
    for (const Probe& probe : probes) {
        SCOPED_TRACE(std::string(probe.file) + " at " + std::to_string(probe.x) + "," +
                     std::to_string(probe.y));
        Picture picture = load(out + "/" + probe.file);
        ASSERT_EQ(picture.width, probe.width);
        ASSERT_EQ(picture.height, probe.height);
        EXPECT_EQ(picture.at(probe.x, probe.y), probe.rgba);
    }
    // Curved edges are smoothed rather than cut.
    const int edge = load(out + "/b/c/circle.png").at(0, 4)[3];
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

TEST(ArtTool, NamedFilesAreTheOnlyOnesDrawnAndReplaceOldOnes) {
    TempDir dir;
    const std::string book = dir.write("book.json", kBook);
    dir.write("ring.png", "an old picture");
    ProcessResult result = runArt({book, dir.path().string(), "ring.png", "a/rect.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(load(dir.file("ring.png")).width, 40);
    EXPECT_EQ(load(dir.file("a/rect.png")).width, 20);
    EXPECT_FALSE(std::filesystem::exists(dir.file("b")));
    EXPECT_EQ(filesBelow(dir.path()), 3u);  // the book and the two pictures
}

TEST(ArtTool, FaultyBooksStopBeforeAnyPicture) {
    const std::string good =
        R"({"file": "good.png", "width": 4, "height": 4, "shape": "rect", "fill": "#000000"})";
    auto second = [&](const std::string& recipe) {
        return R"({"pictures": [)" + good + ", " + recipe + "]}";
    };
    auto with = [&](const std::string& fields) {
        return second(
            R"({"file": "bad.png", "width": 16, "height": 16, "shape": "circle", "fill": "#102030")" +
            fields + "}");
    };
    auto sized = [&](const std::string& width) {
        return second(R"({"file": "bad.png", "width": )" + width +
                      R"(, "height": 16, "shape": "circle", "fill": "#102030"})");
    };
    auto named = [&](const std::string& file) {
        return second(R"({"file": )" + file +
                      R"(, "width": 4, "height": 4, "shape": "rect", "fill": "#000000"})");
    };
    struct Case {
        std::string book;
        std::string message;  // a piece of the complaint
    };
    const Case cases[] = {
        {"{\"pictures\": [", "not a JSON document"},
        {"[]", "no \"pictures\" list"},
        {R"({"pics": []})", "no \"pictures\" list"},
        {second("3"), "picture 2 is not an object"},
        {sized("0"), "picture 2 (bad.png) \"width\" must be a whole number from 1 to 4096"},
        {sized("-3"), "\"width\""},
        {sized("12.5"), "\"width\""},
        {sized("\"12\""), "\"width\""},
        {sized("18446744073709551615"), "\"width\""},
        {second(R"({"file": "bad.png", "width": 4, "height": 5000, "shape": "rect", "fill": "#000000"})"),
         "\"height\""},
        {with(R"(, "shape": "star")"), "\"shape\""},
        {with(R"(, "colour": "#ffffff")"), "the unknown key \"colour\""},
        {second(R"({"file": "bad.png", "width": 4, "height": 4, "shape": "rect"})"),
         "lacks the required \"fill\""},
        {with(R"(, "border": "#12345")"), "\"border\" must be a colour"},
        {with(R"(, "border": "red")"), "\"border\""},
        {with(R"(, "border": "#gg0000")"), "\"border\""},
        {with(R"(, "borderWidth": 9)"), "\"borderWidth\" must be a whole number from 0 to 8"},
        {with(R"(, "borderWidth": -1)"), "\"borderWidth\""},
        {named("\"/abs.png\""), "\"file\" must be a relative path"},
        {named("\"../up.png\""), "\"file\""},
        {named("\"a/./b.png\""), "\"file\""},
        {named("\"a//b.png\""), "\"file\""},
        {named("\"pic.bmp\""), "\"file\""},
        {named("\".png\""), "\"file\""},
        {named("5"), "\"file\""},
        {named("\"good.png\""), "picture 2 (good.png) repeats a file named before"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        TempDir dir;
        const std::string book = dir.write("book.json", c.book);
        const std::string out = dir.file("out");
        ProcessResult result = runArt({book, out});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err.rfind("zavro-art: " + book + ": ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ArtTool, BadFilesAndCommandLinesAreRefused) {
    TempDir dir;
    const std::string book = dir.write("book.json", kBook);
    const std::string blocker = dir.write("blocker", "a file where a folder should be");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string message;
    };
    const Case cases[] = {
        {{book, dir.file("out"), "absent.png"}, 1, "no recipe for absent.png"},
        {{dir.file("absent.json"), dir.file("out")}, 1, "cannot read"},
        {{book, blocker}, 1, "cannot make the folder"},
        {{}, 2, "usage"},
        {{book}, 2, "usage"},
        {{"--frob", book, dir.file("out")}, 2, "unknown option '--frob'"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        ProcessResult result = runArt(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    ProcessResult help = runArt({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: zavro-art", 0), 0u) << help.out;
}

TEST(ArtTool, SampleArtHasEveryPictureTheSampleLevelsShow) {
    TempDir dir;
    std::string script;
    for (int kind = 0; kind <= 8; ++kind)
        script += std::to_string(kind) + " shoot " + std::to_string(kind) + " 90 320 100\n";
    const std::string input = dir.write("input.txt", script);
    for (const char* layout : {"1-1", "1-2", "1-3", "2-1", "2-2", "stress"}) {
        SCOPED_TRACE(layout);
        ProcessResult result =
            runProcess({ZAVRO_SIM_TOOL, "--assets", kAssets, "--layout", kAssets + "/level/" + layout + ".en",
                        "--input", input, "--frames", "20"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.out.find("\"create_bullet\""), std::string::npos);
        EXPECT_EQ(result.err.find("missing picture"), std::string::npos) << result.err;
    }
    // The battle's flying stars, which no layout names.
    EXPECT_GT(load(kAssets + "/GameImages/public/star.png").width, 0);
}

}  // namespace
}  // namespace zavro::test
