// zavro edit, played headless as a designer works: objects placed, moved,
// removed, turned and routed with the mouse and keys, undone and redone,
// the record changed in the inspector, saved; the saved level built by the
// battle's own controller and by zavro-sim with the same objects; a file
// that does not parse shown with its message and never written; F5 into
// the battle and Escape back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include "ProgramRunner.h"
#include "battle/BattleStage.h"
#include "data/GameLevelData.h"
#include "data/LevelLayout.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/files/FileUtils.h"
#include "engine/store/KeyValueStore.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "support/TempDir.h"

namespace zavro::test {
namespace {

namespace fs = std::filesystem;

// Level 1-1 on the editor's canvas: the field stands 320 to the right of
// the layout's origin, so its imps are at (540, 700) and (740, 700) and
// its wall at (640, 560).
constexpr const char* kLevel = "1-1";

// The document comes back even when the text does not parse, and the error stays inside it. An
// XMLDocument cannot be copied, so the pointer is what lets a caller hand it on, as startLevel
// takes it below.
std::unique_ptr<tinyxml2::XMLDocument> parsed(const std::string& text) {
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    document->Parse(text.c_str(), text.size());
    return document;
}

// A layout that cannot be read gives an empty list here instead of an error, so callers check the
// count before they compare anything.
std::vector<LayoutObject> objectsOf(const std::string& layout) {
    std::unique_ptr<tinyxml2::XMLDocument> document = parsed(layout);
    return readLayoutObjects(document.get()).value_or(std::vector<LayoutObject>{});
}

// The result points into the catalogue and is valid only while that document lives. The catalogue
// must have a root element. A missing id reads as 0, so such a record never matches level 1-1, and
// of two records with the same ids the first wins.
const tinyxml2::XMLElement* recordOf(const tinyxml2::XMLDocument& catalogue, int world, int level) {
    for (const tinyxml2::XMLElement* e = catalogue.RootElement()->FirstChildElement("level"); e;
         e = e->NextSiblingElement("level")) {
        if (e->IntAttribute("world_id") == world && e->IntAttribute("level_id") == level) return e;
    }
    return nullptr;
}

// Every "name" of the dumped tree, with the text of the labels that have
// one, and the class of the tree's root.
void collectNames(const nlohmann::json& node, std::vector<std::string>& names) {
    // An empty vector is the sign of the root: the entry pushed here makes it non-empty before the
    // children are visited, so they add no class. Each tree therefore needs a vector of its own.
    if (names.empty()) names.push_back("class:" + node.value("class", std::string()));
    if (node.contains("name") && node["name"].is_string() && !node["name"].get<std::string>().empty()) {
        std::string name = node["name"];
        // A label becomes one string, such as "inspector.level.bullets.value=7", so one search
        // checks the name and the text together.
        if (node.contains("text") && node["text"].is_string()) name += "=" + node["text"].get<std::string>();
        names.push_back(name);
    }
    if (!node.contains("children")) return;
    for (const nlohmann::json& child : node["children"]) collectNames(child, names);
}

// Every run works on a private copy of one layout and the catalogue, so saving cannot touch the
// repository. A test plays a script through edit(), then looks at the files it left or at the
// trees it dumped.
class EditorRunTest : public ::testing::Test {
protected:
    void SetUp() override { freshSources(); }

    // The sources of 1-1 as the repository holds them.
    void freshSources() {
        // The old copy has to go first, because copy_file fails when its target exists and the
        // table test calls this once per case.
        fs::remove_all(sources);
        fs::create_directories(sources / "level");
        fs::create_directories(sources / "xml_data");
        fs::copy_file(fs::path(ZAVRO_TEST_SOURCE_ASSETS) / "level" / "1-1.xml", sources / "level" / "1-1.xml");
        fs::copy_file(fs::path(ZAVRO_TEST_SOURCE_ASSETS) / "xml_data" / "LevelProperty.xml",
                      sources / "xml_data" / "LevelProperty.xml");
        // Read before the program runs, these are the exact bytes that an edit must leave alone
        // everywhere else.
        originalLayout = readFile(layoutFile());
        originalCatalogue = readFile(catalogueFile());
    }

