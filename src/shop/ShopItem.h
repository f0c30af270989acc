#pragma once
// ShopItem: one tile of the shop screen, 167 by 222 points, showing a
// catalogue entry: its background by type, name, picture, count, price (or
// price text), a discount badge on gem packs 18 to 22, and the detail and
// buy buttons, which tell the listener.
#include <string>

#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/Widget.h"

namespace stage::ui {
class ImageView;
class Label;
}

namespace zavro {

struct LuckyData;
class ShopItemListener;

class ShopItem : public stage::ui::Layout {
public:
    static constexpr float kWidth = 167;
    static constexpr float kHeight = 222;

    // Null when the account's catalogue has no entry with that lucky id.
    static ShopItem* create(int luckyId);
    using stage::ui::Layout::init;
    bool init(int luckyId);

    // A null listener is ignored.
    void registerShopItemListener(ShopItemListener* listener);
    int getLuckyId() const { return luckyId_; }
    // World position of the item picture.
    stage::Vec2 getIconPosition() const;

    stage::ui::ImageView* getItemImage() const { return itemImage_; }
    stage::ui::Widget* getDetailButton() const { return detailButton_; }
    stage::ui::Widget* getBuyButton() const { return buyButton_; }
    // The picture of an entry's tile, by type and tag.
    static std::string tilePicture(const LuckyData& entry);

private:
    void initUI(const LuckyData& entry);
    void addGemAfter(const stage::ui::Label& price);
    void onButtonTouch(stage::ui::Widget* sender, stage::ui::TouchEventType type);

    int luckyId_ = 0;
    stage::ui::ImageView* itemImage_ = nullptr;  // a child
    stage::ui::Widget* detailButton_ = nullptr;
    stage::ui::Widget* buyButton_ = nullptr;
    ShopItemListener* listener_ = nullptr;
};

}  // namespace zavro
