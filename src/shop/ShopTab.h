#pragma once
// ShopTab: the two tabs of the shop screen, by the catalogue type they list.

namespace zavro {

enum ShopTab {
    ShopTabConsumable = 1,  // entries of type "consumable": items for gems
    ShopTabExchange = 2,    // entries of type "exchange": gem packs
};

}  // namespace zavro
