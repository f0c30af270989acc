/*
 * Reads reals with strtod, so trailing text is ignored ("2.5px" is 2.5), and keeps an absent
 * attribute distinct from one that reads as 0.
 */
#include "data/RealAttributes.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace zavro {

double readReal(const char* text) {
    double value = std::strtod(text, nullptr);
    return std::isfinite(value) && std::fabs(value) <= FLT_MAX ? value : 0;
}

std::optional<double> realAttribute(const tinyxml2::XMLElement* element, const char* name) {
    const char* text = element->Attribute(name);
    if (!text) return std::nullopt;
    return readReal(text);
}

}  // namespace zavro
