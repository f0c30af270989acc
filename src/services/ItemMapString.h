#pragma once
// The item map string: the text form of an ItemMap kept in the store and
// passed across the host bridge. Each entry, in ascending id order, is the
// id, "=", the count (both "%lld") and "&": {10001: 3, 10005: 1} is
// "10001=3&10005=1&"; an empty map is the empty text.
//
// Reading takes pairs "id=count" ended by "&" or by the end of the text (a
// host may leave the last "&" out): the id is read with leadingInt32 from
// before the pair's first "=", the count from after it. A pair without "="
// is skipped and a repeated id keeps its first count; any text reads.
#include <string>
#include <string_view>

#include "services/ItemMap.h"

namespace zavro {

std::string itemMapToString(const ItemMap& items);
ItemMap itemMapFromString(std::string_view text);

}  // namespace zavro
