#include "shop/ShopTexts.h"

#include "data/StringTable.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "shop/ShopLayer.h"
#include "widgets/MessageBoxLayer.h"

namespace zavro {

std::string shopText(const char* key) { return StringTable::getString(key).value_or(""); }

std::string itemPicture(std::int64_t itemId) { return "GameImages/items/item_" + std::to_string(itemId) + ".png"; }

void showShopMessage(stage::Node* parent, const char* titleKey, const char* messageKey,
                     MessageBoxListener* listener) {
    parent->addChild(MessageBoxLayer::create(shopText(messageKey), shopText(titleKey), listener),
                     kShopOverlayZOrder);
}

void openShopOnRunningScene() {
    stage::Scene* scene = stage::Director::getInstance().getRunningScene();
    if (!scene) return;
    if (ShopLayer* shop = ShopLayer::create()) scene->addChild(shop, kShopOverlayZOrder);
}

}  // namespace zavro
