/*
 * Helpers shared by the shop screens: the item picture path, a message box with texts from the
 * string table, and opening the shop.
 */
#include "shop/ShopTexts.h"

#include "data/StringTable.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "shop/ShopLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

std::string itemPicture(std::int64_t itemId) { return "GameImages/items/item_" + std::to_string(itemId) + ".png"; }

// MessageBoxLayer::create takes the message before the title, the reverse of this function's keys.
void showShopMessage(stage::Node* parent, const char* titleKey, const char* messageKey,
                     MessageBoxListener* listener) {
    auto* box = MessageBoxLayer::create(StringTable::getText(messageKey), StringTable::getText(titleKey), listener);
    parent->addChild(box, kShopOverlayZOrder);
}

// Without a running scene nothing opens.
void openShopOnRunningScene() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) return;
    if (ShopLayer* shop = ShopLayer::create()) scene->addChild(shop, kShopOverlayZOrder);
}

}  // namespace zavro
