#pragma once
// GameLevelData: one story level's record of the level file, built from the
// attributes of its element; an absent attribute keeps the field's default.
// A "level_type" above 9 is a countdown of that many seconds. The bullet
// supply pairs the "bullets" count with the element's "default_bullet"
// whatever the attribute order. A record never changes once read.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <tinyxml2.h>

#include "data/Box2dBulletType.h"
#include "data/LevelType.h"

namespace zavro {

class GameLevelData {
public:
    using BulletSupply = std::pair<Box2dBulletType, int>;

    // Null for a null element.
    static std::unique_ptr<GameLevelData> createWithXMLItem(const tinyxml2::XMLElement* item);
    virtual ~GameLevelData() = default;

    int getWorldId() const { return worldId_; }
    int getLevelId() const { return levelId_; }
    LevelType getLevelType() const { return levelType_; }
    int getGameTime() const { return gameTime_; }
    const std::string& getReferredXml() const { return referredXml_; }
    // At most one pair.
    const std::vector<BulletSupply>& getBullets() const { return bullets_; }
    int getBronzeScore() const { return bronzeScore_; }
    int getSilverScore() const { return silverScore_; }
    int getGoldScore() const { return goldScore_; }
    const std::vector<int>& getAssistItems() const { return assistItems_; }
    bool disenableEnergy() const { return energyDisabled_; }
    Box2dBulletType getDefaultBulletType() const { return defaultBullet_; }
    bool hasBulletTutorial() const { return hasBulletTutorial_; }
    // The stored kind when it is at most 6, else 0.
    int getBulletTutorialType() const;
    bool hasDevilBlockTutorial() const { return hasDevilBlockTutorial_; }
    // The file's number written with five digits at least ("00012").
    const std::string& devilBlockTutorialResource() const { return devilBlockTutorialResource_; }

private:
    GameLevelData() = default;
    void readIdentity(const tinyxml2::XMLElement* item);
    void readSupplies(const tinyxml2::XMLElement* item);
    void readScores(const tinyxml2::XMLElement* item);
    void readTutorials(const tinyxml2::XMLElement* item);

    int worldId_ = 0;
    int levelId_ = 0;
    LevelType levelType_ = LevelTypeNormal;
    int gameTime_ = 0;
    std::string referredXml_;
    std::vector<BulletSupply> bullets_;
    int bronzeScore_ = 0;
    int silverScore_ = 0;
    int goldScore_ = 0;
    std::vector<int> assistItems_;
    bool energyDisabled_ = false;
    Box2dBulletType defaultBullet_ = kBulletLvse;
    bool hasBulletTutorial_ = false;
    int bulletTutorialType_ = -100;
    bool hasDevilBlockTutorial_ = false;
    std::string devilBlockTutorialResource_;
};

}  // namespace zavro
