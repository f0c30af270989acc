/*
 * Keeps item counts between 0 and kMaxItemCount by sending every change, a full refresh included,
 * through addItem.
 */
#include "services/UserBag.h"

#include <algorithm>
#include <limits>

namespace zavro {

namespace {

std::int64_t saturatedInt32(std::int64_t value) {
    return std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                    std::numeric_limits<std::int32_t>::max());
}

}  // namespace

std::int64_t UserBag::getItemCount(std::int64_t id) const {
    auto found = items_.find(id);
    return found == items_.end() ? 0 : found->second;
}

void UserBag::addItem(std::int64_t id, std::int64_t delta) {
    // Both parts are narrowed to 32 bits first, so the 64-bit sum cannot overflow.
    const std::int64_t sum = saturatedInt32(getItemCount(id)) + saturatedInt32(delta);
    // Taking more than is held leaves 0: 3 with delta -5 gives -2, stored as 0.
    items_[id] = std::clamp<std::int64_t>(sum, 0, kMaxItemCount);
}

void UserBag::refreshItems(const ItemMap& items) {
    items_.clear();
    for (const auto& [id, count] : items) addItem(id, count);
}

}  // namespace zavro
