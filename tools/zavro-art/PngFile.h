#pragma once
// Writes a cairo image surface as a PNG file (see OutputFile.h).
#include <cairo.h>

#include <filesystem>
#include <string>

namespace zavro::art {

// Empty on success; otherwise what went wrong.
std::string writePng(const std::filesystem::path& path, cairo_surface_t* surface);

}  // namespace zavro::art
