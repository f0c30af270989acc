// check assets: the build's assets are whole, and a copy of them with one
// file gone or spoilt names that file, why, and who names it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <vector>

#include "SampleAssets.h"
#include "support/LinkedAssets.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

namespace fs = std::filesystem;

// A newline at the end adds no empty entry, so the last element is the tool's last line, its
// summary. Empty text gives an empty list.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The size is compared first because the subtraction is unsigned and would wrap for a text shorter
// than end. An empty end fits any text, which the cases below use for "no condition".
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The build's asset folder as links, with the ways a case spoils a file.
class AssetCopy : public LinkedAssets {
public:
    // Starts out whole; a case then spoils it through the methods below. They are const because
    // they change files on disk and no member, so the cases can take the copy by const reference.
    AssetCopy() : LinkedAssets(ZAVRO_TEST_BUILT_ASSETS) {}
    // The first `size` bytes of the built file.
    void truncate(const std::string& name, std::size_t size) const {
        // Reads the build's file rather than the copy's, so the result does not depend on earlier
        // changes to the copy. A size beyond the end of the file keeps all of it.
        replace(name, readFile(builtAsset(name)).substr(0, size));
    }
    void append(const std::string& name, const std::string& bytes) const {
        replace(name, readFile(builtAsset(name)) + bytes);
    }
    // A data file of the game made from its XML text, as the build makes it.
    void encrypt(const std::string& name, const std::string& xml) const {
        // The plain XML is written to a folder of its own, so that it does not turn up among the
        // assets being checked.
        const std::string source = sources_.write("source.xml", xml);
        // The link has to go before the tool writes: writing through it could change the build's
        // own file, which other tests read.
        remove(name);
        ProcessResult made = runTool({"encrypt", source, file(name)});
        // A failed assertion leaves just this method, not the test that called it. The check then
        // still runs, on a copy whose file may be gone.
        ASSERT_EQ(made.exitCode, 0) << made.err;
    }

private:
    // Holds the XML sources for as long as the copy lives.
    TempDir sources_;
};

TEST(AssetCommands, TheBuiltAssetsAreWhole) {
    ProcessResult result = runTool({"check", "assets", "--assets", ZAVRO_TEST_BUILT_ASSETS});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    const std::vector<std::string> lines = linesOf(result.out);
    // Whole assets give the summary and nothing else. How many were checked is left open, so
    // adding art does not break the test.
    ASSERT_EQ(lines.size(), 1u) << result.out;
    EXPECT_TRUE(endsWith(lines[0], " assets checked: 0 missing, 0 unreadable")) << lines[0];
    EXPECT_EQ(result.err, "");
}

// The four %s are filled in order with the layout, the bullet tutorial, the devil tutorial and the
// items; a change here must be matched in the snprintf call of oneLevel. The values go in
// unescaped, so they must not hold quotes or angle brackets.
constexpr const char* kOneLevel =
    R"(<levels><level world_id="1" level_id="1" level_type="1" referred_xml="%s" bullets="5" )"
    R"(bullet_tutorial="%s" devil_block_tutorial="%s" assist_items="%s"/></levels>)";

// A level catalogue of level 1-1 alone.
std::string oneLevel(const std::string& layout, const std::string& bulletTutorial, const std::string& devilTutorial,
                     const std::string& items = "10001/10002") {
    // The template takes less than 200 characters, which leaves ample room for the short names
    // used here. Anything past 511 characters would be cut off without an error.
    char text[512];
    std::snprintf(text, sizeof text, kOneLevel, layout.c_str(), bulletTutorial.c_str(), devilTutorial.c_str(),
                  items.c_str());
    return text;
}

