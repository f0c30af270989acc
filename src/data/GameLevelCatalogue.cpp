/*
 * Loads level records into a map and finds them by world and level. Parsing again frees the old
 * records, so pointers from getLevelData do not outlive it.
 */
#include "data/GameLevelCatalogue.h"

#include <algorithm>
#include <array>

#include "data/DataFile.h"

namespace zavro {

namespace {
constexpr std::array<int, 5> kLevelsPerWorld{20, 20, 20, 20, 20};

// Wide enough that no file value overflows it.
long long levelKey(int world, int level) { return world * 100LL + level; }
}  // namespace

void GameLevelCatalogue::parseLevelsProperty() { parseLevelsProperty(kLevelFile); }

void GameLevelCatalogue::parseLevelsProperty(const std::string& file) {
    levels_.clear();
    auto document = readDataDocument(file);
    forEachRecord(document.get(), [this](const tinyxml2::XMLElement* item) {
        auto data = GameLevelData::createWithXMLItem(item);
        // World 2, level 5 gets key 205. Level numbers have to stay below 100 to keep worlds
        // apart, as world 1, level 105 would give 205 too.
        long long key = levelKey(data->getWorldId(), data->getLevelId());
        levels_.insert_or_assign(key, std::move(data));
    });
}

int GameLevelCatalogue::getLevelCount(int world) const {
    // World 0 is treated as 1 and world 9 as 5, which keeps the index within 0 to 4.
    int index = std::clamp(world, 1, static_cast<int>(kLevelsPerWorld.size())) - 1;
    return kLevelsPerWorld[index];
}

const GameLevelData* GameLevelCatalogue::getLevelData(int world, int level) const {
    auto found = levels_.find(levelKey(world, level));
    return found == levels_.end() ? nullptr : found->second.get();
}

}  // namespace zavro
