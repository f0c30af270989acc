/*
 * Collects the picture's SVG text in memory through a cairo stream surface and hands it to the
 * output file only once cairo reports success.
 */
#include "SvgFile.h"

#include <cairo-svg.h>

#include "OutputFile.h"
#include "Painter.h"

namespace zavro::art {

std::string writeSvg(const std::filesystem::path& path, const Picture& picture) {
    std::string svg;
    Surface surface(cairo_svg_surface_create_for_stream(appendToString, &svg, picture.width, picture.height));
    cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PX);
    paintOnto(surface.get(), picture);
    // Finishing flushes the last SVG text into svg.
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return "cannot encode " + path.string();
    return writeOutputFile(path, svg);
}

}  // namespace zavro::art
