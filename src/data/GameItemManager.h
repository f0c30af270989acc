#pragma once
// GameItemManager: the item descriptions of the item file by item id; of
// two records with the same id the later one is kept.
#include <map>
#include <memory>
#include <string>

#include "data/GameItemData.h"

namespace zavro {

class GameItemManager {
public:
    using ItemMap = std::map<int, std::unique_ptr<GameItemData>>;
    static constexpr char kItemFile[] = "xml_data/ObjectProperty.xml.en";

    // Loads the item file at once.
    static GameItemManager* create();
    // Null is ignored.
    static void destroy(GameItemManager* manager);
    virtual ~GameItemManager() = default;

    // Empties the catalogue and loads the item file again.
    void parseItemsData();
    // The catalogue becomes the records of the given data file; empty when it
    // is missing or does not parse.
    void parseItemsData(const std::string& file);

    // Null for an unknown id.
    const GameItemData* getItemData(int id) const;
    const ItemMap& getAllItems() const { return items_; }

protected:
    GameItemManager() = default;

private:
    ItemMap items_;
};

}  // namespace zavro
