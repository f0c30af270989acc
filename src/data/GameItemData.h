#pragma once
// GameItemData: one item's description from the item file ("object_id",
// "object_description"; other attributes are not used). An absent attribute
// keeps the default: id 0, empty description.
#include <memory>
#include <string>

#include <tinyxml2.h>

namespace zavro {

class GameItemData {
public:
    // Null for a null element.
    static std::unique_ptr<GameItemData> createWithXMLItem(const tinyxml2::XMLElement* item);
    virtual ~GameItemData() = default;

    int getObjectId() const { return objectId_; }
    const std::string& getDescription() const { return description_; }

private:
    GameItemData() = default;

    int objectId_ = 0;
    std::string description_;
};

}  // namespace zavro
