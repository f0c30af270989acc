#pragma once
// The shop catalogue the game carries: 24 entries as one JSON text
// {"shop":[...]}, loaded at launch and by the shop screens while no
// catalogue is held.
#include <string_view>

namespace zavro {

std::string_view builtInCatalogueText();

}  // namespace zavro
