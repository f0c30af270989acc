/*
 * Encodes the surface wholly in memory first, so a failed encoding returns before a file is
 * touched.
 */
#include "PngFile.h"

#include "OutputFile.h"

namespace zavro::art {

std::string writePng(const std::filesystem::path& path, cairo_surface_t* surface) {
    std::string png;
    if (cairo_surface_write_to_png_stream(surface, appendToString, &png) != CAIRO_STATUS_SUCCESS) {
        return "cannot encode " + path.string();
    }
    return writeOutputFile(path, png);
}

}  // namespace zavro::art
