#pragma once
// Support for fuzz targets that feed a reader through a file: the input is
// written, encrypted as the game ships its data, into one scratch file that
// lives as long as the process.
#include <cstddef>
#include <cstdint>
#include <string>

namespace zavro::fuzz {

// Writes `data` encrypted to the scratch file "<name>.en" and returns its
// full path; the same path every call.
std::string writeEncryptedScratch(const std::string& name, const uint8_t* data, std::size_t size);

}  // namespace zavro::fuzz
