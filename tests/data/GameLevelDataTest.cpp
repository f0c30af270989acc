/*
 * Checks how the attributes of one XML element become a level record. Each text is parsed by
 * readRecord, and fieldsOf copies the getters of the record into a plain LevelFields, which is
 * compared as a whole with the expected row. A second table tries the number format at its edges
 * on three attributes at once. The record is built from the element alone, with no file or
 * manager.
 */
#include "data/GameLevelData.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace zavro {
namespace {

// Every field of a record, as plain values, so that a row of the table
// states only what differs from the defaults.
struct LevelFields {
    int world = 0;
    int level = 0;
    // level_type carries two things. The small values tested are the type itself, while 10 and 60
    // become a time limit with type LevelTypeTime: 9 is type 9 with time 0, but 10 is a timed
    // level with time 10.
    int type = LevelTypeNormal;
    int time = 0;
    std::string xml = {};
    // Pairs of kind and count. The kind comes from default_bullet, so bullets 4 with
    // default_bullet 3 gives {3, 4} in either attribute order.
    std::vector<std::pair<int, int>> bullets = {};
    int bronze = 0;
    int silver = 0;
    int gold = 0;
    // Split at each slash, where an empty piece counts as 0: "10001//10002" gives 10001, 0, 10002.
    // A wholly empty attribute gives no ids.
    std::vector<int> assist = {};
    bool noEnergy = false;
    int defaultBullet = 0;
    bool bulletTutorial = false;
    // The value reported while bullet_tutorial is absent. When it is present, 0 and 6 are kept, 7
    // turns into 0 and -2 stays -2.
    int bulletTutorialType = -100;
    bool devilTutorial = false;
    // The number padded with zeros to five characters, sign included: 3 gives 00003 and -3 gives
    // -0003. Longer numbers are not cut.
    std::string resource = {};

