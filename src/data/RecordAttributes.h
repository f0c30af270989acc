#pragma once
// Numbers in data record attributes, read as atoi reads them: leading white
// space skipped, an optional sign, decimal digits up to the first other
// character, 0 when there are none. A value beyond the int range is clamped
// to its limit instead of overflowing.
#include <optional>

#include <tinyxml2.h>

namespace zavro {

int readInt(const char* text);

// The named attribute read with readInt; nothing when it is absent.
std::optional<int> intAttribute(const tinyxml2::XMLElement* element, const char* name);

}  // namespace zavro
