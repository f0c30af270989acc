#pragma once
// Writes RGBA pixels (rows from the top) as a PNG file, making its folders
// first. The bytes go to a file beside the target that is then renamed
// over it, so a build stopped half-way leaves the old picture or the new
// one, never a broken file that looks up to date.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zavro::art {

// Empty on success; otherwise what went wrong.
std::string writePng(const std::filesystem::path& path, int width, int height,
                     const std::vector<std::uint8_t>& rgba);

}  // namespace zavro::art
