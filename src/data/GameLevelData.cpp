/*
 * Builds one level record by passing the XML element through four readers, each taking its own
 * group of attributes. The readers do not depend on one another, so their order is free; inside
 * readSupplies the order of steps matters.
 */
#include "data/GameLevelData.h"

#include <cstdio>

#include "data/RecordAttributes.h"
#include "data/TextSplitter.h"

namespace zavro {

namespace {
// Levels with a countdown carry its length in place of the type.
constexpr int kHighestLevelType = 9;
constexpr int kHighestTutorialBullet = 6;
}  // namespace

std::unique_ptr<GameLevelData> GameLevelData::createWithXMLItem(const tinyxml2::XMLElement* item) {
    if (!item) return nullptr;
    std::unique_ptr<GameLevelData> data(new GameLevelData());
    data->readIdentity(item);
    data->readSupplies(item);
    data->readScores(item);
    data->readTutorials(item);
    return data;
}

// Negative kinds pass through, so a level without the attribute reports the default -100;
// hasBulletTutorial tells whether the value means anything.
int GameLevelData::getBulletTutorialType() const {
    return bulletTutorialType_ > kHighestTutorialBullet ? 0 : bulletTutorialType_;
}

void GameLevelData::readIdentity(const tinyxml2::XMLElement* item) {
    worldId_ = intAttribute(item, "world_id").value_or(worldId_);
    levelId_ = intAttribute(item, "level_id").value_or(levelId_);
    if (auto type = intAttribute(item, "level_type")) {
        // A value of 60 makes a timed level with gameTime_ 60, while 9 is stored as the type
        // itself and leaves gameTime_ at 0.
        if (*type > kHighestLevelType) {
            levelType_ = LevelTypeTime;
            gameTime_ = *type;
        } else {
            levelType_ = static_cast<LevelType>(*type);
        }
    }
    if (const char* xml = item->Attribute("referred_xml")) referredXml_ = xml;
}

void GameLevelData::readSupplies(const tinyxml2::XMLElement* item) {
    // Has to come before the supply below, which pairs its count with this bullet.
    defaultBullet_ = static_cast<Box2dBulletType>(intAttribute(item, "default_bullet").value_or(defaultBullet_));
    // A count of 0 still adds a pair; the list stays empty when the attribute gives no number.
    if (auto count = intAttribute(item, "bullets")) bullets_.emplace_back(defaultBullet_, *count);
    if (const char* items = item->Attribute("assist_items")) {
        std::vector<std::string> fields;
        TextSplitter::split(fields, items, "/", "0");
        // Ids keep the order of the fields, duplicates included.
        for (const std::string& field : fields) assistItems_.push_back(readInt(field.c_str()));
    }
    if (auto disabled = intAttribute(item, "disenable_energy")) energyDisabled_ = *disabled != 0;
}

void GameLevelData::readScores(const tinyxml2::XMLElement* item) {
    bronzeScore_ = intAttribute(item, "bronze_score").value_or(bronzeScore_);
    silverScore_ = intAttribute(item, "silver_score").value_or(silverScore_);
    goldScore_ = intAttribute(item, "gold_score").value_or(goldScore_);
}

void GameLevelData::readTutorials(const tinyxml2::XMLElement* item) {
    if (auto type = intAttribute(item, "bullet_tutorial")) {
        hasBulletTutorial_ = true;
        bulletTutorialType_ = *type;
    }
    if (auto resource = intAttribute(item, "devil_block_tutorial")) {
        hasDevilBlockTutorial_ = true;
        // Large enough for any 32-bit int: a sign, ten digits and the closing zero take 12 bytes.
        char text[16];
        std::snprintf(text, sizeof text, "%05d", *resource);
        devilBlockTutorialResource_ = text;
    }
}

}  // namespace zavro
