#pragma once
// Real numbers in data record attributes, read as strtod reads them (the
// counterpart of data/RecordAttributes.h for integers). A value that is not
// finite or does not fit a float (inf, nan, 1e999) reads as 0, so every
// real can be stored as a float and handed to Box2D.
#include <optional>

#include <tinyxml2.h>

namespace zavro {

double readReal(const char* text);

// The named attribute read with readReal; nothing when it is absent.
std::optional<double> realAttribute(const tinyxml2::XMLElement* element, const char* name);

}  // namespace zavro
