#pragma once
// PopupShopLayerListener: told that the pop-up shop bought its item. The
// pop-up never owns its listener.

namespace zavro {

class PopupShopLayerListener {
public:
    // The item the pop-up was made for (not the catalogue entry).
    virtual void onBuyItemSucceed(int itemId) = 0;

protected:
    ~PopupShopLayerListener() = default;
};

}  // namespace zavro
