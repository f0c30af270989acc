/*
 * Checks how a level draft takes edits: an edit either changes the layout or record text in place
 * and becomes an undo step, or it is refused with a message and changes nothing. The shared layout
 * holds three objects, so an index in an edit means 0 for the devil, 1 for the block with a route
 * and 2 for the circling block. The tests compare whole texts after edits, undo, redo and save.
 * apply() and save() return an empty value on success and a message on failure, which is why
 * success is asserted with ASSERT_FALSE.
 */
#include <string>

#include <gtest/gtest.h>

#include "program/editor/DraftAttributes.h"
#include "program/editor/LevelDraft.h"
#include "support/TempDir.h"

namespace zavro::editor {
namespace {

// The comment and the indentation take part in the comparisons, so an edit that dropped or
// reformatted them would fail the tests.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- A small level. -->\n<level>\n    <objects>\n";
const std::string kTail = "    </objects>\n</level>\n";
const std::string kDevil = "        <collide px=\"220\" py=\"700\" collideName=\"imp\" isYing=\"0\"/>\n";
// The route stands on a second line, so the expected texts also show that an edit of this tag
// keeps the line break between its attributes.
const std::string kMover =
    "        <block blockName=\"wall_long\" px=\"200\" py=\"620\" blockType=\"0\" blockSpeed=\"70\"\n"
    "               roadLinkPoints=\"200_620;440_620\"/>\n";
const std::string kCircler =
    "        <block blockName=\"spikes\" px=\"320\" py=\"460\" blockType=\"1\" blockSpeed=\"30\" center=\"320_420\"/>\n";

// Gives a test its own copy of the small layout in a temporary folder, opened by its path, so that
// saving touches nothing shared.
class Draft {
public:
    Draft() {
        file_ = dir_.write("small.xml", kHead + kDevil + kMover + kCircler + kTail);
        std::string error;
        draft_ = LevelDraft::open(file_, "", error);
        EXPECT_TRUE(draft_) << error;
    }
    LevelDraft& operator*() { return *draft_; }
    LevelDraft* operator->() { return draft_.get(); }
    const std::string& file() const { return file_; }

private:
    // Declared first and so destroyed last: the folder outlives the draft that works on a file in
    // it.
    test::TempDir dir_;
    std::string file_;
    std::unique_ptr<LevelDraft> draft_;
};

struct EditCase {
    const char* what;
    DraftEdit edit;
    std::string layout;  // the whole layout after the edit
};

class DraftEditTest : public testing::TestWithParam<EditCase> {};

// Takes one edit through its life: applied, undone, redone, saved and read back. The saved file is
// opened as a second draft, so the written text must also parse to the same number of objects, x
// positions and route lengths.
TEST_P(DraftEditTest, WritesTheChangeInTheFilesFormatAndUndoesAndRedoesIt) {
    Draft draft;
    const std::string before = draft->layoutText();
    ASSERT_FALSE(draft->apply(GetParam().edit));
    EXPECT_EQ(draft->layoutText(), GetParam().layout);
    EXPECT_TRUE(draft->modified());
    ASSERT_TRUE(draft->undo());
    EXPECT_EQ(draft->layoutText(), before);
    // Undoing back to the opened state clears the mark, so it follows the state and does not
    // merely record that an edit took place.
    EXPECT_FALSE(draft->modified());
    ASSERT_TRUE(draft->redo());
    EXPECT_EQ(draft->layoutText(), GetParam().layout);
    ASSERT_FALSE(draft->save());
    EXPECT_EQ(test::readFile(draft.file()), GetParam().layout);
    std::string error;
    auto saved = LevelDraft::open(draft.file(), "", error);
    ASSERT_TRUE(saved) << error;
    ASSERT_EQ(saved->objects().size(), draft->objects().size());
    for (std::size_t i = 0; i < saved->objects().size(); ++i) {
        // The x values in the cases are whole numbers, so writing and reading them loses nothing
        // and an exact float comparison holds.
        EXPECT_EQ(saved->objects()[i].position().x, draft->objects()[i].position().x);
        EXPECT_EQ(saved->objects()[i].route().size(), draft->objects()[i].route().size());
    }
}

// Moving an object carries its dependent points along by the same offset. The wall goes from
// 200_620 to 210_600, which is +10 and -20, so its route 200_620;440_620 becomes 210_600;450_600;
// the spikes go 20 to the left and their centre from 320_420 to 300_420. A newly set attribute
// takes its place in the file order, not simply the end: blockAngel lands between blockType and
// blockSpeed. The ghost is appended to the list, while index 0 puts the bomb in front of the
// devil.
INSTANTIATE_TEST_SUITE_P(
    Edits, DraftEditTest,
    testing::Values(
        EditCase{"add a devil", newDevil("ghost", 1, {100, 500.5f}),
                 kHead + kDevil + kMover + kCircler +
                     "        <collide px=\"100\" py=\"500.5\" collideName=\"ghost\" isYing=\"1\"/>\n" + kTail},
        EditCase{"add a bomb first", AddObject{newBlock("bomb", 2, {300, 300}).kind, newBlock("bomb", 2, {300, 300}).attributes, 0},
                 kHead + "        <block blockName=\"bomb\" px=\"300\" py=\"300\" blockType=\"2\" blockExplodeRange=\"100\"/>\n" +
                     kDevil + kMover + kCircler + kTail},
        EditCase{"remove", RemoveObject{0}, kHead + kMover + kCircler + kTail},
        EditCase{"move a devil", MoveObject{0, {240, 690}},
                 kHead + "        <collide px=\"240\" py=\"690\" collideName=\"imp\" isYing=\"0\"/>\n" + kMover + kCircler + kTail},
        EditCase{"move a block with its route", MoveObject{1, {210, 600}},
                 kHead + kDevil +
                     "        <block blockName=\"wall_long\" px=\"210\" py=\"600\" blockType=\"0\" blockSpeed=\"70\"\n"
                     "               roadLinkPoints=\"210_600;450_600\"/>\n" + kCircler + kTail},
        EditCase{"move a circling block with its centre", MoveObject{2, {300, 460}},
                 kHead + kDevil + kMover +
                     "        <block blockName=\"spikes\" px=\"300\" py=\"460\" blockType=\"1\" blockSpeed=\"30\" center=\"300_420\"/>\n" + kTail},
        EditCase{"set blood, placed in file order", SetAttribute{0, "blood", "3"},
                 kHead + "        <collide px=\"220\" py=\"700\" collideName=\"imp\" isYing=\"0\" blood=\"3\"/>\n" + kMover + kCircler + kTail},
        EditCase{"turn a block", SetAttribute{1, "blockAngel", "45"},
                 kHead + kDevil +
                     "        <block blockName=\"wall_long\" px=\"200\" py=\"620\" blockType=\"0\" blockAngel=\"45\" blockSpeed=\"70\"\n"
                     "               roadLinkPoints=\"200_620;440_620\"/>\n" + kCircler + kTail},
        EditCase{"circle clockwise", SetAttribute{2, "clockwise", "1"},
                 kHead + kDevil + kMover +
                     "        <block blockName=\"spikes\" px=\"320\" py=\"460\" blockType=\"1\" blockSpeed=\"30\" center=\"320_420\" clockwise=\"1\"/>\n" + kTail},
        EditCase{"stop circling", SetAttribute{2, "center", std::nullopt},
                 kHead + kDevil + kMover +
                     "        <block blockName=\"spikes\" px=\"320\" py=\"460\" blockType=\"1\" blockSpeed=\"30\"/>\n" + kTail},
        EditCase{"drag a route point", SetRoutePoint{1, 1, {480, 620}},
                 kHead + kDevil +
                     "        <block blockName=\"wall_long\" px=\"200\" py=\"620\" blockType=\"0\" blockSpeed=\"70\"\n"
                     "               roadLinkPoints=\"200_620;480_620\"/>\n" + kCircler + kTail},
        EditCase{"append a route point", InsertRoutePoint{1, 2, {440, 540}},
                 kHead + kDevil +
                     "        <block blockName=\"wall_long\" px=\"200\" py=\"620\" blockType=\"0\" blockSpeed=\"70\"\n"
                     "               roadLinkPoints=\"200_620;440_620;440_540\"/>\n" + kCircler + kTail},
        EditCase{"draw a route on a devil", InsertRoutePoint{0, 0, {220, 700}},
                 kHead + "        <collide px=\"220\" py=\"700\" collideName=\"imp\" isYing=\"0\" roadLinkPoints=\"220_700\"/>\n" +
                     kMover + kCircler + kTail},
        EditCase{"remove the route's points", RemoveRoutePoint{1, 0},
                 kHead + kDevil +
                     "        <block blockName=\"wall_long\" px=\"200\" py=\"620\" blockType=\"0\" blockSpeed=\"70\"\n"
                     "               roadLinkPoints=\"440_620\"/>\n" + kCircler + kTail}));

struct RefusedCase {
    const char* what;
    DraftEdit edit;
    const char* message;
};

class RefusedEditTest : public testing::TestWithParam<RefusedCase> {};

// A refusal must leave no trace, so the layout, the record and the undo history are checked
// whichever of them the edit was aimed at.
TEST_P(RefusedEditTest, ChangesNothingAndSaysWhy) {
    Draft draft;
    const std::string layout = draft->layoutText();
    const std::string record = draft->recordFileText();
    auto refused = draft->apply(GetParam().edit);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find(GetParam().message), std::string::npos) << *refused;
    EXPECT_EQ(draft->layoutText(), layout);
    EXPECT_EQ(draft->recordFileText(), record);
    EXPECT_FALSE(draft->canUndo());
}

// A value can be refused for what it does to the rest of the object. Moving the wall to 500_600
// keeps its own position on the canvas but shifts the route by 300, and 440 + 300 = 740 lies
// beyond 640, so the move is refused as a whole. Route points count from 0: the wall has 0 and 1,
// so 2 does not exist. A required attribute can neither be removed nor be left out of a new
// object.
INSTANTIATE_TEST_SUITE_P(
    Edits, RefusedEditTest,
    testing::Values(
        RefusedCase{"kind out of range", SetAttribute{0, "isYing", "7"}, "isYing must be a whole number from 0 to 6"},
        RefusedCase{"not a number", SetAttribute{1, "blockSpeed", "fast"}, "blockSpeed must be a number"},
        RefusedCase{"no such object", MoveObject{9, {1, 1}}, "there is no object 9"},
        RefusedCase{"off the canvas", MoveObject{0, {700, 500}}, "px must be a number from 0 to 640"},
        RefusedCase{"route off the canvas", MoveObject{1, {500, 600}}, "roadLinkPoints must be points"},
        RefusedCase{"required", SetAttribute{0, "collideName", std::nullopt}, "collideName is required"},
        RefusedCase{"unknown attribute", SetAttribute{0, "blockType", "1"}, "a devil has no attribute blockType"},
        RefusedCase{"circling has no route", InsertRoutePoint{2, 0, {1, 1}}, "block 2 circles"},
        RefusedCase{"no route point", SetRoutePoint{1, 2, {1, 1}}, "block 1 has no route point 2"},
        RefusedCase{"a flag", SetAttribute{1, "roadLoop", "2"}, "roadLoop must be 0 or 1"},
        RefusedCase{"record field unknown", SetRecordField{"lives", "3"}, "the record has no field lives"},
        RefusedCase{"record bullets", SetRecordField{"bullets", "-1"}, "bullets must be a whole number from 0 to 99"},
        RefusedCase{"add without a kind", AddObject{DraftObjectKind::Devil, {{"px", "1"}, {"py", "1"}, {"collideName", "imp"}}, {}},
                    "isYing is required"}));

// Join::Last folds an edit into the step before it, so a drag made of many small moves is undone
// at once. Here x goes 220, 230, 240, 250; one undo returns to 220 and one redo to 250.
TEST(LevelDraftEditTest, ADragJoinsIntoOneUndoStep) {
    Draft draft;
    const std::string before = draft->layoutText();
    ASSERT_FALSE(draft->apply(MoveObject{0, {230, 700}}));
    ASSERT_FALSE(draft->apply(MoveObject{0, {240, 700}}, Join::Last));
    ASSERT_FALSE(draft->apply(MoveObject{0, {250, 700}}, Join::Last));
    EXPECT_EQ(draft->objects()[0].position().x, 250);
    ASSERT_TRUE(draft->undo());
    EXPECT_EQ(draft->layoutText(), before);
    EXPECT_FALSE(draft->canUndo());
    ASSERT_TRUE(draft->redo());
    EXPECT_EQ(draft->objects()[0].position().x, 250);
}

TEST(LevelDraftEditTest, ANewEditDropsTheRedoSteps) {
    Draft draft;
    ASSERT_FALSE(draft->apply(RemoveObject{0}));
    ASSERT_TRUE(draft->undo());
    ASSERT_FALSE(draft->apply(SetAttribute{0, "blood", "2"}));
    EXPECT_FALSE(draft->canRedo());
    EXPECT_EQ(draft->objects().size(), 3u);
}

// The loop applies kLimit + 1 moves as separate steps, one more than the history holds, so the
// first step is dropped.
TEST(LevelDraftEditTest, TheOldestStepsGoBeyondTheHistorysLimit) {
    Draft draft;
    for (std::size_t i = 0; i <= EditHistory::kLimit; ++i) {
        // The remainder keeps x between 100 and 399, inside the canvas whatever the limit is, and
        // gives neighbouring moves different positions.
        ASSERT_FALSE(draft->apply(MoveObject{0, {static_cast<float>(100 + i % 300), 700}}));
    }
    std::size_t undone = 0;
    while (draft->undo()) ++undone;
    EXPECT_EQ(undone, EditHistory::kLimit);
    // The first move set x to 100 + 0 = 100. Its step is gone, so undo stops here and not at the
    // 220 of the file.
    EXPECT_EQ(draft->objects()[0].position().x, 100) << "back to the state after the first move";
    // The opened state is out of undo's reach, so the draft still counts as changed although no
    // step is left.
    EXPECT_TRUE(draft->modified());
}

// A comment belongs to the list and not to the object after it, so it stays even when the list
// becomes empty.
TEST(LevelDraftEditTest, RemovingKeepsTheCommentInFrontOfTheObject) {
    test::TempDir dir;
    const std::string file = dir.write("c.xml", kHead + "        <!-- the target -->\n" + kDevil + kMover + kTail);
    std::string error;
    auto draft = LevelDraft::open(file, "", error);
    ASSERT_TRUE(draft) << error;
    ASSERT_FALSE(draft->apply(RemoveObject{0}));
    EXPECT_EQ(draft->layoutText(), kHead + "        <!-- the target -->\n" + kMover + kTail);
    // Indices close up after a removal: the wall was object 1 and is now object 0.
    ASSERT_FALSE(draft->apply(RemoveObject{0}));
    EXPECT_EQ(draft->layoutText(), kHead + "        <!-- the target -->\n" + kTail);
}

TEST(LevelDraftEditTest, TheRecordIsEditedInPlaceAndReadAsTheGameReadsIt) {
    Draft draft;
    ASSERT_FALSE(draft->apply(SetRecordField{"level_type", "60"}));
    ASSERT_FALSE(draft->apply(SetRecordField{"assist_items", "10001/10002"}));
    ASSERT_FALSE(draft->apply(SetRecordField{"bullets", std::nullopt}));
    // The single field level_type yields two values: 60 is read as a timed level with a game time
    // of 60.
    EXPECT_EQ(draft->record().game->getLevelType(), LevelTypeTime);
    EXPECT_EQ(draft->record().game->getGameTime(), 60);
    EXPECT_EQ(draft->record().game->getAssistItems(), (std::vector<int>{10001, 10002}));
    EXPECT_TRUE(draft->record().game->getBullets().empty());
    EXPECT_EQ(draft->recordFileText(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<level world_id=\"1\" level_id=\"1\" level_type=\"60\" default_bullet=\"0\"\n"
              "       bronze_score=\"0\" silver_score=\"0\" gold_score=\"0\" assist_items=\"10001/10002\"/>\n");
}

// The level is named by its number here, and the record's referred_xml leads to the layout: 1-2
// names b, which is level/b.xml. One save() writes both files, and in the catalogue just the
// edited value changes; the record of 1-1 and the line break in that of 1-2 stay.
TEST(LevelDraftEditTest, ACatalogueRecordKeepsItsNumberAndTheRestOfTheCatalogue) {
    test::TempDir dir;
    const std::string catalogue =
        "<levels>\n    <level world_id=\"1\" level_id=\"1\" referred_xml=\"a\" bullets=\"5\"/>\n"
        "    <level world_id=\"1\" level_id=\"2\" referred_xml=\"b\" bullets=\"4\"\n"
        "           bronze_score=\"100\"/>\n</levels>\n";
    dir.write("xml_data/LevelProperty.xml", catalogue);
    dir.write("level/b.xml", kHead + kDevil + kTail);
    std::string error;
    auto draft = LevelDraft::open("1-2", dir.path().string(), error);
    ASSERT_TRUE(draft) << error;
    EXPECT_TRUE(draft->inCatalogue());
    // This edit and the next are refused: the number identifies the record in the catalogue and
    // referred_xml ties it to its layout, so a draft opened from there keeps both.
    EXPECT_TRUE(draft->apply(SetRecordField{"level_id", "3"}));
    EXPECT_TRUE(draft->apply(SetRecordField{"referred_xml", "c"}));
    ASSERT_FALSE(draft->apply(SetRecordField{"bullets", "6"}));
    ASSERT_FALSE(draft->apply(MoveObject{0, {230, 700}}));
    ASSERT_FALSE(draft->save());
    EXPECT_EQ(test::readFile(dir.file("xml_data/LevelProperty.xml")),
              "<levels>\n    <level world_id=\"1\" level_id=\"1\" referred_xml=\"a\" bullets=\"5\"/>\n"
              "    <level world_id=\"1\" level_id=\"2\" referred_xml=\"b\" bullets=\"6\"\n"
              "           bronze_score=\"100\"/>\n</levels>\n");
    EXPECT_EQ(test::readFile(dir.file("level/b.xml")),
              kHead + "        <collide px=\"230\" py=\"700\" collideName=\"imp\" isYing=\"0\"/>\n" + kTail);
    EXPECT_FALSE(draft->modified());
}

TEST(LevelDraftEditTest, ASaveThatCannotWriteSaysSoAndStaysModified) {
    Draft draft;
    ASSERT_FALSE(draft->apply(RemoveObject{0}));
    // A folder put in the file's place makes writing fail for root as well, which taking away the
    // write permission would not.
    std::filesystem::remove(draft.file());
    std::filesystem::create_directory(draft.file());
    auto failed = draft->save();
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("cannot be written"), std::string::npos) << *failed;
    EXPECT_TRUE(draft->modified());
}

// Single numbers keep at most two decimals, and a value that rounds to zero loses its minus sign,
// so -0.001 gives 0 and not -0. Points in a list are rounded to whole numbers: 1.4 and 2.6 become
// 1_3.
TEST(DraftAttributesTest, NumbersAreWrittenAsTheFilesWriteThem) {
    EXPECT_EQ(numberText(320), "320");
    EXPECT_EQ(numberText(1.5), "1.5");
    EXPECT_EQ(numberText(-0.001), "0");
    EXPECT_EQ(numberText(2.345), "2.35");
    EXPECT_EQ(pointListText({{1.4f, 2.6f}, {3, 4}}), "1_3;3_4");
}

}  // namespace
}  // namespace zavro::editor
