#pragma once
// Whole-word numbers from the command line and the input script: the word
// must be a number and nothing else, and within the type's range.
#include <optional>
#include <string_view>

namespace zavro::sim {

std::optional<long> readLong(std::string_view word);
// Finite values only.
std::optional<float> readFloat(std::string_view word);

}  // namespace zavro::sim
