/*
 * Checks that drafts open, read and write files without disturbing them: unedited text comes back
 * byte for byte, and values read as the game reads them. A draft is opened by level number against
 * the shipped assets, or by a path in a temporary folder, where its record lies beside the layout
 * with the ending .level.xml. When a file cannot be used, open() returns nothing and fills the
 * error text.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "program/editor/LevelDraft.h"
#include "support/TempDir.h"

namespace zavro::editor {
namespace {

namespace fs = std::filesystem;

const std::string kSources = ZAVRO_TEST_SOURCE_ASSETS;

// Every story level named in the catalogue, and the layouts outside it.
std::vector<std::string> shippedLevels() {
    std::vector<std::string> levels;
    // The names come from fixed counts, 5 worlds of 20 levels from 1-1 to 5-20, and not from the
    // catalogue, so a record missing there fails the test instead of going unnoticed.
    for (int world = 1; world <= 5; ++world) {
        for (int level = 1; level <= 20; ++level) levels.push_back(std::to_string(world) + "-" + std::to_string(level));
    }
    return levels;
}

TEST(LevelDraftFilesTest, EveryShippedLevelSavesAsTheBytesItWasOpenedFrom) {
    const std::string catalogue = test::readFile(kSources + "/xml_data/LevelProperty.xml");
    for (const std::string& level : shippedLevels()) {
        std::string error;
        auto draft = LevelDraft::open(level, kSources, error);
        ASSERT_TRUE(draft) << level << ": " << error;
        EXPECT_FALSE(draft->objects().empty()) << level;
        EXPECT_EQ(draft->layoutText(), test::readFile(draft->layoutPath())) << level;
        EXPECT_EQ(draft->recordFileText(), catalogue) << level;
        // Folds world and level into one number, so a level 3-12 must give 312. Taking one
        // character for the world relies on worlds having a single digit.
        EXPECT_EQ(draft->record().game->getWorldId() * 100 + draft->record().game->getLevelId(),
                  std::stoi(level.substr(0, 1)) * 100 + std::stoi(level.substr(2)));
    }
}

TEST(LevelDraftFilesTest, LayoutsOutsideTheCatalogueRoundTripWithTheirForeignElementsAndComments) {
    for (const char* name : {"showcase.xml", "stress.xml"}) {
        test::TempDir dir;
        const std::string original = test::readFile(kSources + "/level/" + name);
        // A copy is opened, because the save below would otherwise write into the source assets.
        const std::string file = dir.write(name, original);
        std::string error;
        auto draft = LevelDraft::open(file, "", error);
        ASSERT_TRUE(draft) << error;
        EXPECT_EQ(draft->layoutText(), original) << name;
        EXPECT_FALSE(draft->modified());
        // Nothing was edited, yet this save still creates the record file, which did not exist
        // before.
        ASSERT_FALSE(draft->save());
        EXPECT_EQ(test::readFile(file), original) << name;
        EXPECT_TRUE(fs::exists(draft->recordPath())) << "the record starts from defaults and is saved";
    }
}

// The route and the angle are written in forms that need care in reading: the semicolon after
// 440_620 adds no third point, and -90 is read as 270.
TEST(LevelDraftFilesTest, ObjectsReadAsTheGameReadsThem) {
    test::TempDir dir;
    const std::string file = dir.write("route.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level>\n    <objects>\n"
        "        <collide px=\"220\" py=\"700\" collideName=\"imp\" isYing=\"0\"/>\n"
        "        <block blockName=\"wall_long\" px=\"200\" py=\"620\" blockType=\"0\" blockSpeed=\"70\"\n"
        "               roadLinkPoints=\"200_620;440_620;\" roadLoop=\"1\" blockAngel=\"-90\"/>\n"
        "    </objects>\n</level>\n");
    std::string error;
    auto draft = LevelDraft::open(file, "", error);
    ASSERT_TRUE(draft) << error;
    ASSERT_EQ(draft->objects().size(), 2u);
    ASSERT_TRUE(draft->objects()[0].devil());
    EXPECT_EQ(draft->objects()[0].devil()->collideName, "imp");
    const BlockElement* block = draft->objects()[1].block();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->roadLinkPoints.size(), 2u);
    EXPECT_TRUE(block->roadLoop);
    EXPECT_EQ(block->blockAngle, 270);
    EXPECT_EQ(draft->objects()[1].line, 5);
}

// Opening a file leaves its text as written, although the numeric reference in the first name
// already reads as p. An edit then rewrites the attributes of the element it touches in one form,
// with double quotes and the plain letter, while the ampersand stays escaped because XML does not
// allow a bare one. The space before the closing slash is kept.
TEST(LevelDraftFilesTest, ValuesAreReadWithTheirEntitiesAsTheGameReadsThemAndKeptAsWritten) {
    test::TempDir dir;
    const std::string layout =
        "<level><objects>\n  <collide px='320' py=\"500\" collideName=\"im&#112;\" isYing=\"0\" />\n"
        "  <block blockName=\"a&amp;b\" px=\"1\" py=\"2\" blockType=\"0\"/>\n</objects></level>\n";
    const std::string file = dir.write("entities.xml", layout);
    std::string error;
    auto draft = LevelDraft::open(file, "", error);
    ASSERT_TRUE(draft) << error;
    EXPECT_EQ(draft->layoutText(), layout);
    EXPECT_EQ(*draft->objects()[0].element.value("collideName"), "imp");
    EXPECT_EQ(draft->objects()[0].devil()->collideName, "imp");
    EXPECT_EQ(draft->objects()[1].block()->blockName, "a&b");
    ASSERT_FALSE(draft->apply(SetAttribute{0, "blood", "2"}));
    ASSERT_FALSE(draft->apply(SetAttribute{1, "blockType", "1"}));
    EXPECT_EQ(draft->layoutText(),
              "<level><objects>\n  <collide px=\"320\" py=\"500\" collideName=\"imp\" isYing=\"0\" blood=\"2\" />\n"
              "  <block blockName=\"a&amp;b\" px=\"1\" py=\"2\" blockType=\"1\"/>\n</objects></level>\n");
}

struct BrokenFile {
    const char* what;
    const char* layout;
    const char* message;  // a part of the error
};

class BrokenLayoutTest : public testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenLayoutTest, OpensWithAMessageNamingTheLineAndLeavesTheFileAlone) {
    test::TempDir dir;
    const std::string file = dir.write("broken.xml", GetParam().layout);
    std::string error;
    auto draft = LevelDraft::open(file, "", error);
    EXPECT_FALSE(draft);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix.
    EXPECT_EQ(error.rfind(file, 0), 0u) << "names the file first: " << error;
    EXPECT_EQ(test::readFile(file), GetParam().layout);
    EXPECT_FALSE(fs::exists(dir.file("broken.level.xml"))) << "nothing is written for a file that does not open";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenLayoutTest,
    testing::Values(
        BrokenFile{"unclosed", "<level>\n  <objects>\n    <collide px=\"1\"\n  </objects>\n</level>\n", "line 3"},
        BrokenFile{"mismatched", "<level>\n  <objects>\n  </object>\n</level>\n", "line 2: not well-formed XML (mismatched element)"},
        BrokenFile{"no list", "<level/>\n", "line 1: the root element holds no object list"},
        BrokenFile{"only text", "<level>objects</level>\n", "line 1: the root element holds no object list"},
        BrokenFile{"empty", "", "not well-formed XML"},
        BrokenFile{"content", "<level><objects>\n<block blockName=\"a\">x</block></objects></level>", "line 2: a <block> with content"}));

// Adding to a list closed in itself has to split its tag into an opening and a closing one; the
// space inside is kept, which explains the opening tag in the expected text. The new object is
// indented four spaces deeper than its list. Removing the last object joins the tag again and
// gives back the original text.
TEST(LevelDraftFilesTest, AnEmptyListClosedInItselfOpensForItsFirstObjectAndClosesAgainWhenEmptied) {
    test::TempDir dir;
    const std::string layout = "<level>\n    <objects />\n</level>\n";
    std::string error;
    auto draft = LevelDraft::open(dir.write("closed.xml", layout), "", error);
    ASSERT_TRUE(draft) << error;
    EXPECT_TRUE(draft->objects().empty());
    EXPECT_EQ(draft->layoutText(), layout);
    ASSERT_FALSE(draft->apply(newDevil("imp", 0, {320, 700})));
    EXPECT_EQ(draft->layoutText(),
              "<level>\n    <objects >\n        <collide px=\"320\" py=\"700\" collideName=\"imp\" isYing=\"0\"/>\n"
              "    </objects>\n</level>\n");
    ASSERT_FALSE(draft->save());
    auto saved = LevelDraft::open(dir.file("closed.xml"), "", error);
    ASSERT_TRUE(saved) << error;
    EXPECT_EQ(saved->objects().size(), 1u);
    ASSERT_FALSE(draft->apply(RemoveObject{0}));
    EXPECT_EQ(draft->layoutText(), layout);
}

// From a record file with several levels the first is taken, so 2-3 and not 5-5, and the comment
// and the other level stay as they are when a field is edited.
TEST(LevelDraftFilesTest, ARecordFileMayHoldItsLevelAsTheRootOrAsTheRootsFirstLevel) {
    for (const std::string& record : {std::string("<level world_id=\"2\" level_id=\"3\" bullets=\"4\"/>\n"),
                                      std::string("<levels>\n  <!-- a draft -->\n  <level world_id=\"2\" level_id=\"3\" bullets=\"4\"/>\n"
                                                  "  <level world_id=\"5\" level_id=\"5\"/>\n</levels>\n")}) {
        test::TempDir dir;
        dir.write("d.level.xml", record);
        std::string error;
        // The record has to be in place before open(), which reads both files. The short tag names
        // show that the object list is found by its place under the root and not by its name.
        auto draft = LevelDraft::open(dir.write("d.xml", "<l><o></o></l>"), "", error);
        ASSERT_TRUE(draft) << error;
        EXPECT_EQ(draft->record().game->getWorldId(), 2);
        EXPECT_EQ(draft->record().game->getLevelId(), 3);
        ASSERT_FALSE(draft->apply(SetRecordField{"bullets", "6"}));
        std::string expected = record;
        // 11 is the length of the text replaced: seven letters, the equals sign and the digit in
        // its two quotes.
        expected.replace(expected.find("bullets=\"4\""), 11, "bullets=\"6\"");
        EXPECT_EQ(draft->recordFileText(), expected);
    }
}

TEST(LevelDraftFilesTest, ABrokenCatalogueRecordFileIsRefusedWithItsLine) {
    test::TempDir dir;
    dir.write("draft.xml", "<level>\n    <objects>\n    </objects>\n</level>\n");
    dir.write("draft.level.xml", "<?xml version=\"1.0\"?>\n\n<level world_id=\"1\" level_id=\"1\"\n");
    std::string error;
    EXPECT_FALSE(LevelDraft::open(dir.file("draft.xml"), "", error));
    EXPECT_NE(error.find("draft.level.xml: line 3"), std::string::npos) << error;
}

TEST(LevelDraftFilesTest, ALevelThatIsNotInTheCatalogueIsNamed) {
    std::string error;
    EXPECT_FALSE(LevelDraft::open("9-9", kSources, error));
    EXPECT_NE(error.find("holds no level 9-9"), std::string::npos) << error;
}

// A path with no file behind it is not an error but starts a new draft. The last comparison fixes
// the declaration, tags and indentation that a new layout is written with.
TEST(LevelDraftFilesTest, ANewDraftStartsEmptyWithADefaultRecordAndSavesLoadable) {
    test::TempDir dir;
    std::string error;
    auto draft = LevelDraft::open(dir.file("new.xml"), "", error);
    ASSERT_TRUE(draft) << error;
    EXPECT_TRUE(draft->objects().empty());
    EXPECT_EQ(draft->record().game->getWorldId(), 1);
    ASSERT_FALSE(draft->apply(newDevil("imp", 0, {320, 700})));
    ASSERT_FALSE(draft->save());
    auto again = LevelDraft::open(dir.file("new.xml"), "", error);
    ASSERT_TRUE(again) << error;
    ASSERT_EQ(again->objects().size(), 1u);
    EXPECT_EQ(test::readFile(dir.file("new.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<level>\n    <objects>\n"
              "        <collide px=\"320\" py=\"700\" collideName=\"imp\" isYing=\"0\"/>\n"
              "    </objects>\n</level>\n");
}

}  // namespace
}  // namespace zavro::editor