    std::string layoutFile() const { return (sources / "level" / "1-1.xml").string(); }
    std::string catalogueFile() const { return (sources / "xml_data" / "LevelProperty.xml").string(); }

    // The target is a level's name or a path to a file. Each call writes script.txt anew, and the
    // leading wait comes before the caller's first gesture.
    ProcessResult edit(const std::string& target, const std::string& script) {
        return runZavro({"edit", target, "--sources", sources.string(), "--headless", "--script",
                         dir.write("script.txt", "wait 2\n" + script)});
    }

    // The dumps of a run, one per "dump" line, each as the names it shows.
    static std::vector<std::vector<std::string>> dumpsOf(const ProcessResult& run) {
        std::vector<std::vector<std::string>> dumps;
        std::istringstream lines(run.out);
        for (std::string line; std::getline(lines, line);) {
            // With exceptions off, a line that is not JSON yields a discarded value, so other
            // output between the dumps is passed over.
            nlohmann::json tree = nlohmann::json::parse(line, nullptr, false);
            if (tree.is_discarded()) continue;
            // The new, empty vector must be in place before collectNames runs, since that is how
            // it recognises the root.
            dumps.emplace_back();
            collectNames(tree, dumps.back());
        }
        return dumps;
    }

    // Any part of an entry matches. "editor.status=Nothing" finds every status that begins so, and
    // a bare "palette.devil.imp" finds the entry whatever text it carries.
    static bool shows(const std::vector<std::string>& names, const std::string& text) {
        for (const std::string& name : names) {
            if (name.find(text) != std::string::npos) return true;
        }
        return false;
    }

