/*
 * Turns catalogue entries into the texts the shop screens show, and opens the boxes and the shop
 * screen that carry them. Names come from the string table first, descriptions from the item
 * catalogue first, and the entry's own text is the last resort for both. Nothing is kept between
 * calls.
 */
#include "shop/ShopTexts.h"

#include <cstdio>

#include "app/GameManager.h"
#include "data/GameItemData.h"
#include "data/GameItemManager.h"
#include "data/StringTable.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "services/LuckyData.h"
#include "shop/ShopLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

std::string itemPicture(std::int64_t itemId) { return "GameImages/items/item_" + std::to_string(itemId) + ".png"; }

std::string entryName(const LuckyData& entry) {
    return StringTable::getString("shop_entry_name_" + std::to_string(entry.luckyId)).value_or(entry.name);
}

std::string entryDescription(const LuckyData& entry) {
    const GameItemData* item =
        GameManager::sharedManager()->getGameItemManager()->getItemData(static_cast<int>(entry.firstItemId()));
    if (item) return item->getDescription();
    return StringTable::getString("shop_entry_description_" + std::to_string(entry.luckyId))
        .value_or(entry.description);
}

std::string itemName(std::int64_t itemId) { return StringTable::getText("item_name_" + std::to_string(itemId)); }

std::string entryContents(const LuckyData& entry) {
    std::string text;
    std::size_t left = entry.content.size();
    for (const auto& [itemId, count] : entry.content) {
        const std::string name = itemName(itemId);
        // The count of items left picks the joint: with three items, the second sees left 2 and
        // gets a comma, the last sees left 1 and gets " and ".
        if (!text.empty()) text += left == 1 ? " and " : ", ";
        // A no-break space keeps the count on the line of its name.
        text += (name.empty() ? "x" : name + "\u00a0x") + std::to_string(count);
        --left;
    }
    return text;
}

std::string hostPrice(const LuckyData& entry) {
    if (!entry.priceText.empty()) return entry.priceText;
    char text[64];
    // A price of 4.5 becomes "4.50", without a currency sign.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(entry.price));
    return text;
}

void showShopMessage(stage::Node* parent, const char* titleKey, const char* messageKey,
                     MessageBoxListener* listener) {
    auto* box = MessageBoxLayer::create(StringTable::getText(messageKey), StringTable::getText(titleKey), listener);
    parent->addChild(box, kShopOverlayZOrder);
}

void openShopOnRunningScene() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) return;
    // If the screen cannot be built, create() gives null and the scene stays as it was.
    if (ShopLayer* shop = ShopLayer::create()) scene->addChild(shop, kShopOverlayZOrder);
}

}  // namespace zavro
