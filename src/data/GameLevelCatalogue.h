#pragma once
// GameLevelCatalogue: the catalogue of the story levels, keyed by
// world x 100 + level (a later record with the same key replaces the
// earlier). The game reaches it as GameLevelManager, which adds the unlock
// questions.
#include <map>
#include <memory>
#include <string>

#include "data/GameLevelData.h"

namespace zavro {

class GameLevelCatalogue {
public:
    using LevelMap = std::map<long long, std::unique_ptr<GameLevelData>>;
    static constexpr char kLevelFile[] = "xml_data/LevelProperty.xml.en";

    virtual ~GameLevelCatalogue() = default;

    // The level file.
    void parseLevelsProperty();
    // The catalogue becomes the records of the given data file; empty when it
    // is missing or does not parse.
    void parseLevelsProperty(const std::string& file);

    // 20 for every world (world clamped to 1..5).
    int getLevelCount(int world) const;
    // Null when the catalogue has no such level.
    const GameLevelData* getLevelData(int world, int level) const;
    const LevelMap& getAllLevels() const { return levels_; }

protected:
    GameLevelCatalogue() = default;

private:
    LevelMap levels_;
};

}  // namespace zavro
