// dump: every kind on the sample assets, as the game's readers see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "SampleAssets.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

using nlohmann::json;

// Runs the tool's dump command on the sample assets and compares the parsed JSON with the values
// expected of each kind of file. dumpOf starts the tool and hands back the document, or null
// together with a test failure, so a test can go straight to its comparisons. findLevel picks one
// level out of the dumped list by world and number; when there is none it records a failure and
// returns an empty object, in which later lookups find null and fail as comparisons. Encrypted and
// plain inputs must dump alike, and unreadable ones must print no JSON at all.
json findLevel(const json& levels, int world, int level) {
    for (const json& entry : levels) {
        if (entry["world"] == world && entry["level"] == level) return entry;
    }
    ADD_FAILURE() << "no level " << world << "-" << level;
    return json::object();
}

TEST(DumpCommands, EncryptedAssetsDumpAsTheirSources) {
    for (const SampleFile& file : kSampleFiles) {
        SCOPED_TRACE(file.source);
        json fromBuilt = dumpOf(file.kind, builtAsset(file.built));
        // Two failed dumps would both be null and so compare equal; this keeps them from counting
        // as a match.
        EXPECT_FALSE(fromBuilt.empty());
        EXPECT_EQ(fromBuilt, dumpOf(file.kind, sourceAsset(file.source)));
    }
}

TEST(DumpCommands, StringsHoldEveryKeyTheGameLooksUp) {
    json strings = dumpOf("strings", builtAsset("xml_data/strings.xml.en"));
    for (const char* key :
         {"login_failed_title", "login_failed_message", "checkin_failed_title", "checkin_failed_message",
          "shop_load_failed_title", "shop_load_failed_message", "shop_buy_item_failed_title",
          "shop_failed_not_enoungh_stone", "shop_failed_other_message", "shop_failed_http_message",
          "shop_buy_item_success_title", "popup_shop_title_prefix", "popup_shop_price_prefix",
          "popup_shop_find_item_failed", "use_item_failed_title", "use_item_failed_lack_message",
          "use_item_failed_http_message", "buy_unlock_too_far_title", "buy_unlock_too_far_message"}) {
        // Looking up an absent key with [] would insert a null, so its presence is tested first.
        ASSERT_TRUE(strings.contains(key)) << key;
        // The type is tested first because get<std::string>() throws on any other type.
        EXPECT_TRUE(strings[key].is_string() && !strings[key].get<std::string>().empty()) << key;
    }
}

TEST(DumpCommands, LevelsInKeyOrderWithEveryField) {
    json levels = dumpOf("levels", builtAsset("xml_data/LevelProperty.xml.en"));
    ASSERT_TRUE(levels.is_array());
    ASSERT_GE(levels.size(), 2u);
    // World and level are folded into one number: 1-3 becomes 103 and 2-1 becomes 201. This keeps
    // the order right as long as level numbers stay below 100.
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end(), [](const json& a, const json& b) {
        return a["world"].get<int>() * 100 + a["level"].get<int>() <
               b["world"].get<int>() * 100 + b["level"].get<int>();
    }));

    json timed = findLevel(levels, 2, 1);
    EXPECT_EQ(timed["type"], 2);
    EXPECT_EQ(timed["gameTime"], 60);
    EXPECT_EQ(timed["referredXml"], "2-1");
    // A level without its own bullets shows an empty list, not null and not a missing field.
    EXPECT_EQ(timed["bullets"], json::array());
    EXPECT_EQ(timed["assistItems"], json({10001, 10003, 10005}));
    EXPECT_EQ(timed["hasBulletTutorial"], true);
    EXPECT_EQ(timed["bulletTutorialType"], 0);  // 7 is above the highest tutorial bullet
    EXPECT_EQ(timed["hasDevilBlockTutorial"], true);
    // A string, so the leading zeros survive.
    EXPECT_EQ(timed["devilBlockTutorialResource"], "00012");

    json supplied = findLevel(levels, 1, 3);
    // A list holding one pair. The explicit json::array calls keep the outer list, since plain
    // braces around a single element can be read as a copy of that element.
    EXPECT_EQ(supplied["bullets"], json::array({json::array({2, 6})}));
    EXPECT_EQ(supplied["defaultBullet"], 2);
    EXPECT_EQ(supplied["bronze"], 2500);
    EXPECT_EQ(supplied["silver"], 4000);
    EXPECT_EQ(supplied["gold"], 6000);
    EXPECT_EQ(supplied["devilBlockTutorialResource"], "00003");
    EXPECT_EQ(findLevel(levels, 1, 1)["energyDisabled"], true);
    // Differs from the 0 seen for 2-1 above: an out-of-range type and the value dumped for 1-1 are
    // kept apart.
    EXPECT_EQ(findLevel(levels, 1, 1)["bulletTutorialType"], -100);
}

