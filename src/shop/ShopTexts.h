#pragma once
// The names the shop screens share: the item pictures, the fonts of their
// digit labels and their message boxes.
#include <cstdint>
#include <string>

namespace stage {
class Node;
}

namespace zavro {

class MessageBoxListener;

inline constexpr const char* kDigitFont16x23 = "GameImages/font/16x23.png";
inline constexpr const char* kDigitFont19x32 = "GameImages/font/19x32.png";
inline constexpr const char* kNpcPicture = "GameImages/npc_android/npc_1.png";
// Above the panel that shows it: message boxes, the progress layer, the shop.
inline constexpr int kShopOverlayZOrder = 100;

// "GameImages/items/item_<id>.png".
std::string itemPicture(std::int64_t itemId);
// A message box on `parent` with the texts of both keys.
void showShopMessage(stage::Node* parent, const char* titleKey, const char* messageKey,
                     MessageBoxListener* listener);
// The shop screen over the running scene (from a too-few-gems message).
void openShopOnRunningScene();

}  // namespace zavro
