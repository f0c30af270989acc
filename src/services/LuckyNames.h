#pragma once
// The built-in names of the catalogue entries with lucky ids 1 to 29; a
// catalogue shows these whatever names its text carries.
#include <optional>
#include <string_view>

namespace zavro {

// Nothing for a lucky id outside 1 to 29.
std::optional<std::string_view> builtInLuckyName(int luckyId);

}  // namespace zavro