TEST(DumpCommands, ItemsInIdOrder) {
    json items = dumpOf("items", builtAsset("xml_data/ObjectProperty.xml.en"));
    ASSERT_TRUE(items.is_array());
    ASSERT_FALSE(items.empty());
    // Compares the whole object, so an added or missing field fails as well as a wrong value.
    EXPECT_EQ(items[0], json({{"id", 10001}, {"description", "Shows where your shot will go."}}));
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                               [](const json& a, const json& b) { return a["id"] < b["id"]; }));
}

TEST(DumpCommands, StoryKeepsFileOrderWithinALevel) {
    json story = dumpOf("story", builtAsset("xml_data/TutorialDialog.xml.en"));
    // Every world may bring its own dialogs; the levels come in key order,
    // so the first two are still those of 1-1 and 2-1.
    ASSERT_GE(story.size(), 2u);
    EXPECT_TRUE(std::is_sorted(story.begin(), story.end(), [](const json& a, const json& b) {
        // Pairs compare by world first and by level only when the worlds are equal.
        return std::make_pair(a["world"], a["level"]) < std::make_pair(b["world"], b["level"]);
    }));
    EXPECT_EQ(story[0]["world"], 1);
    EXPECT_EQ(story[0]["level"], 1);
    const json& lines = story[0]["lines"];
    ASSERT_EQ(lines.size(), 4u);  // the line without world and level belongs to 1-1
    EXPECT_EQ(
        lines[0],
        json({{"left", 1}, {"right", 2}, {"talking", 1}, {"content", "The devils have taken the valley!"}}));
    EXPECT_EQ(lines[3]["content"], "Ready when you are.");
    EXPECT_EQ(story[1]["world"], 2);
    EXPECT_EQ(story[1]["lines"][0]["right"], -1);
}

TEST(DumpCommands, BulletsForEveryKind) {
    json bullets = dumpOf("bullets", builtAsset("xml_data/setting.xml.en"));
    ASSERT_EQ(bullets.size(), 9u);
    // Position and type must agree, so the list has neither gaps nor repeats from 0 to 8.
    for (int kind = 0; kind < 9; ++kind) EXPECT_EQ(bullets[kind]["type"], kind);
    // JSON numbers are compared as doubles, so 0.9 has to be printed as the decimal. A float
    // widened to double would come out as 0.89999998 and fail; values such as 0.5 are exact in
    // both.
    EXPECT_EQ(bullets[0], json({{"type", 0},
                                {"explodeRadius", 38},
                                {"delayExplodeTime", 0},
                                {"restitution", 0.9},
                                {"childrenCount", 1},
                                {"childrenAngle", 0}}));
    EXPECT_EQ(bullets[2]["childrenCount"], 3);
    EXPECT_EQ(bullets[2]["childrenAngle"], 15);
    EXPECT_EQ(bullets[3]["delayExplodeTime"], 0.5);
}

TEST(DumpCommands, ShapesInMetres) {
    json shapes = dumpOf("shapes", builtAsset("xml_data/ShapeSetting.xml.en"));
    // Lets the shapes be looked up by name without relying on their place in the list; the order
    // is tested separately at the end.
    std::map<std::string, json> byName;
    for (const json& shape : shapes) byName[shape["name"]] = shape;
    // The box is 3 by 3.5 metres, the 96 by 112 pixels of the bear at 32 pixels to the metre.
    // Corners are given from the centre, starting at the top left and going counterclockwise with
    // y pointing up.
    EXPECT_EQ(byName["bear"], json({{"name", "bear"},
                                    {"shape", "box"},
                                    {"vertices", {{-1.5, 1.75}, {-1.5, -1.75}, {1.5, -1.75}, {1.5, 1.75}}}}));
    // At the same scale, a radius of 32 pixels.
    EXPECT_EQ(byName["imp"], json({{"name", "imp"}, {"shape", "circle"}, {"radius", 1.0}}));
    ASSERT_EQ(byName["spiky"]["shape"], "polygon");
    ASSERT_EQ(byName["spiky"]["vertices"].size(), 8u);
    EXPECT_EQ(byName["spiky"]["vertices"][0], json({1.25, 0.0}));
    std::vector<std::string> names;
    for (const json& shape : shapes) names.push_back(shape["name"]);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
}

