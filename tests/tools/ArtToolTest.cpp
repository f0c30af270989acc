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

// The folder of art the build made, fixed at compile time. It is a std::string so that the
// sample-art tests can append "/level/..." and picture paths to it directly.
const std::string kAssets = ZAVRO_TEST_BUILT_ASSETS;

// Puts the tool's path in front, so callers list just the arguments. An empty list runs the tool
// bare, which the usage cases rely on.
ProcessResult runArt(const std::vector<std::string>& args) {
    std::vector<std::string> argv{ZAVRO_ART_TOOL};
    argv.insert(argv.end(), args.begin(), args.end());
    return runProcess(argv);
}

// The channels are ints so that sums and comparisons do not wrap at 255.
struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
    // Runs from 0 to 765 and ignores alpha, so check the coverage as well before reading a low
    // value as a dark mark.
    int brightness() const { return r + g + b; }
};

// A decoded picture: rows from the top down, four bytes to a pixel. A picture that could not be
// loaded has an empty buffer, so nothing may be read from it with at().
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;

    // There is no bounds check: x must be below width and y below height. In a picture 20 wide,
    // (10, 5) starts at byte (5 * 20 + 10) * 4 = 440.
    Pixel at(int x, int y) const {
        const unsigned char* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels of at least half coverage inside the rectangle.
    int inked(int x0, int y0, int x1, int y1) const {
        // x1 and y1 are exclusive, so neighbouring cells of a strip share no column. An alpha of
        // 128 counts and 127 does not.
        int count = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) count += at(x, y).a >= 128;
        }
        return count;
    }
};

// A missing or undecodable file is not reported here but comes back as a picture without pixels.
// Tests notice it by the size, which is why several assert the width before they look at a pixel.
Picture load(const std::string& path) {
    Picture picture;
    int components = 0;
    // The last argument asks for four channels whatever the file holds, which at() depends on.
    // components receives the file's own channel count and is not used further.
    unsigned char* pixels = stbi_load(path.c_str(), &picture.width, &picture.height, &components, 4);
    if (!pixels) return picture;
    // The pixels are copied because the decoder's buffer has to be handed back to stbi_image_free.
    picture.rgba.assign(pixels, pixels + static_cast<std::size_t>(picture.width) * picture.height * 4);
    stbi_image_free(pixels);
    return picture;
}

// Counts at any depth and leaves folders out, so a test can show that no stray file stayed behind.
// The iterator throws if dir does not exist.
std::size_t filesBelow(const std::filesystem::path& dir) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        count += entry.is_regular_file();
    }
    return count;
}

// Drawn once for the tests that look at pixels. Its library lives in a
// second file that the entry includes.
const std::string kLibrary = R"({
  "styles": {"dark": {"stroke": "#102040", "strokeWidth": 3}},
  "components": {"dot": {"params": {"c": "#ff0000"},
                         "layers": [{"type": "circle", "cx": 5, "cy": 5, "r": 4, "fill": "$c"}]}}
})";

// Each picture serves one check of the drawing tests, whose pixel positions are worked out from
// these numbers; change a shape here and its test must follow. Two of the files lie in subfolders
// that the tool has to make itself.
const std::string kBook = R"({
  "include": ["library.json"],
  "pictures": [
    {"file": "a/fill.png", "width": 20, "height": 10, "layers": [
      {"type": "rect", "x": 0, "y": 0, "w": 20, "h": 10, "fill": "#ff0000"}]},
    {"file": "b/c/circle.png", "width": 24, "height": 24, "layers": [
      {"type": "circle", "cx": 12, "cy": 12, "r": 9, "fill": "#40c040", "style": "dark"}]},
    {"file": "shades.png", "width": 10, "height": 40, "layers": [
      {"type": "rect", "x": 0, "y": 0, "w": 10, "h": 20, "fill": "#ff0000*0.5"},
      {"type": "rect", "x": 0, "y": 20, "w": 10, "h": 20,
       "fill": {"linear": [0, 0, 0, 1], "stops": [[0, "#0000ff"], [1, "#00ff00"]]}}]},
    {"file": "parts.png", "width": 40, "height": 10, "layers": [
      {"use": "dot", "with": {"c": "#0000ff"}, "repeat": {"count": 3, "translate": [10, 0]}}]},
    {"file": "shadow.png", "width": 30, "height": 40, "layers": [
      {"type": "rect", "x": 5, "y": 5, "w": 20, "h": 20, "fill": "#ffffff",
       "shadow": {"dx": 0, "dy": 10, "blur": 2, "colour": "#000000"}}]},
    {"file": "clipped.png", "width": 20, "height": 20, "layers": [
      {"type": "group", "clip": {"type": "rect", "x": 0, "y": 0, "w": 10, "h": 20},
       "layers": [{"type": "rect", "x": 0, "y": 0, "w": 20, "h": 20, "fill": "#ffffff"}]}]},
    {"file": "text.png", "width": 120, "height": 40, "layers": [
      {"type": "text", "text": "确定 OK", "x": 60, "y": 20, "size": 24, "fill": "#ffffff"}]},
    {"file": "digits.png", "strip": {"cell": [12, 18], "first": "-", "size": 16, "font": "latin",
                                     "fill": "#ffffff", "stroke": "#000000", "strokeWidth": 1.5}}
  ]
})";

