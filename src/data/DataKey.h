#pragma once
// The 16 bytes derived from the build's key constant (byte i is constant
// byte i XOR i): the key of the data files' cipher and the salt of the
// stored-value digest.
#include <array>

namespace zavro {

const std::array<unsigned char, 16>& dataKey();

}  // namespace zavro
