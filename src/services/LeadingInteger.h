#pragma once
// The decimal integer at the start of a text, as the stored and host texts
// write ids and counts: an optional sign, then digits up to the first other
// character. No digits reads as 0; a value beyond 32 bits saturates at the
// int32 limits rather than wrapping.
#include <cstdint>
#include <string_view>

namespace zavro {

std::int32_t leadingInt32(std::string_view text);

}  // namespace zavro
