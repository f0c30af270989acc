#pragma once
// The item map string: the text form of an ItemMap kept in the store and
// passed across the host bridge. Each entry, in ascending id order, is the
// id, "=", the count (both "%lld") and "&": {10001: 3, 10005: 1} is
// "10001=3&10005=1&"; an empty map is the empty text.
//
// Reading scans the text once: each "=" ends an id and each "&" ends a
// count, both read with leadingInt32; a "&" closes the pair of the id read
// last (0 before any). A repeated id keeps its first count, and a final pair
// not closed by "&" is dropped. Any text reads.
#include <string>
#include <string_view>

#include "services/ItemMap.h"

namespace zavro {

std::string itemMapToString(const ItemMap& items);
ItemMap itemMapFromString(std::string_view text);

}  // namespace zavro
