#pragma once
// The decimal integer at the start of a text, with atoi's rules, as the data
// files, the store and the host texts write ids and counts: leading white
// space skipped, an optional sign, then digits up to the first other
// character. No digits reads as 0; a value beyond 32 bits saturates at the
// int32 limits rather than wrapping. The one reader of such integers.
#include <cstdint>
#include <string_view>

namespace zavro {

std::int32_t leadingInt32(std::string_view text);

}  // namespace zavro
