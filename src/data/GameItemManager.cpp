/*
 * Keeps item descriptions in a map by id, filled from a data file when create() runs. Parsing
 * again frees the old records, so pointers obtained earlier from getItemData must not be used
 * afterwards.
 */
#include "data/GameItemManager.h"

#include "data/DataFile.h"

namespace zavro {

GameItemManager* GameItemManager::create() {
    auto* manager = new GameItemManager();
    manager->parseItemsData();
    return manager;
}

void GameItemManager::destroy(GameItemManager* manager) { delete manager; }

void GameItemManager::parseItemsData() { parseItemsData(kItemFile); }

void GameItemManager::parseItemsData(const std::string& file) {
    items_.clear();
    auto document = readDataDocument(file);
    forEachRecord(document.get(), [this](const tinyxml2::XMLElement* item) {
        auto data = GameItemData::createWithXMLItem(item);
        // Records without an "object_id" share id 0, so the last of them remains.
        int id = data->getObjectId();
        items_.insert_or_assign(id, std::move(data));
    });
}

const GameItemData* GameItemManager::getItemData(int id) const {
    auto found = items_.find(id);
    return found == items_.end() ? nullptr : found->second.get();
}

}  // namespace zavro
