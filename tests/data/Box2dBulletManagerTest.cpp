/*
 * Covers the reading of bullet records, one at a time and as a whole settings file. The first
 * tests turn single XML elements into records and pin down how absent, malformed and oversized
 * numbers are read. The manager tests then load files from a temporary asset root: the default
 * name is read as encrypted, while a name passed in is read as plain XML. Loading turns a bad file
 * into an empty catalogue, whereas check() puts the trouble into words.
 */
#include "data/Box2dBulletManager.h"

#include <gtest/gtest.h>

#include <string>

#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

// The caller owns the document because the element lives in it. Parsing again clears the old
// content, so a record made earlier must already hold its own values.
std::unique_ptr<Box2dBulletInfo> infoFrom(tinyxml2::XMLDocument& document, const std::string& attributes) {
    document.Parse(("<bullet " + attributes + "/>").c_str());
    return Box2dBulletInfo::create(document.FirstChildElement());
}

// The value is 1 - speedLoss / 100, so a loss of 25.5 gives 0.745. An absent attribute gives 0,
// whereas one that is present but unreadable counts as a loss of 0 and gives 1.
TEST(Box2dBulletInfoTest, RestitutionIsTheSpeedKeptAndZeroWithoutSpeedLoss) {
    struct Row {
        const char* attributes;
        float restitution;
    };
    // Reading skips leading space and stops at the first character that is not part of the number,
    // so " 50%" is 50. The result is not clamped: a loss of 150 gives -0.5.
    const Row rows[] = {
        {"", 0.0f},                      // absent: no bounce at all, not a full one
        {"speedLoss=\"10\"", 0.9f},
        {"speedLoss=\"100\"", 0.0f},
        {"speedLoss=\"0\"", 1.0f},
        {"speedLoss=\"25.5\"", 0.745f},
        {"speedLoss=\"33\"", 0.67f},      // single precision would round to 0.66999996
        {"speedLoss=\"99.9\"", 0.001f},
        {"speedLoss=\" 50%\"", 0.5f},
        {"speedLoss=\"abc\"", 1.0f},     // present but not a number: no loss
        {"speedLoss=\"\"", 1.0f},
        {"speedLoss=\"1e999\"", 1.0f},   // not finite: reads as 0
        {"speedLoss=\"nan\"", 1.0f},
        {"speedLoss=\"150\"", -0.5f},
    };
    for (const Row& row : rows) {
        tinyxml2::XMLDocument document;
        auto info = infoFrom(document, row.attributes);
        ASSERT_TRUE(info) << row.attributes;
        // The comparison is exact on purpose. A tolerance would hide the rounding difference that
        // the row for 33 is there to catch.
        EXPECT_EQ(info->getRestitution(), row.restitution) << row.attributes;
    }
}

TEST(Box2dBulletInfoTest, ReadsEveryFieldAndZeroForAbsentOrGarbage) {
    tinyxml2::XMLDocument document;
    auto info = infoFrom(document,
                         "bulletType=\"5\" bulletRadius=\"38.5\" delayExplode=\"0.25\" "
                         "generateChildNum=\"3\" bulletAngle=\"12.5\"");
    EXPECT_EQ(info->getType(), kBulletGuiji);
    EXPECT_EQ(info->getExplodeRadius(), 38.5f);
    EXPECT_EQ(info->getDelayExplodeTime(), 0.25f);
    EXPECT_EQ(info->getChildrenCount(), 3);
    EXPECT_EQ(info->getChildrenAngle(), 12.5f);

    // Text that is no number and an infinite value both read as 0, which makes the kind
    // kBulletLvse. A whole number too large for an int stops at the largest int, 2147483647.
    auto garbage = infoFrom(document, "bulletType=\"x\" bulletRadius=\"inf\" generateChildNum=\"99999999999\"");
    EXPECT_EQ(garbage->getType(), kBulletLvse);
    EXPECT_EQ(garbage->getExplodeRadius(), 0.0f);
    EXPECT_EQ(garbage->getChildrenCount(), 2147483647);
    EXPECT_EQ(garbage->getChildrenAngle(), 0.0f);

    EXPECT_EQ(Box2dBulletInfo::create(nullptr), nullptr);
}

class Box2dBulletManagerTest : public ::testing::Test {
protected:
    test::TempAssetRoot assets;
};