// Runs the tool once and lets the tests share its output. They only read the pictures, so their
// order does not matter.
class ArtToolDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        dir_->write("library.json", kLibrary);
        const std::string book = dir_->write("book.json", kBook);
        // The pictures go to a subfolder of their own, apart from the two recipe files. A
        // successful run must also be silent on the error stream.
        const ProcessResult result = runArt({book, dir_->file("out")});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
    }
    // The pointer is cleared as well as deleted, so a repeated run of the suite in the same
    // process starts again from SetUpTestSuite with a new folder.
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    // Takes the name as the book's "file" gives it, since the tool keeps those relative paths
    // below the output folder.
    static Picture picture(const std::string& file) { return load(dir_->file("out/" + file)); }

    // Owned by the suite's set-up and tear-down and valid just between them. It is a pointer
    // because the folder must outlive the fixture objects, of which gtest makes a new one for each
    // test.
    static TempDir* dir_;
};

TempDir* ArtToolDrawing::dir_ = nullptr;

TEST_F(ArtToolDrawing, ShapesHaveTheirFillAtTheCentreAndNothingOutside) {
    const Picture rect = picture("a/fill.png");
    ASSERT_EQ(rect.width, 20);
    ASSERT_EQ(rect.height, 10);
    const Pixel centre = rect.at(10, 5);
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.g, 0);
    EXPECT_EQ(centre.a, 255);

    const Picture circle = picture("b/c/circle.png");
    ASSERT_EQ(circle.width, 24);
    const Pixel inside = circle.at(12, 12);
    // The green of the fill "#40c040", unchanged by the style, which adds an outline alone.
    EXPECT_EQ(inside.g, 0xc0);
    EXPECT_EQ(inside.a, 255);
    // The four corners and a point near the diagonal. The outline is 3 wide on a radius of 9 and
    // so reaches 10.5 from the centre, while the middle of pixel (3, 3) is about 12 away.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {23, 0}, {0, 23}, {23, 23}, {3, 3}}) {
        EXPECT_EQ(circle.at(x, y).a, 0) << x << "," << y;
    }
    // The style's outline, over the edge of the circle, is darker than the fill.
    const Pixel edge = circle.at(12, 3);
    // The middle of this pixel is about 8.5 from the circle's centre, inside the outline's band
    // from 7.5 to 10.5, so it is fully covered.
    EXPECT_EQ(edge.a, 255);
    // The outline "#102040" adds up to 16 + 32 + 64 = 112 and the fill to 64 + 192 + 64 = 320, so
    // the outline stays below half, 160.
    EXPECT_LT(edge.brightness(), inside.brightness() / 2);
    // Curved edges are smoothed rather than cut.
    bool softEdge = false;
    // The circle with its outline tops out at y = 12 - 10.5 = 1.5, halfway through row 1, so some
    // pixels of that row must be partly covered.
    for (int x = 0; x < 24; ++x) softEdge |= circle.at(x, 1).a > 0 && circle.at(x, 1).a < 255;
    EXPECT_TRUE(softEdge);
}

