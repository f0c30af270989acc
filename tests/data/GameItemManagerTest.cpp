/*
 * Checks how item records are read from XML and how the manager keeps them by id. The first test
 * parses single elements straight into GameItemData. The others write an item file into a
 * temporary asset folder, create a manager, which loads that file, and query it by id. Each load
 * replaces the whole catalogue, and an unusable file leaves it empty.
 */
#include "data/GameItemManager.h"

#include <gtest/gtest.h>

#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

using Manager = std::unique_ptr<GameItemManager, decltype(&GameItemManager::destroy)>;

// The item file has to be written before this call, since create already reads it. destroy is the
// deleter and runs when the pointer goes out of scope.
Manager createManager() { return Manager(GameItemManager::create(), &GameItemManager::destroy); }

struct ItemRow {
    const char* attributes;
    int id;
    std::string description;
};

// An id is the leading integer of its text: " 10002 gems" gives 10002, "none" gives 0, and a
// missing attribute also gives 0. Descriptions keep their outer spaces, and XML entities arrive
// decoded.
const ItemRow kItemRows[] = {
    {"", 0, ""},
    {R"(object_id="10001" object_description="Clears a row")", 10001, "Clears a row"},
    {R"(object_id=" 10002 gems" object_description="  spaced  ")", 10002, "  spaced  "},
    {R"(object_id="none")", 0, ""},
    {R"(object_description="Salt &amp; pepper &lt;3 &#x263A;")", 0, "Salt & pepper <3 \u263A"},
    {R"(object_id="10003" object_name="Bomb" price_with_coins="30" is_gift="1")", 10003, ""},
};

TEST(GameItemDataTest, ReadsTheIdAndTheDescription) {
    for (const ItemRow& row : kItemRows) {
        SCOPED_TRACE(row.attributes);
        tinyxml2::XMLDocument document;
        document.Parse((std::string("<item ") + row.attributes + "/>").c_str());
        auto data = GameItemData::createWithXMLItem(document.FirstChildElement());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getObjectId(), row.id);
        EXPECT_EQ(data->getDescription(), row.description);
    }
    EXPECT_EQ(GameItemData::createWithXMLItem(nullptr), nullptr);
}

const std::string kItems = R"(<objects>
  <object object_id="10001" object_description="first"/>
  <gem object_id="10002" object_description="gem"/>
  <object object_id="10001" object_description="second"/>
</objects>)";

class GameItemManagerTest : public ::testing::Test {
protected:
    test::TempAssetRoot assets;
};

TEST_F(GameItemManagerTest, LaterItemWithTheSameIdWins) {
    test::writeEncrypted(assets, GameItemManager::kItemFile, kItems);
    Manager manager = createManager();
    // Three elements but two ids, since 10001 appears twice; the element name plays no part.
    EXPECT_EQ(manager->getAllItems().size(), 2u);
    ASSERT_NE(manager->getItemData(10001), nullptr);
    EXPECT_EQ(manager->getItemData(10001)->getDescription(), "second");
    ASSERT_NE(manager->getItemData(10002), nullptr);
    EXPECT_EQ(manager->getItemData(10002)->getDescription(), "gem");
    EXPECT_EQ(manager->getItemData(10003), nullptr);
}

TEST_F(GameItemManagerTest, MissingOrUnusableFileGivesAnEmptyCatalogue) {
    EXPECT_TRUE(createManager()->getAllItems().empty());
    for (const auto& [label, bytes] : test::unusableDataFiles(kItems)) {
        SCOPED_TRACE(label);
        // Written as raw bytes over the file of the pass before, at the path create reads.
        assets.write(GameItemManager::kItemFile, bytes);
        Manager manager = createManager();
        EXPECT_TRUE(manager->getAllItems().empty());
        EXPECT_EQ(manager->getItemData(10001), nullptr);
    }
}

TEST_F(GameItemManagerTest, ReloadingStartsFromAnEmptyCatalogue) {
    test::writeEncrypted(assets, GameItemManager::kItemFile, kItems);
    Manager manager = createManager();
    // The new file lacks 10001, so finding it after the reload would mean that old items had
    // survived.
    test::writeEncrypted(assets, GameItemManager::kItemFile, R"(<o><i object_id="10007"/></o>)");
    manager->parseItemsData();
    EXPECT_EQ(manager->getItemData(10001), nullptr);
    EXPECT_NE(manager->getItemData(10007), nullptr);

    // Plain XML, not encrypted, loaded by its name.
    assets.write("items.xml", kItems);
    manager->parseItemsData("items.xml");
    EXPECT_EQ(manager->getItemData(10007), nullptr);
    EXPECT_NE(manager->getItemData(10002), nullptr);
}

}  // namespace
}  // namespace zavro