// Kind 2 appears in both groups, with radius 20 and then 70. Kind 3 has the wrong element name and
// kind 4 sits in the wrong group, so only kinds 0 and 2 should come through.
const char* const kTwoGroups = R"(<setting>
  <bulletInfo>
    <bullet bulletType="0" bulletRadius="40" speedLoss="10"/>
    <bullet bulletType="2" bulletRadius="20"/>
    <other bulletType="3"/>
  </bulletInfo>
  <extra><bullet bulletType="4"/></extra>
  <bulletInfo>
    <bullet bulletType="2" bulletRadius="70" generateChildNum="3"/>
  </bulletInfo>
</setting>)";

TEST_F(Box2dBulletManagerTest, ReadsTheEncryptedFileAndTheLastRecordOfAKindWins) {
    test::writeEncrypted(assets, Box2dBulletManager::kSettingFile, kTwoGroups);
    Box2dBulletManager* manager = Box2dBulletManager::create();
    // Three records are read but two share a kind, and the later one replaces the earlier.
    ASSERT_EQ(manager->getBulletInfos().size(), 2u);
    EXPECT_EQ(manager->getBulletInfo(kBulletLvse)->getRestitution(), 0.9f);
    EXPECT_EQ(manager->getBulletInfo(kBulletHua)->getExplodeRadius(), 70.0f);
    EXPECT_EQ(manager->getBulletInfo(kBulletHua)->getChildrenCount(), 3);
    // Outside "bulletInfo" groups and "bullet" records nothing counts.
    EXPECT_EQ(manager->getBulletInfo(kBulletNainiu), nullptr);
    EXPECT_EQ(manager->getBulletInfo(kBulletMifeng), nullptr);
    Box2dBulletManager::destroy(manager);
    // Destroying null is allowed.
    Box2dBulletManager::destroy(nullptr);
}

TEST_F(Box2dBulletManagerTest, AnyFileNameForToolsIsReadAsPlainXml) {
    assets.write("bullets.xml", kTwoGroups);
    // The content is the same as in the encrypted test. Passing a name is what selects plain
    // reading.
    Box2dBulletManager* manager = Box2dBulletManager::create("bullets.xml");
    EXPECT_EQ(manager->getBulletInfos().size(), 2u);
    Box2dBulletManager::destroy(manager);
}

TEST_F(Box2dBulletManagerTest, MissingOrUnusableFilesGiveAnEmptyCatalogue) {
    // The "missing" row must stay first, because the rows after it write the file into the same
    // asset root. The last row is good XML, but under the default name it is taken as encrypted
    // and gives nothing.
    const std::pair<const char*, std::string> files[] = {
        {"missing", ""},
        {"empty", "<setting/>"},
        {"not xml", "<<garbage & ;"},
        {"plain text under an encrypted name", kTwoGroups},
    };
    for (const auto& [label, text] : files) {
        if (std::string(label) != "missing") assets.write(Box2dBulletManager::kSettingFile, text);
        Box2dBulletManager* manager = Box2dBulletManager::create();
        EXPECT_TRUE(manager->getBulletInfos().empty()) << label;
        // A lookup in an empty catalogue returns null, so callers have to check the result.
        EXPECT_EQ(manager->getBulletInfo(kBulletLvse), nullptr) << label;
        Box2dBulletManager::destroy(manager);
    }
}

TEST_F(Box2dBulletManagerTest, CheckNamesRecordsWithoutAKind) {
    assets.write("bullets.xml", "<setting>\n<bulletInfo>\n<bullet bulletType=\"1\"/>\n<bullet speedLoss=\"5\"/>\n"
                                "</bulletInfo>\n</setting>");
    EXPECT_EQ(Box2dBulletManager::check("bullets.xml"),
              std::vector<std::string>{"line 4: bullet without \"bulletType\""});
    assets.write("sound.xml", kTwoGroups);
    // The elements that loading skips are not reported as faults either.
    EXPECT_TRUE(Box2dBulletManager::check("sound.xml").empty());
    // Loading gives an empty catalogue for a missing file and for a broken one alike. Here the two
    // get different messages.
    EXPECT_EQ(Box2dBulletManager::check("missing.xml"), std::vector<std::string>{"no such file"});
    assets.write("broken.xml", "<<");
    EXPECT_EQ(Box2dBulletManager::check("broken.xml"), std::vector<std::string>{"not an XML document"});
}

}  // namespace
}  // namespace zavro