    // Must stay above sources, whose initialiser calls dir.path(): members are initialised in the
    // order they are declared.
    TempDir dir;
    fs::path sources = dir.path() / "src";
    std::string originalLayout;
    std::string originalCatalogue;
};

// The whole saved file is compared as text, so an edit may change its own attributes and nothing
// else, neither spacing nor the order of other objects. Canvas x less 320 gives the layout's px,
// while y is the same and grows upwards.
TEST_F(EditorRunTest, EditsWithTheMouseAndKeysAreSavedAsTheShippedFilesAreWritten) {
    // Left open before "/>" so that a case can append attributes, as the wheel does: three notches
    // of 15 degrees give blockAngel 45. The cases that place an object add "/>" and the line's
    // end, and the new element follows on its own line.
    const std::string wall = R"(<block blockName="wall_long" px="320" py="560" blockType="0")";
    // The removal cases also take the line break and the eight spaces after it, so no blank line
    // may remain. For the drag, 540 to 603 and 700 to 644 move the imp by 63 and -56, from (220,
    // 700) to (283, 644); the grid of 10 makes that (280, 640).
    const std::string imp = R"(<collide px="220" py="700" collideName="imp" isYing="0"/>)";
    const struct {
        const char* what;
        // Coordinates are the canvas's. In the route case the clicks at 500 and 780 become 180 and
        // 460, y 561 snaps to 560, and the touch after Enter must add no third point.
        const char* script;
        // What the saved layout holds in place of `from`, or nothing new.
        std::string from;
        // Attributes have a fixed place in the file, whatever order they were set in: the circle
        // case sets center first, yet blockSpeed is written before it.
        std::string to;
    } cases[] = {
        {"a drag moves an object onto the grid", "drag 540 700 603 644 6\n", imp,
         R"(<collide px="280" py="640" collideName="imp" isYing="0"/>)"},
        {"with Shift held the drag places it freely", "hold shift\ndrag 540 700 603 644 6\nhold none\n", imp,
         R"(<collide px="283" py="644" collideName="imp" isYing="0"/>)"},
        {"G turns the grid off", "key g\ndrag 540 700 541 699 2\n", imp,
         R"(<collide px="221" py="699" collideName="imp" isYing="0"/>)"},
        {"the arrows nudge the selection by a grid step", "touch 540 700\nkey left\nkey up\n", imp,
         R"(<collide px="210" py="710" collideName="imp" isYing="0"/>)"},
        {"a palette choice is placed where the field is clicked", "tap palette.devil.bear\ntouch 641 402\n",
         wall + "/>\n", wall + "/>\n        <collide px=\"320\" py=\"400\" collideName=\"bear\" isYing=\"2\"/>\n"},
        {"a kind chip changes the kind placed", "tap palette.block.bomb\ntap palette.block-kind.0\ntouch 500 300\n",
         wall + "/>\n",
         wall + "/>\n        <block blockName=\"bomb\" px=\"180\" py=\"300\" blockType=\"0\"/>\n"},
        {"Delete removes the selection", "touch 540 700\nkey delete\n", imp + "\n        ", ""},
        {"a right click removes the object under it", "rtap 540 700\n", imp + "\n        ", ""},
        {"the wheel turns a block", "wheel 640 560 3\n", wall, wall + R"( blockAngel="45")"},
        {"a route is drawn point by point", "touch 640 560\ntap inspector.roadLinkPoints.plus\n"
                                            "touch 500 560\ntouch 780 561\nkey enter\ntouch 640 300\n",
         wall, wall + R"( roadLinkPoints="180_560;460_560")"},
        {"a route point is dragged", "touch 640 560\ntap inspector.roadLinkPoints.plus\ntouch 500 560\n"
                                     "touch 780 560\nkey enter\ndrag 780 560 780 620 4\n",
         wall, wall + R"( roadLinkPoints="180_560;460_620")"},
        {"a circle centre is placed and the speed stepped", "touch 640 560\ntap inspector.center.plus\n"
                                                            "touch 640 460\ntap inspector.blockSpeed.plus\n",
         wall, wall + R"( blockSpeed="60" center="320_460")"},
        {"undo takes a drag back in one step", "drag 540 700 603 644 6\nkey ctrl+z\n", "", ""},
        {"redo brings it again", "drag 540 700 603 644 6\nkey ctrl+z\nkey ctrl+y\n", imp,
         R"(<collide px="280" py="640" collideName="imp" isYing="0"/>)"},
        {"the undo button and Ctrl+Shift+Z", "rtap 540 700\ntap inspector.undo\nkey ctrl+shift+z\ntap inspector.undo\n",
         "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp ran once for the whole table, and the case before has saved over the layout.
        freshSources();
        // Saving comes last in every case, the undone ones too, so those prove that an edit taken
        // back leaves the file's bytes as they were.
        ProcessResult run = edit(kLevel, std::string(c.script) + "key ctrl+s\n");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string expected = originalLayout;
        // An empty `from` marks a case that must leave the layout as it was.
        if (!c.from.empty()) {
            std::size_t at = expected.find(c.from);
            // Stops the case if the shipped layout no longer holds this text; replace would throw
            // on npos. Only the first match is replaced, and the px in each text tells the two
            // imps apart.
            ASSERT_NE(at, std::string::npos);
            expected.replace(at, c.from.size(), c.to);
        }
        EXPECT_EQ(readFile(layoutFile()), expected);
        // Changing objects must not make the save rewrite the catalogue.
        EXPECT_EQ(readFile(catalogueFile()), originalCatalogue);
    }
}

TEST_F(EditorRunTest, TheInspectorChangesTheRecordWithinItsLimits) {
    // The dump stands before the save, so the status line still tells of the last press, the one
    // that added item 10001.
    ProcessResult run = edit(kLevel,
                             "tap inspector.level.bullets.plus\ntap inspector.level.bullets.plus\n"
                             "tap inspector.level.gold_score.minus\n"
                             "tap inspector.level.disenable_energy.minus\ntap inspector.level.disenable_energy.minus\n"
                             "tap inspector.level.assist_items.plus\ndump\nkey ctrl+s\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::vector<std::string>> dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(shows(dumps[0], "editor.status=Level: assist_items set to 10001"));
    EXPECT_TRUE(shows(dumps[0], "inspector.level.bullets.value=7"));
    tinyxml2::XMLDocument catalogue;
    // Parse copies the text into the document, so the temporary string may go at the end of this
    // statement.
    ASSERT_EQ(catalogue.Parse(readFile(catalogueFile()).c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* record = recordOf(catalogue, 1, 1);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->IntAttribute("bullets"), 7);
    EXPECT_EQ(record->IntAttribute("gold_score"), 8500);
    // Asked for as text because IntAttribute gives 0 both for "0" and for no attribute, and after
    // two presses of minus the attribute has to be gone.
    EXPECT_FALSE(record->Attribute("disenable_energy"));
    EXPECT_STREQ(record->Attribute("assist_items"), "10001");
    EXPECT_EQ(readFile(layoutFile()), originalLayout);
}

// One list of "kind type x y" lines is made from the saved file and compared with what the
// simulator reports and with what the battle builds, so the three must agree on type, place and
// order.
TEST_F(EditorRunTest, TheSavedLevelHoldsTheSameObjectsInTheBattleAndInTheSimulator) {
    // The wheel turns the new sprint by two notches to 30 degrees. The final drag has to move the
    // second imp, from canvas (740, 700) to (760, 760), which is (440, 760) in the layout.
    ProcessResult run = edit(kLevel,
                             "tap palette.devil.ghost\ntouch 460 420\ntap palette.block.bomb\ntouch 820 380\n"
                             "tap palette.block.sprint\ntouch 700 300\nwheel 700 300 2\nkey back\n"
                             "drag 740 700 760 760 4\nkey ctrl+s\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string layout = readFile(layoutFile());
    const std::vector<LayoutObject> saved = objectsOf(layout);
    // The two imps and the wall of 1-1, with the ghost, the bomb and the sprint added.
    ASSERT_EQ(saved.size(), 6u);

    // The simulator reads the saved file and reports each object it builds.
    ProcessResult sim = runProcess({ZAVRO_SIM_TOOL, "--layout", layoutFile(), "--assets", ZAVRO_TEST_BUILT_ASSETS,
                                    "--frames", "1"});
    ASSERT_EQ(sim.exitCode, 0) << sim.err;
    std::vector<std::string> simulated;
    std::istringstream lines(sim.out);
    for (std::string line; std::getline(lines, line);) {
        // Unlike in dumpsOf, a line that is not JSON throws here: the simulator's output has to be
        // events alone.
        nlohmann::json event = nlohmann::json::parse(line);
        const std::string kind = event.value("event", "");
        if (kind != "create_devil" && kind != "create_block") continue;
        // Whole numbers keep small floating-point differences out of the text; 439.9999 and 440
        // both read 440.
        simulated.push_back(kind + " " + std::to_string(event["kind"].get<int>()) + " " +
                            std::to_string(std::lround(event["x"].get<double>())) + " " +
                            std::to_string(std::lround(event["y"].get<double>())));
    }
    std::vector<std::string> expected;
    // Kept in the file's order, which is also the order the simulator must report. A devil's type
    // is its isYing, a block's its blockType.
    for (const LayoutObject& object : saved) {
        if (const auto* devil = std::get_if<DevilElement>(&object)) {
            expected.push_back("create_devil " + std::to_string(devil->isYing) + " " +
                               std::to_string(std::lround(devil->px)) + " " + std::to_string(std::lround(devil->py)));
        } else {
            const auto& block = std::get<BlockElement>(object);
            expected.push_back("create_block " + std::to_string(block.blockType) + " " +
                               std::to_string(std::lround(block.px)) + " " + std::to_string(std::lround(block.py)));
        }
    }
    EXPECT_EQ(simulated, expected);
    EXPECT_NE(layout.find(R"(collideName="ghost" isYing="1")"), std::string::npos);
    EXPECT_NE(layout.find(R"(<collide px="440" py="760" collideName="imp")"), std::string::npos);
    EXPECT_NE(layout.find(R"(blockName="sprint" px="380" py="300" blockType="3" blockAngel="30")"), std::string::npos);

    // The battle's own stage builds the saved layout with its saved record.
    stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
    stage::KeyValueStore::setPath(":memory:");
    // Declared outside the block below, so the backend is there before the stage and outlives it.
    stage::HeadlessBackend backend(1.0f / 60, {1280, 960});
    tinyxml2::XMLDocument catalogue;
    catalogue.Parse(readFile(catalogueFile()).c_str());
    std::unique_ptr<GameLevelData> record = GameLevelData::createWithXMLItem(recordOf(catalogue, 1, 1));
    ASSERT_TRUE(record);
    {
        BattleStage battle(nullptr, BattleStage::Ticks::ByCaller);
        // No frame is run between this call and the reading of the positions, so each object still
        // stands where the layout put it.
        battle.startLevel(*record, parsed(layout));
        std::vector<std::string> built;
        for (const auto& devil : *battle.controller().allDevils()) {
            stage::Vec2 at = devil->getPositionInBox2dWorld();
            built.push_back("create_devil " + std::to_string(devil->getType()) + " " + std::to_string(std::lround(at.x)) +
                            " " + std::to_string(std::lround(at.y)));
        }
        for (const auto& block : *battle.controller().allBlocks()) {
            stage::Vec2 at = block->getPositionInBox2dWorld();
            built.push_back("create_block " + std::to_string(block->getType()) + " " + std::to_string(std::lround(at.x)) +
                            " " + std::to_string(std::lround(at.y)));
        }
        // The controller keeps devils and blocks in separate lists, while the file may mix them.
        // Two passes put the devils first and keep the file's order within each kind; rfind from 0
        // tests for a prefix.
        std::vector<std::string> devilsFirst;
        for (const std::string& line : expected) if (line.rfind("create_devil", 0) == 0) devilsFirst.push_back(line);
        for (const std::string& line : expected) if (line.rfind("create_block", 0) == 0) devilsFirst.push_back(line);
        EXPECT_EQ(built, devilsFirst);
    }
    // The path is shared by the whole process, so it is changed only after the block above has
    // destroyed the stage.
    stage::KeyValueStore::setPath("");
}

TEST_F(EditorRunTest, AFileThatDoesNotParseOpensWithItsMessageAndIsNeverWritten) {
    const std::string broken =
        "<?xml version=\"1.0\"?>\n<level>\n    <objects>\n        <collide px=\"100\" py=\"700\"\n    </objects>\n</level>\n";
    const std::string file = dir.write("cave.xml", broken);
    // Tries both ways to save, and placing, dragging, deleting, undoing and playing between them.
    // The drag starts at canvas (420, 700), where the broken object's px of 100 would stand.
    ProcessResult run = edit(file, "key ctrl+s\ntap palette.devil.imp\ntouch 600 500\ndrag 420 700 500 600\n"
                                   "tap inspector.save\nkey delete\nkey ctrl+z\nkey f5\nwait 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(readFile(file), broken);
    // Nor may a second file for the level's record appear beside it.
    EXPECT_FALSE(fs::exists(dir.file("cave.level.xml")));
    std::vector<std::vector<std::string>> dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(shows(dumps[0], "editor.open-error=" + file + ": line 4:")) << run.out;
    EXPECT_TRUE(shows(dumps[0], "editor.status=Nothing")) << run.out;
}

TEST_F(EditorRunTest, F5PlaysTheDraftInTheBattleAndEscapeComesBackAsItWas) {
    // The save comes only after the return, so the battle plays a draft that is not yet on disk.
    // The two dumps show the tree during play and after Escape.
    ProcessResult run = edit(kLevel, "tap palette.devil.crab\ntouch 640 400\nkey f5\nwait 60\ndump\n"
                                     "key escape\nwait 2\ndump\nkey ctrl+s\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::vector<std::string>> dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_TRUE(shows(dumps[0], "class:Box2dMainScene"));
    // With the palette gone from the tree, the battle has taken the editor's place instead of
    // lying over it.
    EXPECT_FALSE(shows(dumps[0], "palette.devil.imp"));
    EXPECT_TRUE(shows(dumps[1], "palette.devil.imp"));
    EXPECT_TRUE(shows(dumps[1], "editor.status=Back from playing 1-1"));
    // The crab placed before the play is still there, and still selected.
    EXPECT_TRUE(shows(dumps[1], "inspector.collideName.value=crab"));
    EXPECT_NE(readFile(layoutFile()).find(R"(collideName="crab")"), std::string::npos);
}

TEST_F(EditorRunTest, F5RefusesALevelWithoutADevilToKill) {
    // Both imps are removed and a pebble is placed, so the field is not empty: a pebble alone does
    // not count as a devil to kill.
    ProcessResult run = edit(kLevel, "rtap 540 700\nrtap 740 700\ntap palette.devil.pebble\ntouch 640 400\n"
                                     "key f5\nwait 5\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::vector<std::string>> dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(shows(dumps[0], "class:EditorScene"));
    EXPECT_TRUE(shows(dumps[0], "editor.status=Place a devil to kill first"));
}

TEST_F(EditorRunTest, ProveStartsTheSolverAndShowsThatItIsAtWork) {
    // The wait is kept short because the dump must still read "0 s". The proof is not awaited, so
    // the program also has to end with exit code 0 while the solver is at work.
    ProcessResult run = edit(kLevel, "tap inspector.prove\nwait 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::vector<std::string>> dumps = dumpsOf(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_TRUE(shows(dumps[0], "inspector.prove.running"));
    EXPECT_TRUE(shows(dumps[0], "inspector.prove.line=Proving... 0 s of at most 30 s"));
    EXPECT_TRUE(shows(dumps[0], "editor.status=Proving 1-1 with the solver"));
}

TEST_F(EditorRunTest, InAWindowTheFieldStandsBetweenTheCardsAndTheMouseEditsAsHeadless) {
    std::optional<std::string> xvfb = findProgram("xvfb-run"), env = findProgram("env");
    if (!xvfb || !env) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string shot = dir.file("window.png");
    // Starts with the drag of the headless table, so the same result is expected. One notch back
    // from 0 degrees is -15, saved as 345. This script bypasses edit() and so brings its own first
    // wait.
    const std::string script = dir.write("script.txt", "wait 2\ndrag 540 700 603 644 6\nwheel 640 560 -1\nkey ctrl+s\n"
                                                       "wait 2\nscreenshot " + shot + "\nquit\n");
    // Started directly because edit() always asks for a headless run. The -a option picks a free
    // display number, so runs side by side do not collide, and the screen is larger than the 1280
    // by 960 canvas.
    ProcessResult run = runProcess({*env, "LSAN_OPTIONS=detect_leaks=0", *xvfb, "-a", "-s", "-screen 0 1600x1200x24",
                                    ZAVRO_PROGRAM, "--assets", ZAVRO_TEST_BUILT_ASSETS, "edit", kLevel, "--sources",
                                    sources.string(), "--window", "--script", script});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Picture picture(shot);
    ASSERT_TRUE(picture.valid());
    // Only the proportions are checked, so the window may be scaled.
    EXPECT_NEAR(static_cast<double>(picture.width()) / picture.height(), 1280.0 / 960, 0.01);
    const std::string layout = readFile(layoutFile());
    EXPECT_NE(layout.find(R"(<collide px="280" py="640" collideName="imp" isYing="0"/>)"), std::string::npos);
    EXPECT_NE(layout.find(R"(blockType="0" blockAngel="345")"), std::string::npos);
}

}  // namespace
}  // namespace zavro::test