    // Compares every field, so a field that changes unexpectedly fails the row too.
    bool operator==(const LevelFields&) const = default;
};

// GoogleTest prints both sides of a failed comparison through this operator.
std::ostream& operator<<(std::ostream& out, const LevelFields& f) {
    out << "world " << f.world << " level " << f.level << " type " << f.type << " time " << f.time << " xml '"
        << f.xml << "' bullets [";
    for (auto [kind, count] : f.bullets) out << ' ' << kind << 'x' << count;
    out << " ] scores " << f.bronze << '/' << f.silver << '/' << f.gold << " assist [";
    for (int id : f.assist) out << ' ' << id;
    out << " ] noEnergy " << f.noEnergy << " default " << f.defaultBullet << " bulletTutorial "
        << f.bulletTutorial << ':' << f.bulletTutorialType << " devilTutorial " << f.devilTutorial << " '"
        << f.resource << "'";
    return out;
}

LevelFields fieldsOf(const GameLevelData& d) {
    LevelFields f;
    f.world = d.getWorldId();
    f.level = d.getLevelId();
    f.type = d.getLevelType();
    f.time = d.getGameTime();
    f.xml = d.getReferredXml();
    for (auto [kind, count] : d.getBullets()) f.bullets.emplace_back(kind, count);
    f.bronze = d.getBronzeScore();
    f.silver = d.getSilverScore();
    f.gold = d.getGoldScore();
    f.assist = d.getAssistItems();
    f.noEnergy = d.disenableEnergy();
    f.defaultBullet = d.getDefaultBulletType();
    f.bulletTutorial = d.hasBulletTutorial();
    f.bulletTutorialType = d.getBulletTutorialType();
    f.devilTutorial = d.hasDevilBlockTutorial();
    f.resource = d.devilBlockTutorialResource();
    return f;
}

// The document is gone when this returns, so the record must own its text and not point into the
// XML.
std::unique_ptr<GameLevelData> readRecord(const std::string& attributes) {
    tinyxml2::XMLDocument document;
    document.Parse(("<level " + attributes + "/>").c_str());
    return GameLevelData::createWithXMLItem(document.FirstChildElement());
}

struct LevelRow {
    const char* attributes;
    LevelFields expected;
};

// Designated initialisers must follow the declaration order of LevelFields. An empty {} expects
// the defaults, which is how rows show that an attribute is ignored or reads as its default.
const LevelRow kLevelRows[] = {
    {"", {}},
    {R"x(world_id="3" level_id="12" referred_xml="w3 (12)")x", {.world = 3, .level = 12, .xml = "w3 (12)"}},
    {R"(world_id=" 7x" level_id="+4" silver_score="-12")", {.world = 7, .level = 4, .silver = -12}},
    {R"(world_id="abc")", {}},
    {R"(level_type="1")", {}},
    {R"(level_type="2")", {.type = LevelTypeTime}},
    {R"(level_type="5")", {.type = 5}},
    {R"(level_type="9")", {.type = 9}},
    {R"(level_type="10")", {.type = LevelTypeTime, .time = 10}},
    {R"(level_type="60")", {.type = LevelTypeTime, .time = 60}},
    {R"(referred_xml="")", {}},
    {R"(bullets="5")", {.bullets = {{0, 5}}}},
    {R"(bullets="4" default_bullet="3")", {.bullets = {{3, 4}}, .defaultBullet = 3}},
    {R"(default_bullet="3" bullets="4")", {.bullets = {{3, 4}}, .defaultBullet = 3}},
    {R"(default_bullet="7")", {.defaultBullet = 7}},
    {R"(bullets="")", {.bullets = {{0, 0}}}},
    {R"(bronze_score="1000" silver_score="2500" gold_score="4000")", {.bronze = 1000, .silver = 2500, .gold = 4000}},
    {R"(bronze_score="-99999999999" gold_score="99999999999")", {.bronze = INT_MIN, .gold = INT_MAX}},
    {R"(assist_items="10001/10002")", {.assist = {10001, 10002}}},
    {R"(assist_items="10001//10002")", {.assist = {10001, 0, 10002}}},
    {R"(assist_items="10001/")", {.assist = {10001, 0}}},
    {R"(assist_items="/x7")", {.assist = {0, 0}}},
    {R"(assist_items="")", {}},
    {R"(disenable_energy="0")", {}},
    {R"(disenable_energy="1")", {.noEnergy = true}},
    {R"(disenable_energy="-2")", {.noEnergy = true}},
    {R"(disenable_energy="yes")", {}},
    {R"(bullet_tutorial="0")", {.bulletTutorial = true, .bulletTutorialType = 0}},
    {R"(bullet_tutorial="6")", {.bulletTutorial = true, .bulletTutorialType = 6}},
    {R"(bullet_tutorial="7")", {.bulletTutorial = true, .bulletTutorialType = 0}},
    {R"(bullet_tutorial="-2")", {.bulletTutorial = true, .bulletTutorialType = -2}},
    {R"(devil_block_tutorial="3")", {.devilTutorial = true, .resource = "00003"}},
    {R"(devil_block_tutorial="12")", {.devilTutorial = true, .resource = "00012"}},
    {R"(devil_block_tutorial="1234567")", {.devilTutorial = true, .resource = "1234567"}},
    {R"(devil_block_tutorial="-3")", {.devilTutorial = true, .resource = "-0003"}},
    {R"(devil_block_tutorial="")", {.devilTutorial = true, .resource = "00000"}},
    {R"(object_id="10001" name="unused")", {}},
};

TEST(GameLevelDataTest, ReadsEachAttributeByItsRule) {
    for (const LevelRow& row : kLevelRows) {
        SCOPED_TRACE(row.attributes);
        auto data = readRecord(row.attributes);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(fieldsOf(*data), row.expected);
    }
}

// Numbers in attributes are decimal, read as atoi reads them.
TEST(GameLevelDataTest, NumbersAreReadAsDecimalAtTheirEdges) {
    struct Row {
        const char* text;
        int value;
    };
    // A leading zero does not mean octal, so "010" is 10, and "0x1A" stops at the x after 0.
    // Character references for tab and line breaks count as leading blanks. Values beyond the int
    // range clamp to the nearer end, so 2147483648 becomes INT_MAX.
    const Row rows[] = {
        {"7", 7},
        {"010", 10},
        {"007", 7},
        {"0010x", 10},
        {"0x1A", 0},
        {"0X10", 0},
        {"0b11", 0},
        {"1e3", 1},
        {"3.9", 3},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"+-5", 0},
        {"--5", 0},
        {"- 5", 0},
        {" 42", 42},
        {"   -8", -8},
        {"&#9;&#10;&#13; 6", 6},
        {"12 ", 12},
        {"1 2", 1},
        {"", 0},
        {"   ", 0},
        {"x9", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999", INT_MAX},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("'") + row.text + "'");
        const std::string value = std::string("=\"") + row.text + "\"";
        // One text goes into three attributes, so id, score and bullet count are held to the same
        // rule.
        auto data = readRecord("level_id" + value + " bronze_score" + value + " bullets" + value);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->getLevelId(), row.value);
        EXPECT_EQ(data->getBronzeScore(), row.value);
        // Asserted first, since front on an empty container is undefined.
        ASSERT_EQ(data->getBullets().size(), 1u);
        EXPECT_EQ(data->getBullets().front().second, row.value);
    }
}

TEST(GameLevelDataTest, NullElementGivesNoRecord) {
    EXPECT_EQ(GameLevelData::createWithXMLItem(nullptr), nullptr);
}

}  // namespace
}  // namespace zavro