TEST_F(ArtToolDrawing, ColourChangesAndGradientsTakeEffect) {
    const Picture shades = picture("shades.png");
    const Pixel darkened = shades.at(5, 10);
    // Half of 255 is 127.5, so the tolerance of 1 admits rounding either way.
    EXPECT_NEAR(darkened.r, 128, 1);
    // The gradient's line runs from 0 to 1 over the shape's own box, here rows 20 to 40. Row 21 is
    // about 7.5% of the way down and row 38 about 92.5%, which leaves roughly 236 of blue and of
    // green. Read as pixels of the whole picture, the same line would make the top green.
    const Pixel top = shades.at(5, 21);
    const Pixel bottom = shades.at(5, 38);
    EXPECT_GT(top.b, 200);
    EXPECT_GT(bottom.g, 200);
    EXPECT_GT(top.b, bottom.b);
}

TEST_F(ArtToolDrawing, ComponentsTakeTheirParametersAndRepeat) {
    const Picture parts = picture("parts.png");
    for (int copy = 0; copy < 3; ++copy) {
        // The dot is centred on (5, 5) and moves by 10 for each copy, giving centres at x = 5, 15
        // and 25. Blue without red shows that "with" replaced the component's red default.
        const Pixel dot = parts.at(5 + 10 * copy, 5);
        EXPECT_EQ(dot.b, 255) << copy;
        EXPECT_EQ(dot.r, 0) << copy;
    }
    EXPECT_EQ(parts.at(35, 5).a, 0);  // no fourth copy
}

TEST_F(ArtToolDrawing, ShadowsFallSoftlyAndClipsCut) {
    const Picture shadow = picture("shadow.png");
    // The square covers rows 5 to 25 and its shadow, moved down by 10, rows 15 to 35, so white
    // must win where they overlap.
    EXPECT_EQ(shadow.at(15, 15).r, 255);  // the shape over its shadow
    // Row 30 is below the square but well inside the shadow, so what shows here is the shadow
    // alone: dark and mostly opaque.
    const Pixel below = shadow.at(15, 30);
    EXPECT_GT(below.a, 100);
    EXPECT_LT(below.brightness(), 30);
    EXPECT_LT(shadow.at(15, 36).a, below.a);  // falling off, not a hard copy
    // Row 36 lies just past the shadow's edge at 35, where the blur still leaves a trace. By row
    // 39 a blur of 2 must have run out.
    EXPECT_EQ(shadow.at(15, 39).a, 0);

    const Picture clipped = picture("clipped.png");
    // The clip keeps x from 0 to 10 of a square 20 wide, so one sample lies on either side of the
    // cut.
    EXPECT_EQ(clipped.at(5, 10).a, 255);
    EXPECT_EQ(clipped.at(15, 10).a, 0);
}

TEST_F(ArtToolDrawing, TextMakesPixelsAroundItsPoint) {
    const Picture text = picture("text.png");
    ASSERT_EQ(text.width, 120);
    // The text is centred on x = 60, so its two words fall on either side of that column. The
    // floor of 40 pixels is loose because the exact count depends on the glyphs; it shows that
    // both scripts found a font with something to draw.
    EXPECT_GT(text.inked(0, 0, 60, 40), 40);   // the Chinese word
    EXPECT_GT(text.inked(60, 0, 120, 40), 40);  // the Latin one
    EXPECT_EQ(text.inked(0, 0, 120, 3), 0);     // centred on the line, not hanging off it
    EXPECT_EQ(text.inked(0, 37, 120, 40), 0);
}

TEST_F(ArtToolDrawing, DigitStripsHaveOneInkedCellPerCharacter) {
    const Picture digits = picture("digits.png");
    // The strip starts at '-' and goes on to '9' in character order, so '0' is cell 3, '1' is cell
    // 4 and '8' is cell 11. The tests below index cells by these numbers.
    ASSERT_EQ(digits.width, 12 * 13);  // "-./0123456789"
    ASSERT_EQ(digits.height, 18);
    std::vector<int> ink;
    for (int cell = 0; cell < 13; ++cell) {
        // Counts one cell from its left edge up to the next cell's, over the full height. An empty
        // cell would mean a character that was not drawn.
        ink.push_back(digits.inked(cell * 12, 0, cell * 12 + 12, 18));
        EXPECT_GT(ink.back(), 3) << "cell " << cell;
    }
    EXPECT_LT(ink[1], ink[11]);  // '.' holds less ink than '8'
    EXPECT_LT(ink[4], ink[11]);  // and so does '1'
    // The digits share one baseline: '0' and '8' end on the same row.
    auto lowest = [&](int cell) {
        // Scans one row at a time from the bottom up and gives the first row with ink, or -1 for
        // an empty cell. Two empty cells would compare equal, but the ink check above has failed
        // by then.
        for (int y = 17; y >= 0; --y) {
            if (digits.inked(cell * 12, y, cell * 12 + 12, y + 1)) return y;
        }
        return -1;
    };
    EXPECT_EQ(lowest(3), lowest(11));
}

