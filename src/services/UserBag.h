#pragma once
// UserBag: one account's token, user name and items. Every count it holds
// lies in 0 to kMaxItemCount: additions saturate there, subtractions stop
// at 0, and an item that reaches 0 keeps its entry.
#include <cstdint>
#include <string>
#include <utility>

#include "services/ItemMap.h"

namespace zavro {

class UserBag {
public:
    static constexpr std::int64_t kMaxItemCount = 99'999'999;

    explicit UserBag(std::string token) : token_(std::move(token)) {}

    const std::string& getUserToken() const { return token_; }
    const std::string& getUserName() const { return name_; }
    void setUserName(std::string name) { name_ = std::move(name); }

    // 0 for an item the bag has never held.
    std::int64_t getItemCount(std::int64_t id) const;
    ItemMap getItemMap() const { return items_; }

    // Both operands are taken as 32-bit values (saturated, never wrapped)
    // and the sum is clamped into the bag's range.
    void addItem(std::int64_t id, std::int64_t delta);
    // The bag then holds exactly the map's items, each clamped as addItem does.
    void refreshItems(const ItemMap& items);

private:
    std::string token_;
    std::string name_;
    ItemMap items_;
};

}  // namespace zavro
