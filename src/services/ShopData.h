#pragma once
// ShopData: the shop catalogue, its entries in the order of the text they
// were read from. Only a text that yields at least one entry makes a
// catalogue; entries without content are left out, and the names of lucky
// ids 1 to 29 come from the built-in name table.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "services/LuckyData.h"

namespace zavro {

class ShopData {
public:
    using Entries = std::vector<LuckyData>;

    // Null for text that is not JSON or has no usable entry under "shop".
    static std::unique_ptr<ShopData> createFromJson(std::string_view text);
    // Gives lucky ids 1 to 29 their built-in names.
    static void localize(Entries& entries);

    // The first entry with that lucky id, or null.
    const LuckyData* getLuckyById(int luckyId) const;
    // Among the entries whose first content item is itemId, the one holding
    // the fewest of it (the earlier one on a tie); null when none is.
    const LuckyData* getMinLuckyByItemId(std::int64_t itemId) const;
    // 0 when the entry is unknown.
    std::int64_t getItemIdByLuckyId(int luckyId) const;

    Entries::const_iterator begin() const { return entries_.begin(); }
    Entries::const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    void pushLucky(const LuckyData& entry) { entries_.push_back(entry); }

private:
    Entries entries_;
};

}  // namespace zavro
