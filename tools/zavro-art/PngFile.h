#pragma once
// Writes a cairo image surface as a PNG file, making its folders first.
// The bytes go to a file beside the target that is then renamed over it,
// so a build stopped half-way leaves the old picture or the new one, never
// a broken file that looks up to date.
#include <cairo.h>

#include <filesystem>
#include <string>

namespace zavro::art {

// Empty on success; otherwise what went wrong.
std::string writePng(const std::filesystem::path& path, cairo_surface_t* surface);

}  // namespace zavro::art