TEST(DumpCommands, LayoutHoldsEveryAttribute) {
    json layout = dumpOf("layout", builtAsset("level/2-1.en"));
    ASSERT_EQ(layout["devils"].size(), 7u);  // the element outside the object list is not one
    // One devil of each kind from 0 to 6, so every value of isYing passes through the dump, and in
    // file order.
    for (int kind = 0; kind < 7; ++kind) EXPECT_EQ(layout["devils"][kind]["isYing"], kind);
    EXPECT_EQ(layout["devils"][2],
              json({{"px", 340}, {"py", 770}, {"collideName", "bear"}, {"isYing", 2}, {"blood", 4}}));
    const json& blocks = layout["blocks"];
    ASSERT_EQ(blocks.size(), 7u);
    // Braced lists of numbers become arrays of points. Lists whose inner pairs all start with a
    // string, as for blocks[1] below, become objects instead.
    EXPECT_EQ(blocks[0]["roadLinkPoints"], json({{200, 600}, {440, 600}, {440, 560}}));
    EXPECT_EQ(blocks[0]["roadLoop"], true);
    // A block without a center shows null, while a block without a route shows an empty list.
    EXPECT_EQ(blocks[0]["center"], nullptr);
    // The full set of fields for a block that circles a point. Those it makes no use of, such as
    // the route and the rotation, still appear with empty, false or zero values.
    EXPECT_EQ(blocks[1], json({{"blockName", "spikes"},
                               {"px", 320},
                               {"py", 460},
                               {"blockType", 1},
                               {"blockSpeed", 30},
                               {"blockExplodeRange", 0},
                               {"roadLinkPoints", json::array()},
                               {"roadLoop", false},
                               {"center", {320, 420}},
                               {"clockwise", 1},
                               {"rotate", false},
                               {"blockAngel", 0},
                               {"rotateLoop", false},
                               {"rotateSpeed", 0}}));
    EXPECT_EQ(blocks[2]["blockExplodeRange"], 150);
    // Angles are brought into one full turn: -90 + 360 = 270 here, and 450 - 360 = 90 for
    // blocks[5].
    EXPECT_EQ(blocks[3]["blockAngel"], 270);  // -90
    EXPECT_EQ(blocks[3]["rotateLoop"], true);
    EXPECT_EQ(blocks[3]["rotateSpeed"], 2.5);
    EXPECT_EQ(blocks[4]["roadLinkPoints"], json::array());  // a center wins over the route
    EXPECT_EQ(blocks[4]["clockwise"], 2);
    EXPECT_EQ(blocks[5]["blockAngel"], 90);  // 450
}

TEST(DumpCommands, RelativeNamesAreTakenFromTheWorkingDirectory) {
    TempDir dir;
    dir.write("mine.xml", R"(<r><s key="a" value="1"/></r>)");
    // The third argument is the tool's working directory. The bare name leads to this file only
    // from there, so a lookup in the asset folder would fail.
    EXPECT_EQ(dumpOf("strings", "mine.xml", dir.path().string()), json({{"a", "1"}}));
}

TEST(DumpCommands, TextThatIsNotUtf8StillDumps) {
    TempDir dir;
    // The bytes FF and FE occur in no valid UTF-8 text, and the JSON library's dump throws on such
    // strings by default. The test asks only that the output parses and keeps the key, leaving
    // open what stands in for the bytes.
    const std::string file = dir.write("bad.xml", "<r><s key=\"a\" value=\"\xff\xfe\"/></r>");
    json strings = dumpOf("strings", file);
    EXPECT_TRUE(strings.contains("a"));
}

TEST(DumpCommands, UnreadableFilesExitOne) {
    TempDir dir;
    // Four ways to fail: no file, broken XML, an encrypted name over noise, and a folder. The
    // noise is 32 bytes, two whole 16-byte blocks, so its length alone is no reason to refuse it.
    const std::string cases[] = {
        dir.file("absent.xml"),
        dir.write("garbage.xml", "not <xml"),
        dir.write("garbage.en", std::string(32, '\x5a')),  // decrypts to noise
        dir.path().string(),
    };
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        ProcessResult result = runTool({"dump", "levels", file});
        EXPECT_EQ(result.exitCode, 1);
        // Nothing may reach standard output on failure, so a program reading the JSON never
        // receives part of a document; the explanation goes to standard error.
        EXPECT_TRUE(result.out.empty());
        EXPECT_FALSE(result.err.empty());
    }
}

}  // namespace
}  // namespace zavro::test