TEST(ArtTool, NamedFilesAreTheOnlyOnesDrawnAndReplaceOldOnes) {
    // The output folder here is the folder of the recipes itself, so that an old parts.png already
    // lies where the tool has to write.
    TempDir dir;
    dir.write("library.json", kLibrary);
    const std::string book = dir.write("book.json", kBook);
    dir.write("parts.png", "an old picture");
    // Names after the output folder pick pictures from the book, spelt as its "file" entries are.
    ProcessResult result = runArt({book, dir.path().string(), "parts.png", "a/fill.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The old content was plain text, which loads as width 0, so a width of 40 proves that the
    // file was replaced.
    EXPECT_EQ(load(dir.file("parts.png")).width, 40);
    EXPECT_EQ(load(dir.file("a/fill.png")).width, 20);
    // The folder "b" belongs to the circle, which was not asked for, so not even its folder may be
    // made.
    EXPECT_FALSE(std::filesystem::exists(dir.file("b")));
    EXPECT_EQ(filesBelow(dir.path()), 4u);  // the two recipe files and the two pictures
}

// A picture whose file ends in .svg is a drawing of the picture's size: its
// shapes as paths in their colours, a soft shadow as an embedded picture.
TEST(ArtTool, SvgFilesAreDrawingsOfThePicturesSize) {
    TempDir dir;
    const std::string book = dir.write("book.json", R"({"pictures": [
      {"file": "icons/mark.svg", "width": 30, "height": 40, "layers": [
        {"type": "rect", "x": 5, "y": 5, "w": 20, "h": 20, "fill": "#ff0000",
         "shadow": {"dx": 0, "dy": 10, "blur": 2, "colour": "#000000"}}]}]})");
    // Without names the whole book is drawn, here one picture, and the folder "icons" is made on
    // the way.
    ProcessResult result = runArt({book, dir.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::string svg = readFile(dir.file("icons/mark.svg"));
    // rfind with position 0 can match nowhere but at the very start, so this is a "starts with"
    // test. The other tests use the same form.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u) << svg.substr(0, 80);
    EXPECT_NE(svg.find(R"(width="30px" height="40px")"), std::string::npos);
    EXPECT_NE(svg.find("<path"), std::string::npos);
    // The fill "#ff0000" as the drawing writes it, in percentages.
    EXPECT_NE(svg.find("rgb(100%,0%,0%)"), std::string::npos);
    EXPECT_NE(svg.find("<image"), std::string::npos);
    EXPECT_EQ(filesBelow(dir.path()), 2u);  // the book and the drawing, no part file left
}

TEST(ArtTool, FaultyBooksStopBeforeAnyPictureAndSayWhere) {
    // A sound picture that comes first in the books made by second() and layer(). If the tool drew
    // while it was still checking, this one would be on disk before the faulty one was reached.
    const std::string good = R"({"file": "good.png", "width": 4, "height": 4, "layers": []})";
    // Puts a recipe behind the good one, which is why the expected messages speak of picture 2.
    auto second = [&](const std::string& recipe) { return R"({"pictures": [)" + good + ", " + recipe + "]}"; };
    // Wraps layers in a 16 by 16 picture. The text is one or more whole layers with their braces,
    // so the first of them is "layer 1" in a message.
    auto layer = [&](const std::string& fields) {
        return second(R"({"file": "bad.png", "width": 16, "height": 16, "layers": [)" + fields + "]}");
    };
    // For faults that need definitions. Those come as a bare member such as "components": {...},
    // without outer braces, and the faulty picture is the first and only one.
    auto library = [&](const std::string& definitions, const std::string& fields) {
        return R"({)" + definitions + R"(, "pictures": [{"file": "bad.png", "width": 16, "height": 16, "layers": [)" +
               fields + "]}]}";
    };
    // Left without braces so that a case can add the one key it is about. The required fields are
    // all present, so the added key is the sole fault.
    const std::string circle = R"("type": "circle", "cx": 8, "cy": 8, "r": 4)";
    struct Case {
        std::string book;
        std::string message;  // a piece of the complaint
    };
    // Each book is meant to hold a single fault, so the complaint does not depend on the order of
    // the tool's checks. Nested layers are numbered by their path: in "layer 1.1.1" the bad entry
    // sits two groups deep.
    const Case cases[] = {
        {"{\"pictures\": [", "not a JSON document"},
        {"[]", "not a JSON object"},
        {R"({"pics": []})", "has the unknown key \"pics\""},
        {R"({"pictures": 3})", "\"pictures\" must be a list"},
        {second("3"), "picture 2 is not an object"},
        {second(R"({"file": "bad.png", "width": 0, "height": 4, "layers": []})"),
         "picture 2 (bad.png) \"width\" must be a whole number from 1 to 4096"},
        {second(R"({"file": "bad.png", "width": 12.5, "height": 4, "layers": []})"), "\"width\""},
        {second(R"({"file": "bad.png", "width": 4, "height": 5000, "layers": []})"), "\"height\""},
        {second(R"({"file": "bad.png", "width": 4, "height": 4})"), "lacks the required \"layers\""},
        {second(R"({"file": "bad.png", "width": 4, "height": 4, "layers": [], "colour": 1})"),
         "the unknown key \"colour\""},
        {layer(R"({"type": "blob"})"), "picture 2 (bad.png) layer 1: \"type\" must be rect, circle"},
        {layer(R"({"type": "circle", "cx": 8, "cy": 8})"), "layer 1: lacks the required \"r\""},
        {layer(R"({"type": "rect", "w": -1, "h": 4})"), "\"w\" must be a number from 0"},
        {layer("{" + circle + R"(, "fill": "#12345"})"), "\"fill\" must be a colour"},
        {layer("{" + circle + R"(, "fill": "#ff0000*2"})"), "\"fill\" must be a colour"},
        {layer("{" + circle + R"(, "stroke": {"stops": []}})"), "\"stroke\" must be a colour or a gradient"},
        {layer("{" + circle + R"(, "fill": {"linear": [0, 0, 1], "stops": []}})"), "\"linear\" must be a list of 4"},
        {layer("{" + circle + R"(, "fill": {"linear": [0, 0, 0, 1], "stops": [[0, "#fff"]]}})"), "\"stops\""},
        {layer("{" + circle + R"(, "colour": "#ffffff"})"), "the unknown key \"colour\""},
        {layer("{" + circle + R"(, "opacity": 2})"), "\"opacity\" must be a number from 0 to 1"},
        {layer(R"({"type": "path", "d": "M 0 0 L 4"})"), "\"d\" must be a path"},
        {layer(R"({"type": "path", "d": "4 4 L 5 5"})"), "\"d\" must be a path"},
        {layer(R"({"type": "text", "text": "", "size": 12})"), "non-empty \"text\""},
        {layer(R"({"type": "text", "text": "x", "size": 12, "font": "comic"})"), "\"font\""},
        {layer(R"({"type": "group", "layers": [{"type": "group", "layers": [1]}, 2]})"),
         "layer 1.1.1: a layer is not an object"},
        {layer("{" + circle + R"(, "repeat": {"count": 2}, "scatter": {"area": [0, 0, 1, 1]}})"), "not both"},
        {layer("{" + circle + R"(, "clip": {"type": "text"}})"), "\"clip\" must be a shape"},
        {layer("{" + circle + R"(, "style": "missing"})"), "the unknown style \"missing\""},
        {layer(R"({"use": "missing"})"), "the unknown component \"missing\""},
        {library(R"("components": {"dot": {"params": {"c": "#ff0000"}, "layers": [{)" + circle + R"(, "fill": "$c"}]}})",
                 R"({"use": "dot", "with": {"size": 3}})"),
         "component \"dot\" has no parameter \"size\""},
        {library(R"("components": {"dot": {"layers": [{)" + circle + R"(, "fill": "$c"}]}})", R"({"use": "dot"})"),
         "component \"dot\" has no parameter \"$c\""},
        {library(R"("components": {"loop": {"layers": [{"use": "loop"}]}})", R"({"use": "loop"})"), "a loop?"},
        {second(R"({"file": "bad.png", "strip": {"cell": [10, 10]}, "width": 4})"), "a strip's size comes from"},
        {second(R"({"file": "bad.png", "strip": {"cell": [10.5, 10]}})"), "\"cell\""},
        {second(R"({"file": "bad.png", "strip": {"cell": [10, 10], "first": "ab"}})"), "\"first\""},
        {second(R"({"file": "/abs.png", "width": 4, "height": 4, "layers": []})"), "\"file\" must be a relative path"},
        {second(R"({"file": "../up.png", "width": 4, "height": 4, "layers": []})"), "\"file\""},
        {second(R"({"file": "a//b.png", "width": 4, "height": 4, "layers": []})"), "\"file\""},
        {second(R"({"file": "pic.bmp", "width": 4, "height": 4, "layers": []})"), "\"file\""},
        {second(R"({"file": "pic.svgz", "width": 4, "height": 4, "layers": []})"), "\"file\""},
        {second(good), "picture 2 (good.png) repeats a file named before"},
        {R"({"include": ["absent.json"]})", "absent.json: cannot read it"},
        {R"({"include": [3]})", "\"include\" must be a list of file names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        // A new folder for each case, so an "out" left by one case cannot affect the next.
        TempDir dir;
        const std::string book = dir.write("book.json", c.book);
        const std::string out = dir.file("out");
        ProcessResult result = runArt({book, out});
        EXPECT_EQ(result.exitCode, 1);
        // The complaint starts with the program's name and the path of the file at fault. Just the
        // folder part of the path is compared, because the fault may lie in an included file
        // rather than in book.json.
        EXPECT_EQ(result.err.rfind("zavro-art: " + dir.file(""), 0), 0u) << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        // Even the output folder must not exist, which shows that the whole book is checked before
        // anything is written.
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

TEST(ArtTool, IncludedFilesShareOneLibraryAndNameThemselvesInFaults) {
    TempDir dir;
    // Both files define a style "red". The names share one space across all includes, so the
    // second definition is a fault even though it would draw something different, and it is the
    // second file that gets named.
    dir.write("one.json", R"({"styles": {"red": {"fill": "#ff0000"}}})");
    dir.write("two.json", R"({"styles": {"red": {"fill": "#00ff00"}}})");
    const std::string twice = dir.write("twice.json", R"({"include": ["one.json", "two.json"]})");
    ProcessResult result = runArt({twice, dir.file("out")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("two.json: the name \"red\" of styles is given twice"), std::string::npos) << result.err;

    // Includes go one level deep: nested.json would be fine as an entry file but is refused when
    // another file includes it.
    dir.write("nested.json", R"({"include": ["one.json"]})");
    const std::string deep = dir.write("deep.json", R"({"include": ["nested.json"]})");
    result = runArt({deep, dir.file("out")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("nested.json: only the entry file includes others"), std::string::npos) << result.err;

    // The style "blue" is defined nowhere. The fault sits in the included file, so the message
    // must name bad.json instead of entry.json and count the picture within that file.
    dir.write("bad.json", R"({"pictures": [{"file": "x.png", "width": 4, "height": 4, "layers": [{"style": "blue"}]}]})");
    const std::string entry = dir.write("entry.json", R"({"include": ["one.json", "bad.json"]})");
    result = runArt({entry, dir.file("out")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err.rfind("zavro-art: " + dir.file("bad.json") + ": picture 1 (x.png) layer 1:", 0), 0u)
        << result.err;
}

// Exit code 1 stands for work that could not be done and 2 for a command line that makes no sense;
// scripts can tell them apart.
TEST(ArtTool, BadFilesAndCommandLinesAreRefused) {
    TempDir dir;
    dir.write("library.json", kLibrary);
    const std::string book = dir.write("book.json", kBook);
    // A plain file in the place of the output folder makes creating it fail without relying on
    // permissions, which may not bind the user who runs the tests.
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
        // Joins the arguments so that a failure shows the command line it came from; for the empty
        // list the trace is empty.
        for (const std::string& arg : c.args) line += arg + " ";
        SCOPED_TRACE(line);
        ProcessResult result = runArt(c.args);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    // Help that was asked for is a success and goes to standard output, unlike the usage errors
    // above.
    ProcessResult help = runArt({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: zavro-art", 0), 0u) << help.out;
}

TEST(ArtTool, SampleArtHasEveryPictureTheSampleLevelsShow) {
    TempDir dir;
    std::string script;
    // Writes nine lines, one shot for each bullet kind from 0 to 8, for example "3 shoot 3 90 320
    // 100", so that the pictures of all these kinds are asked for.
    for (int kind = 0; kind <= 8; ++kind)
        script += std::to_string(kind) + " shoot " + std::to_string(kind) + " 90 320 100\n";
    const std::string input = dir.write("input.txt", script);
    for (const char* layout : {"1-1", "1-2", "1-3", "2-1", "2-2", "showcase", "stress"}) {
        SCOPED_TRACE(layout);
        ProcessResult result =
            runProcess({ZAVRO_SIM_TOOL, "--assets", kAssets, "--layout", kAssets + "/level/" + layout + ".en",
                        "--input", input, "--frames", "20"});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // Shows that the shots really took place; without them the absence of complaints below
        // would prove little.
        EXPECT_NE(result.out.find("\"create_bullet\""), std::string::npos);
        // The simulator names pictures it cannot find on its error stream, so the text is searched
        // as well as the exit code checked.
        EXPECT_EQ(result.err.find("missing picture"), std::string::npos) << result.err;
    }
    // Bodies are fitted to these pictures, so their sizes are part of the rules.
    struct Size {
        std::string file;
        int width, height;
    };
    // The fonts are strips, so their width is the cell width times the number of cells: 23 * 13 =
    // 299, 16 * 12 = 192 and 19 * 10 = 190.
    const std::vector<Size> sizes = {
        {"GameImages/bullets/bullet_01.png", 37, 37}, {"GameImages/bullets/bullet_09.png", 37, 37},
        {"GameImages/blocks/wall_long.png", 128, 24}, {"GameImages/blocks/wall_short.png", 64, 24},
        {"GameImages/blocks/spikes.png", 96, 20},     {"GameImages/blocks/bomb.png", 32, 32},
        {"GameImages/public/star.png", 24, 24},        {"GameImages/font/23x32_Green.png", 23 * 13, 32},
        {"GameImages/font/16x23.png", 16 * 12, 23},    {"GameImages/font/19x32.png", 19 * 10, 32},
    };
    for (const Size& size : sizes) {
        // A missing file has width 0 and fails here under its own name, and the loop goes on to
        // report the rest.
        const Picture picture = load(kAssets + "/" + size.file);
        EXPECT_EQ(picture.width, size.width) << size.file;
        EXPECT_EQ(picture.height, size.height) << size.file;
    }
}

TEST(ArtTool, SampleArtHasThePicturesOfTheBatteryAndTheMessageBox) {
    std::vector<std::string> files = {"GameImages/cannon/navigation.png", "GameImages/bullets/tishi.png",
                                      "GameImages/cannon/energy_bar_bg.png", "GameImages/cannon/energy_bar.png",
                                      "GameImages/cannon/direction_button.png",
                                      "armature/cannon/paotaiyanwu/paoyun/yun.png",
                                      "armature/cannon/paotaiyanwu/paouyun2/sdsd1.png",
                                      "armature/xiaoloading/spinner.png",
                                      "panelkit/Dialog/MessageBox/dianying/0 (14).png"};
    // Three pictures for each of the nine kinds, 27 on top of the nine fixed names above.
    for (int kind = 0; kind <= 8; ++kind) {
        const std::string n = std::to_string(kind);
        files.push_back("GameImages/cannon/bullet_icon/" + n + ".png");
        files.push_back("GameImages/cannon/bullet_click_effect/" + n + "_normal.png");
        files.push_back("GameImages/cannon/bullet_click_effect/" + n + "_selected.png");
    }
    // A width above 0 means that the picture decodes, which is more than the file being there.
    for (const std::string& file : files) EXPECT_GT(load(kAssets + "/" + file).width, 0) << file;
}

}  // namespace
}  // namespace zavro::test
