/*
 * Checks the problems a draft reports about its level: figures that reach outside the playfield,
 * overlap or have no shape, and a level that could not be won. Figures are measured with the built
 * assets, so the fixture sets the asset root before a draft is opened. The list follows the
 * draft's present state, so a move, an undo or the verdict of a Prove changes what problems()
 * returns.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "program/editor/LevelDraft.h"
#include "support/TempDir.h"

namespace zavro::editor {
namespace {

// Measured on the build's assets: the playfield is x 0..640, y 200..828;
// imp: a circle of 32 pixels; wall_long: a body of about 138 x 26.
class LevelDraftProblemsTest : public testing::Test {
protected:
    void SetUp() override { stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS); }
    // The battle's layouts measured for the playfield are left to the pool,
    // which no frame drains here.
    void TearDown() override {
        stage::AutoreleasePool::current().drain();
        // The asset root outlasts the fixture object, so it is cleared for the tests that follow.
        stage::FileUtils::setAssetRoot("");
    }

    std::unique_ptr<LevelDraft> open(const std::string& objects) {
        file_ = dir_.write("level.xml", "<level>\n    <objects>\n" + objects + "    </objects>\n</level>\n");
        std::string error;
        auto draft = LevelDraft::open(file_, "", error);
        EXPECT_TRUE(draft) << error;
        return draft;
    }

    test::TempDir dir_;
    std::string file_;
};

struct ProblemCase {
    const char* what;
    std::string objects;
    std::vector<std::pair<int, std::string>> problems;  // object index (-1: the level) and text
};

// WithParamInterface adds the parameter alone; TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class DraftProblemRuleTest : public LevelDraftProblemsTest, public testing::WithParamInterface<ProblemCase> {};

TEST_P(DraftProblemRuleTest, NamesTheObjectAndWhatIsWrong) {
    auto draft = open(GetParam().objects);
    std::vector<std::pair<int, std::string>> found;
    for (const DraftProblem& p : draft->problems()) found.emplace_back(p.object ? static_cast<int>(*p.object) : -1, p.text);
    // Compares the whole list in its order, so a case also fails on a problem it does not expect.
    EXPECT_EQ(found, GetParam().problems);
}

const std::string kImp = "<collide px=\"320\" py=\"500\" collideName=\"imp\" isYing=\"0\"/>\n";

// Distances are counted from a figure's edge. The imp at y 800 has its top at 800 + 32 = 832, 4
// above the bar at 828. Two imps 30 apart overlap by 32 + 32 - 30 = 34; at 64 apart they just
// touch, which is no problem. A wall turned by 90 degrees stands with its long half, about 69,
// upright, so from y 780 it passes the bar, which a lying one would not. Indices count from 0 over
// the whole list, while the texts number devils and blocks separately from 1.
INSTANTIATE_TEST_SUITE_P(
    Rules, DraftProblemRuleTest,
    testing::Values(
        ProblemCase{"a clean level", kImp + "<block blockName=\"wall_long\" px=\"320\" py=\"400\" blockType=\"0\"/>\n", {}},
        ProblemCase{"under the top bar", "<collide px=\"320\" py=\"800\" collideName=\"imp\" isYing=\"0\"/>\n",
                    {{0, "devil 1 at 320_800 reaches 4 px above the top bar (y 828)"}}},
        ProblemCase{"outside the playfield", kImp + "<collide px=\"20\" py=\"500\" collideName=\"imp\" isYing=\"0\"/>\n",
                    {{1, "devil 2 at 20_500 reaches 12 px past the left wall (x 0)"}}},
        ProblemCase{"a route leaving the field",
                    "<block blockName=\"wall_long\" px=\"320\" py=\"500\" blockType=\"0\" blockSpeed=\"40\" roadLinkPoints=\"320_500;620_500\"/>\n",
                    {{0, "block 1 at 320_500 reaches 50 px past the right wall (x 640) on its route"}}},
        ProblemCase{"a circle leaving the field",
                    "<block blockName=\"star\" px=\"320\" py=\"280\" blockType=\"4\" blockSpeed=\"30\" center=\"320_240\"/>\n",
                    {{0, "block 1 at 320_280 reaches 16 px below the battery's top (y 200) round its circle"}}},
        ProblemCase{"a turned wall under the top bar", "<block blockName=\"wall_long\" px=\"320\" py=\"780\" blockType=\"0\" blockAngel=\"90\"/>\n",
                    {{0, "block 1 at 320_780 reaches 22 px above the top bar (y 828)"}}},
        ProblemCase{"overlapping", kImp + "<collide px=\"350\" py=\"500\" collideName=\"imp\" isYing=\"0\"/>\n",
                    {{0, "devil 1 overlaps devil 2 by 34 px"}}},
        ProblemCase{"a turned wall over a devil", kImp + "<block blockName=\"wall_long\" px=\"320\" py=\"580\" blockType=\"0\" blockAngel=\"90\"/>\n",
                    {{0, "devil 1 overlaps block 1 by 22 px"}}},
        ProblemCase{"touching is no overlap", kImp + "<collide px=\"384\" py=\"500\" collideName=\"imp\" isYing=\"0\"/>\n", {}},
        ProblemCase{"no shape", "<collide px=\"320\" py=\"500\" collideName=\"nobody\" isYing=\"0\"/>\n",
                    {{0, "devil 1's figure \"nobody\" has no shape in xml_data/ShapeSetting.xml.en"}}}));

TEST_F(LevelDraftProblemsTest, AnOverlapNamesBothObjectsAndGoesWithTheMoveThatEndsIt) {
    auto draft = open(kImp + "<collide px=\"350\" py=\"500\" collideName=\"imp\" isYing=\"0\"/>\n");
    ASSERT_EQ(draft->problems().size(), 1u);
    EXPECT_EQ(draft->problems()[0].other, 1u);
    // At x 420 the second imp is 100 away from the first, more than the 64 of their two radii
    // together.
    ASSERT_FALSE(draft->apply(MoveObject{1, {420, 500}}));
    EXPECT_TRUE(draft->problems().empty());
    ASSERT_TRUE(draft->undo());
    EXPECT_EQ(draft->problems().size(), 1u);
}

// The draft learns the verdict through noteProve(). It concerns the level as a whole, so the
// problem carries no object.
TEST_F(LevelDraftProblemsTest, ALevelTheLastProveCouldNotWinIsAProblemUntilAProveWinsIt) {
    auto draft = open(kImp);
    EXPECT_TRUE(draft->problems().empty());
    draft->noteProve(false);
    ASSERT_EQ(draft->problems().size(), 1u);
    EXPECT_FALSE(draft->problems()[0].object);
    EXPECT_EQ(draft->problems()[0].text, "the level cannot be won: the last Prove found no win");
    draft->noteProve(true);
    EXPECT_TRUE(draft->problems().empty());
}

}  // namespace
}  // namespace zavro::editor
