#pragma once
// LuckyData: one shop catalogue entry, a priced bundle of items. The price
// is in gems (item 10007) for entries paid on the device and a display
// amount for entries the host sells; a non-empty price text is shown in its
// place. The type says how the entry is paid and credited ("consumable",
// "immediate", "exchange", "heavy"), the tag its size class for pictures.
// "double" is kept as read; nothing acts on it. Copied by value.
#include <cstdint>
#include <string>

#include "services/ItemMap.h"

namespace zavro {

struct LuckyData {
    explicit LuckyData(int id = 0) : luckyId(id) {}

    // 0 for an entry without content.
    std::int64_t firstItemId() const { return content.empty() ? 0 : content.begin()->first; }
    std::int64_t firstItemCount() const { return content.empty() ? 0 : content.begin()->second; }
    // The price as whole gems, truncated toward zero; a negative or
    // non-finite price costs nothing, a huge one saturates.
    std::int64_t gemPrice() const;

    int luckyId = 0;
    std::string name;
    float price = 0.0f;
    std::string priceText;
    std::string description;
    std::string tag;
    std::string type;
    bool isDouble = false;
    ItemMap content;
};

}  // namespace zavro