TEST(AssetCommands, OneSpoiltFileGivesItsLine) {
    // Stops after the parser's error number, because what follows is the JSON library's own
    // wording. The case that uses it checks the end of the line separately.
    const std::string notJson =
        "unreadable panelkit/BatteryButton/BatteryButton.json: not JSON: [json.exception.parse_error.101]";
    // One way to spoil the copy and the report it must cause. lineStart and lineEnd enclose a part
    // that is not pinned, such as a parser's message or a byte count, and missing tells which of
    // the two counters in the summary becomes 1.
    struct Case {
        const char* what;
        std::function<void(const AssetCopy&)> spoil;
        std::string lineStart;
        std::string lineEnd;
        bool missing;
    };
    // Each case must cause exactly one complaint. Those about levels therefore swap in a catalogue
    // of one level whose other references are sound. The picture cut to 100 bytes keeps its PNG
    // signature, so it is reported as damaged instead of as no picture. A devil tutorial given as
    // 98 is looked up as 00098.png, padded to five digits.
    const Case cases[] = {
        {"a picture the code names is gone",
         [](const AssetCopy& a) { a.remove("GameImages/public/star.png"); },
         "missing GameImages/public/star.png (named by BezierStar)", "", true},
        {"a picture a widget layout names is gone",
         [](const AssetCopy& a) { a.remove("GameImages/cannon/direction_button.png"); },
         "missing GameImages/cannon/direction_button.png (named by panelkit/BatteryButton/BatteryButton.json)", "",
         true},
        {"a bullet kind's picture is truncated",
         [](const AssetCopy& a) { a.truncate("GameImages/bullets/bullet_03.png", 100); },
         "unreadable GameImages/bullets/bullet_03.png: a PNG that does not decode (truncated or damaged) "
         "(named by Box2dBullet)",
         "", false},
        {"a picture is no picture",
         [](const AssetCopy& a) { a.replace("GameImages/cannon/change_bullet_effect/4.png", "GIF89a"); },
         "unreadable GameImages/cannon/change_bullet_effect/4.png: not a picture (named by Box2dMainLayer)", "",
         false},
        {"a widget layout is cut short",
         [](const AssetCopy& a) { a.replace("panelkit/BatteryButton/BatteryButton.json", R"({"root": )"); }, notJson,
         "(named by ArtilleryBatteryLayer)", false},
        {"a widget layout has no known widget",
         [](const AssetCopy& a) {
             // This is valid JSON, so it gets past the parser and fails on the widget type
             // instead.
             a.replace("panelkit/BatteryButton/BatteryButton.json", R"({"root": {"type": "Planet"}})");
         },
         "unreadable panelkit/BatteryButton/BatteryButton.json: no widget of a known type at its root "
         "(named by ArtilleryBatteryLayer)",
         "", false},
        {"an armature's bone picture is gone",
         [](const AssetCopy& a) { a.remove("armature/hit_wall/ring.png"); },
         "missing armature/hit_wall/ring.png (named by armature/hit_wall/peng.ExportJson)", "", true},
        {"an armature file has no armatures",
         [](const AssetCopy& a) { a.replace("armature/hit_wall/peng.ExportJson", R"({"bones": []})"); },
         "unreadable armature/hit_wall/peng.ExportJson: no armatures list (named by ResourceManager)", "", false},
        {"a particle file's texture is gone",
         [](const AssetCopy& a) {
             // Changes one texture name inside an otherwise sound file; 10 is the length of
             // "xingji.png". Should the built file stop naming that texture, find gives npos and
             // replace throws, so the case cannot pass by accident.
             std::string plist = readFile(builtAsset("armature/goumai/xinglizi/1/1.plist"));
             plist.replace(plist.find("xingji.png"), 10, "gone.png");
             a.replace("armature/goumai/xinglizi/1/1.plist", plist);
         },
         // Not beside the particle file: then below the root.
         "missing gone.png (named by armature/goumai/xinglizi/1/1.plist)", "", true},
        {"a particle file is no property list",
         [](const AssetCopy& a) { a.replace("armature/goumai/xinglizi/1/1.plist", "<html/>"); },
         "unreadable armature/goumai/xinglizi/1/1.plist: not a property list of particle values (named by BagPanel)",
         "", false},
        {"a sound is no sound",
         [](const AssetCopy& a) { a.replace("GameSound/shoot.mp3", "silence"); },
         "unreadable GameSound/shoot.mp3: not an MP3, WAV or Ogg sound (named by Box2dMainLayer)", "", false},
        {"a sound is cut short after its first bytes",
         [](const AssetCopy& a) { a.replace("GameSound/ui_close.mp3", "RIFF"); },
         "unreadable GameSound/ui_close.mp3: not an MP3, WAV or Ogg sound (named by Box2dMainLayer)", "", false},
        {"a world's music is gone",
         [](const AssetCopy& a) { a.remove("GameSound/music/stage-3.mp3"); },
         "missing GameSound/music/stage-3.mp3 (named by Box2dMainLayer (world 3))", "", true},
        {"a data file does not decrypt",
         [](const AssetCopy& a) { a.replace("xml_data/ObjectProperty.xml.en", std::string(32, 'x')); },
         "unreadable xml_data/ObjectProperty.xml.en: not an XML document once decrypted (wrong key or damaged file)",
         "(named by GameItemManager)", false},
        {"a data file is not whole blocks",
         [](const AssetCopy& a) { a.append("xml_data/TutorialDialog.xml.en", "partial"); },
         "unreadable xml_data/TutorialDialog.xml.en: ", " bytes, not a whole number of 16-byte blocks "
         "(named by StoryManager)", false},
        {"a level's layout is gone",
         [](const AssetCopy& a) { a.encrypt("xml_data/LevelProperty.xml.en", oneLevel("lonely", "3", "3")); },
         "missing level/lonely.en (named by level 1-1 (referred_xml))", "", true},
        {"a level's devil tutorial picture is gone",
         [](const AssetCopy& a) { a.encrypt("xml_data/LevelProperty.xml.en", oneLevel("1-1", "3", "98")); },
         "missing GameImages/devil_tutorial/00098.png (named by level 1-1 (devil_block_tutorial))", "", true},
        {"a level's bullet tutorial is gone",
         [](const AssetCopy& a) {
             // The armature belongs to bullet tutorial 3, which the catalogue written next makes
             // level 1-1 ask for.
             a.remove("armature/tutorial/niuzidan/niuzidan.ExportJson");
             a.encrypt("xml_data/LevelProperty.xml.en", oneLevel("1-1", "3", "3"));
         },
         "missing armature/tutorial/niuzidan/niuzidan.ExportJson (named by level 1-1 (bullet_tutorial))", "", true},
        {"a level offers an item without a picture",
         [](const AssetCopy& a) {
             // Item 10001 has its picture and 10077 has none, so the list must be split at the
             // slash and each item looked up by itself.
             a.encrypt("xml_data/LevelProperty.xml.en", oneLevel("1-1", "3", "3", "10001/10077"));
         },
         "missing GameImages/items/item_10077.png (named by level 1-1 (assist_items))", "", true},
        {"a level's sticker is gone",
         [](const AssetCopy& a) { a.remove("GameImages/pasters/paster_4_17.png"); },
         "missing GameImages/pasters/paster_4_17.png (named by level 4-17 (sticker))", "", true},
        {"a level layout's devil has no animation",
         [](const AssetCopy& a) {
             // The block is one that has a picture, which leaves the unknown collideName as the
             // single fault.
             a.encrypt("level/1-1.en", R"(<level><objects><collide px="220" py="700" collideName="ghostly"/>)"
                                       R"(<block blockName="wall_long" px="320" py="560" blockType="0"/>)"
                                       R"(</objects></level>)");
             // The catalogue makes level 1-1 name this layout, so the complaint about its contents
             // can be traced to level/1-1.en.
             a.encrypt("xml_data/LevelProperty.xml.en", oneLevel("1-1", "3", "3"));
         },
         "missing armature/devil_effect/ghostly/ghostly.ExportJson (named by level/1-1.en)", "", true},
        {"a level layout's block has no picture",
         [](const AssetCopy& a) {
             // The reverse of the case before: no devil at all, and a block whose name has no
             // picture.
             a.encrypt("level/1-1.en", R"(<level><objects><block blockName="cloud" px="320" py="560"/>)"
                                       R"(</objects></level>)");
             a.encrypt("xml_data/LevelProperty.xml.en", oneLevel("1-1", "3", "3"));
         },
         "missing GameImages/blocks/cloud.png (named by level/1-1.en)", "", true},
        {"a level layout is no XML",
         [](const AssetCopy& a) {
             // 48 bytes are three whole blocks of 16, so the size check passes and the fault shows
             // after decryption. The string is built from a count because a literal would end at
             // its first zero byte.
             a.replace("level/1-1.en", std::string(48, '\0'));
             a.encrypt("xml_data/LevelProperty.xml.en", oneLevel("1-1", "3", "3"));
         },
         "unreadable level/1-1.en: not an XML document once decrypted (wrong key or damaged file)",
         "(named by level 1-1 (referred_xml))", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so the damage does not add up.
        AssetCopy copy;
        c.spoil(copy);
        ProcessResult result = runTool({"check", "assets", "--assets", copy.root()});
        EXPECT_EQ(result.exitCode, 1) << result.out;
        // Faulty assets are the result of the check and go to standard output; the error stream
        // stays empty.
        EXPECT_EQ(result.err, "");
        const std::vector<std::string> lines = linesOf(result.out);
        // One complaint and the summary. A second complaint would mean that a spoilt file drags
        // others along, for instance a broken layout whose pictures are then reported too.
        ASSERT_EQ(lines.size(), 2u) << result.out;
        EXPECT_EQ(lines[0].rfind(c.lineStart, 0), 0u) << lines[0];
        EXPECT_TRUE(endsWith(lines[0], c.lineEnd)) << lines[0];
        // Both counters are compared, so a file that is gone cannot pass as unreadable, nor the
        // other way round.
        const std::string summary = c.missing ? ": 1 missing, 0 unreadable" : ": 0 missing, 1 unreadable";
        EXPECT_TRUE(endsWith(lines[1], summary)) << lines[1];
    }
}

TEST(AssetCommands, AnEmptyFolderMissesEverything) {
    TempDir empty;
    ProcessResult result = runTool({"check", "assets", "--assets", empty.path().string()});
    EXPECT_EQ(result.exitCode, 1);
    const std::vector<std::string> lines = linesOf(result.out);
    // Stops here if there is no output, since lines.back() below needs at least one line.
    ASSERT_FALSE(lines.empty());
    // Without a level catalogue no level names a layout or a tutorial; the
    // stickers of every level are still named.
    for (const char* line : {"missing xml_data/LevelProperty.xml.en (named by GameLevelCatalogue)",
                             "missing GameImages/pasters/paster_5_20.png (named by level 5-20 (sticker))"}) {
        // Compares whole lines, unlike the cases above, so nothing may follow the closing bracket.
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    }
    // The number of missing files is left open, but none may count as unreadable: a file that is
    // absent is not also reported as damaged.
    EXPECT_TRUE(endsWith(lines.back(), " missing, 0 unreadable")) << lines.back();
}

TEST(AssetCommands, WrongCommandLines) {
    // In order: a word too many, an unknown option, and an option that lacks its value.
    expectUsageErrors({{"check", "assets", "extra"}, {"check", "assets", "--planet"}, {"check", "assets", "--assets"}});
    TempDir dir;
    // A folder that does not exist is an error of the call, with a message on the error stream and
    // no report. An empty folder, as in the test before, does get a report on standard output.
    // Both exit with 1.
    ProcessResult noFolder = runTool({"check", "assets", "--assets", dir.file("absent")});
    EXPECT_EQ(noFolder.exitCode, 1);
    EXPECT_NE(noFolder.err.find("no asset folder"), std::string::npos) << noFolder.err;
    EXPECT_EQ(noFolder.out, "");
}

}  // namespace
}  // namespace zavro::test
