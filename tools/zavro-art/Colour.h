#pragma once
// Colours as the recipes write them: "#rrggbb" or "#rrggbbaa", optionally
// followed by changes applied left to right: "*k" darkens (channels times
// k), "+k" lightens (mixed with white by k), "@k" fades (alpha times k),
// with k from 0 to 1; "none" is fully transparent. So a component can take
// one body colour and derive its shade, its outline and its highlight.
#include <optional>
#include <string>

#include "Model.h"

namespace zavro::art {

std::optional<Rgba> parseColour(const std::string& text);

}  // namespace zavro::art
