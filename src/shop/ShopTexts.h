#pragma once
// The names the shop screens share: the item pictures, the fonts of their
// digit labels, the texts they show for catalogue entries and their message
// boxes.
#include <cstdint>
#include <string>

namespace stage {
class Node;
}

namespace zavro {

class MessageBoxListener;
struct LuckyData;

inline constexpr const char* kDigitFont16x23 = "GameImages/font/16x23.png";
inline constexpr const char* kDigitFont19x32 = "GameImages/font/19x32.png";
inline constexpr const char* kGemPicture = "GameImages/shop/ui/stone_small_icon.png";
inline constexpr const char* kNpcPicture = "GameImages/npc_android/npc_1.png";
// Above the panel that shows it: message boxes, the progress layer, the shop.
inline constexpr int kShopOverlayZOrder = 100;

// "GameImages/items/item_<id>.png".
std::string itemPicture(std::int64_t itemId);
// What the player reads of an entry. The catalogue's own texts stay as the
// host sent them; the string table gives the game's language for them by id
// ("shop_entry_name_<lucky id>", "shop_entry_description_<lucky id>",
// "item_name_<item id>"), and the catalogue's text shows only where the
// table has none.
std::string entryName(const LuckyData& entry);
// The item catalogue's description of the first item when it knows it,
// else the entry's own.
std::string entryDescription(const LuckyData& entry);
// The item's name, empty when the table has none.
std::string itemName(std::int64_t itemId);
// "Aim Line x10, Power Shell x10 and Machine Gun x10": what the entry holds
// (a count alone for an item the table does not name).
std::string entryContents(const LuckyData& entry);
// The price of an entry sold by the host: its price text, else the amount
// with two decimals. (Gem prices are digits beside a gem picture.)
std::string hostPrice(const LuckyData& entry);

// A message box on `parent` with the texts of both keys.
void showShopMessage(stage::Node* parent, const char* titleKey, const char* messageKey,
                     MessageBoxListener* listener);
// The shop screen over the running scene (from a too-few-gems message).
void openShopOnRunningScene();

}  // namespace zavro
