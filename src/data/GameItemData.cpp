/*
 * Builds an item description from an XML element.
 */
#include "data/GameItemData.h"

#include "data/RecordAttributes.h"

namespace zavro {

std::unique_ptr<GameItemData> GameItemData::createWithXMLItem(const tinyxml2::XMLElement* item) {
    if (!item) return nullptr;
    std::unique_ptr<GameItemData> data(new GameItemData());
    data->objectId_ = intAttribute(item, "object_id").value_or(data->objectId_);
    // The test is needed because an absent attribute gives null, which must not be assigned to a
    // std::string.
    if (const char* description = item->Attribute("object_description")) data->description_ = description;
    return data;
}

}  // namespace zavro
