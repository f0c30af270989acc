/*
 * Checks the reading of single story lines from XML and their grouping by world and level from an
 * encrypted file. The tests of StoryData parse an element directly; those of StoryManager write a
 * file into the asset root first and then create the manager, which answers queries with no
 * separate parse call. A file changed after that shows up through parseStoryData.
 */
#include "data/StoryManager.h"

#include <gtest/gtest.h>

#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

using Manager = std::unique_ptr<StoryManager, decltype(&StoryManager::destroy)>;

// The deleter pairs each create with a destroy however the scope is left, also for a temporary
// manager within one expression.
Manager createManager() { return Manager(StoryManager::create(), &StoryManager::destroy); }

// The initial values are the defaults expected for absent attributes, so a table row names only
// what differs from them.
struct LineFields {
    int world = 1;
    int level = 1;
    int left = -1;
    int right = -1;
    int talking = -1;
    std::string content = {};

    bool operator==(const LineFields&) const = default;
};

std::ostream& operator<<(std::ostream& out, const LineFields& f) {
    return out << f.world << '-' << f.level << " npcs " << f.left << '/' << f.right << '/' << f.talking << " '"
               << f.content << "'";
}

// The values are matched to LineFields by position; reordering its int members would swap them
// here without a compile error.
LineFields fieldsOf(const StoryData& line) {
    return {line.getWorld(), line.getLevel(), line.getLeftNpc(), line.getRightNpc(), line.getTalkingNpc(),
            line.getContent()};
}

struct LineRow {
    const char* attributes;
    LineFields expected;
};

// Absent and unreadable differ: a missing leftNpc gives -1, but "x" gives 0. Leading digits count,
// so " 2b" gives 2, and unknown attributes are ignored.
const LineRow kLineRows[] = {
    {"", {}},
    {R"(world="2" level="3" leftNpc="0" rightNpc="4" talkingNpc="4" content="Hi!")", {2, 3, 0, 4, 4, "Hi!"}},
    {R"(leftNpc="x" rightNpc=" 2b" talkingNpc="-1")", {.left = 0, .right = 2}},
    {R"(content="你好，  世界 &quot;ok&quot;")", {.content = "你好，  世界 \"ok\""}},
    {R"(level="20" tag="unused")", {.level = 20}},
};

TEST(StoryDataTest, ReadsEachAttributeWithItsDefault) {
    for (const LineRow& row : kLineRows) {
        SCOPED_TRACE(row.attributes);
        tinyxml2::XMLDocument document;
        document.Parse((std::string("<line ") + row.attributes + "/>").c_str());
        auto line = StoryData::createWithXMLItem(document.FirstChildElement());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(fieldsOf(*line), row.expected);
    }
    EXPECT_EQ(StoryData::createWithXMLItem(nullptr), nullptr);
}

// The lines of 2-3 are scattered and one has another tag, which must not matter. The line without
// a level lands in 1-1 by the defaults, which makes four levels: 2-3, 1-5, 1-1 and 3-2.
const std::string kStory = R"(<dialogs>
  <dialog world="2" level="3" content="a"/>
  <dialog world="1" level="5" content="other"/>
  <dialog content="no level"/>
  <talk world="2" level="3" content="b"/>
  <dialog world="3" level="2" content="other"/>
  <dialog world="2" level="3" content="c"/>
</dialogs>)";

// A null list becomes an empty vector, so a missing level fails the comparison instead of crashing
// the test.
std::vector<std::string> contentsOf(const StoryManager::StoryLines* lines) {
    std::vector<std::string> contents;
    if (lines)
        for (const auto& line : *lines) contents.push_back(line->getContent());
    return contents;
}

class StoryManagerTest : public ::testing::Test {
protected:
    test::TempAssetRoot assets;
};

TEST_F(StoryManagerTest, LinesOfALevelKeepTheirFileOrder) {
    test::writeEncrypted(assets, StoryManager::kStoryFile, kStory);
    Manager manager = createManager();
    EXPECT_EQ(contentsOf(manager->getStoryData(2, 3)), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(contentsOf(manager->getStoryData(1, 1)), std::vector<std::string>{"no level"});
    EXPECT_EQ(contentsOf(manager->getStoryData(3, 2)), std::vector<std::string>{"other"});
    EXPECT_EQ(manager->getAllStories().size(), 4u);
}

TEST_F(StoryManagerTest, LevelWithoutLinesHasNoDialog) {
    test::writeEncrypted(assets, StoryManager::kStoryFile, kStory);
    Manager manager = createManager();
    // World 2 and level 2 both occur in the file, but not together, so matching only one half of
    // the key would be caught.
    const std::pair<int, int> absent[] = {{2, 2}, {3, 3}, {1, 2}, {0, 0}, {-1, -1}, {1 << 22, 1}};
    for (auto [world, level] : absent) EXPECT_EQ(manager->getStoryData(world, level), nullptr) << world << '-' << level;
}

TEST_F(StoryManagerTest, MissingOrUnusableFileGivesNoDialogs) {
    EXPECT_TRUE(createManager()->getAllStories().empty());
    for (const auto& [label, bytes] : test::unusableDataFiles(kStory)) {
        SCOPED_TRACE(label);
        assets.write(StoryManager::kStoryFile, bytes);
        Manager manager = createManager();
        EXPECT_TRUE(manager->getAllStories().empty());
        EXPECT_EQ(manager->getStoryData(2, 3), nullptr);
    }
}

TEST_F(StoryManagerTest, ReloadingReplacesTheDialogs) {
    test::writeEncrypted(assets, StoryManager::kStoryFile, kStory);
    Manager manager = createManager();
    test::writeEncrypted(assets, StoryManager::kStoryFile, R"(<d><l world="2" level="3" content="new"/></d>)");
    manager->parseStoryData();
    EXPECT_EQ(contentsOf(manager->getStoryData(2, 3)), std::vector<std::string>{"new"});
    // Level 1-5 was only in the first file, so a reload that merged instead of replacing would
    // still find it.
    EXPECT_EQ(manager->getStoryData(1, 5), nullptr);

    // A load that fails also drops the old dialogs instead of keeping them.
    manager->parseStoryData("missing.xml");
    EXPECT_TRUE(manager->getAllStories().empty());
}

}  // namespace
}  // namespace zavro
