/*
 * Draws level results as one PNG: a titled block per world, with rows of thumbnails and three
 * caption lines under each. drawLevelSheet goes over the worlds twice, first to add up the height
 * the surface needs, then to draw, so both passes must count rows alike. drawThumbnail does one
 * cell and leaves the context's clip and scale as it found them.
 */
#include "LevelSheet.h"

#include <cairo.h>

#include <map>
#include <memory>

#include "ResultText.h"

namespace zavro::solve {

namespace {

constexpr int kColumns = 10;
constexpr double kThumbWidth = 160, kThumbHeight = 240;  // a quarter of the canvas
// Room for the three caption lines, whose baselines lie 16, 31 and 46 below the picture.
constexpr double kCaption = 52;
constexpr double kGap = 12;
constexpr double kWorldTitle = 40;

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

// y is the baseline of the text, not its top.
void text(cairo_t* cr, double x, double y, double size, const std::string& line) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, line.c_str());
}

void drawThumbnail(cairo_t* cr, const SheetEntry& e, double x, double y) {
    Surface picture(cairo_image_surface_create_from_png(e.picture.c_str()), cairo_surface_destroy);
    cairo_save(cr);
    cairo_rectangle(cr, x, y, kThumbWidth, kThumbHeight);
    cairo_clip(cr);
    // cairo returns a surface in an error state, not null, for a file it cannot read; such an
    // entry gets a plain dark box.
    if (cairo_surface_status(picture.get()) == CAIRO_STATUS_SUCCESS) {
        // Each axis has its own scale, so the picture fills the box whatever its shape: 640 by 960
        // gives 0.25 for both.
        double sx = kThumbWidth / cairo_image_surface_get_width(picture.get());
        double sy = kThumbHeight / cairo_image_surface_get_height(picture.get());
        cairo_translate(cr, x, y);
        cairo_scale(cr, sx, sy);
        cairo_set_source_surface(cr, picture.get(), 0, 0);
        // The filter belongs to the current source, so it has to be set after the picture becomes
        // that source.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
    } else {
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
        cairo_paint(cr);
    }
    // Drops the clip, which would hide the caption, and returns to sheet coordinates.
    cairo_restore(cr);
    const LevelResult& r = e.result;
    cairo_set_source_rgb(cr, 0.95, 0.93, 0.85);
    text(cr, x, y + kThumbHeight + 16, 15, levelName(r.world, r.level) + "  " + e.kind);
    text(cr, x, y + kThumbHeight + 31, 12,
         "stars " + std::to_string(e.bronze) + "/" + std::to_string(e.silver) + "/" + std::to_string(e.gold));
    if (!r.winnable) cairo_set_source_rgb(cr, 1.0, 0.45, 0.4);
    text(cr, x, y + kThumbHeight + 46, 12,
         r.winnable ? "best " + std::to_string(r.score) + " " + starsText(r.stars) + " in " +
                          std::to_string(r.shots) + (r.shots == 1 ? " shot" : " shots")
                    : "not won");
}

}  // namespace

bool drawLevelSheet(const std::vector<SheetEntry>& entries, const std::string& file, std::string& error) {
    // The map puts worlds in ascending order; within a world the levels keep the order of entries,
    // which the pointers refer to.
    std::map<int, std::vector<const SheetEntry*>> worlds;
    for (const SheetEntry& e : entries) worlds[e.result.world].push_back(&e);
    double cell = kThumbHeight + kCaption + kGap;
    double height = kGap;
    for (const auto& [world, levels] : worlds) {
        // Rounds up to whole rows: 23 levels take (23 + 9) / 10 = 3 rows of 304 each, plus the
        // title.
        height += kWorldTitle + cell * static_cast<double>((levels.size() + kColumns - 1) / kColumns);
    }
    int width = static_cast<int>(kGap + kColumns * (kThumbWidth + kGap));
    Surface sheet(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, static_cast<int>(height)),
                  cairo_surface_destroy);
    Context cr(cairo_create(sheet.get()), cairo_destroy);
    cairo_set_source_rgb(cr.get(), 0.12, 0.11, 0.14);
    cairo_paint(cr.get());
    cairo_select_font_face(cr.get(), "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    double y = kGap;
    for (const auto& [world, levels] : worlds) {
        cairo_set_source_rgb(cr.get(), 1.0, 0.85, 0.4);
        text(cr.get(), kGap, y + 28, 24, "World " + std::to_string(world));
        y += kWorldTitle;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            // Level i = 13 falls in column 3 of row 1, so x = 12 + 3 * 172 = 528 and y is one cell
            // lower.
            double x = kGap + static_cast<double>(i % kColumns) * (kThumbWidth + kGap);
            drawThumbnail(cr.get(), *levels[i], x, y + static_cast<double>(i / kColumns) * cell);
        }
        y += cell * static_cast<double>((levels.size() + kColumns - 1) / kColumns);
    }
    // A sheet that could not be created carries its error status, which comes back here too.
    cairo_status_t status = cairo_surface_write_to_png(sheet.get(), file.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = "cannot write " + file + ": " + cairo_status_to_string(status);
        return false;
    }
    return true;
}

}  // namespace zavro::solve
