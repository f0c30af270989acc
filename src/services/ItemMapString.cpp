#include "services/ItemMapString.h"

#include "data/LeadingInteger.h"

namespace zavro {

std::string itemMapToString(const ItemMap& items) {
    std::string text;
    for (const auto& [id, count] : items) {
        text += std::to_string(id) + '=' + std::to_string(count) + '&';
    }
    return text;
}

// One scan: "=" ends an id, "&" ends a count and closes the pair with the
// id read last. What follows the last "&" is an unclosed pair: dropped.
ItemMap itemMapFromString(std::string_view text) {
    ItemMap items;
    std::int64_t pendingId = 0;
    std::size_t tokenStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '=' && text[i] != '&') continue;
        std::int64_t value = leadingInt32(text.substr(tokenStart, i - tokenStart));
        if (text[i] == '=') {
            pendingId = value;
        } else {
            items.emplace(pendingId, value);
        }
        tokenStart = i + 1;
    }
    return items;
}

}  // namespace zavro
