#include "data/RecordAttributes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zavro {

int readInt(const char* text) {
    // strtol saturates at the long limits, so clamping covers every overflow.
    long value = std::strtol(text, nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

std::optional<int> intAttribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* text = element->Attribute(name);
    if (!text) return std::nullopt;
    return readInt(text);
}

}  // namespace zavro
