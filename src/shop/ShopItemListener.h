#pragma once
// ShopItemListener: told which button of a shop tile the player pressed.
// Tiles never own their listener.

namespace zavro {

class ShopItemListener {
public:
    virtual void onBuyLucky(int luckyId) = 0;
    virtual void onShowDetail(int luckyId) = 0;

protected:
    ~ShopItemListener() = default;
};

}  // namespace zavro
