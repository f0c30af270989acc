#pragma once
// Writes a drawn picture's bytes, making its folders first. The bytes go to
// a file beside the target that is then renamed over it, so a build stopped
// half-way leaves the old picture or the new one, never a broken file that
// looks up to date.
#include <cairo.h>

#include <filesystem>
#include <string>

namespace zavro::art {

// Empty on success; otherwise what went wrong.
std::string writeOutputFile(const std::filesystem::path& path, const std::string& bytes);

// A cairo write function that appends to the std::string at `context`.
cairo_status_t appendToString(void* context, const unsigned char* data, unsigned int size);

}  // namespace zavro::art
