/*
 * Applies leadingInt32 to XML attributes, keeping an absent attribute apart from one that reads as
 * 0.
 */
#include "data/RecordAttributes.h"

#include "data/LeadingInteger.h"

namespace zavro {

// text must not be null, since converting it to a string_view measures its length.
int readInt(const char* text) { return leadingInt32(text); }

std::optional<int> intAttribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* text = element->Attribute(name);
    if (!text) return std::nullopt;
    return readInt(text);
}

}  // namespace zavro
