#pragma once
// Draws a picture as an SVG file (see OutputFile.h): its shapes, gradients,
// outlines and text as vectors, its soft shadows as embedded pictures of the
// picture's size, so that it scales as a scalable icon does.
#include <filesystem>
#include <string>

#include "Model.h"

namespace zavro::art {

// Empty on success; otherwise what went wrong.
std::string writeSvg(const std::filesystem::path& path, const Picture& picture);

}  // namespace zavro::art
