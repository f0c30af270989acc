#pragma once
// ItemMap: item id to count, both signed 64-bit, iterated in ascending id
// order. It carries a bag's contents, deltas to apply (a negative count
// subtracts) and the contents of a request. The first content item of a
// bundle is its lowest id.
#include <cstdint>
#include <map>

namespace zavro {

using ItemMap = std::map<std::int64_t, std::int64_t>;

// The currency every locally paid price is taken from.
constexpr std::int64_t kStoneItemId = 10007;

}  // namespace zavro
