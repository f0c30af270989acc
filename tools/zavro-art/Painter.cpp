/*
 * Draws a picture's layers depth first. paintOnto walks the top layers, drawLayer sets the
 * transform of each copy, drawCopy handles clip, opacity and blending, and drawBody either
 * recurses into a group or paints one outline. The cairo context carries the state between them,
 * so whatever changes the clip is wrapped in a save and a restore. A fill or stroke uses up the
 * current path, which is why the outline is appended anew for each pass.
 */
#include "Painter.h"

#include <algorithm>
#include <cmath>

#include "Blur.h"

namespace zavro::art {

namespace {

struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

// Bounds of a layer's outline in the layer's own coordinates, so gradients and rims turn and scale
// with it.
struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double width() const { return x2 - x1; }
    double height() const { return y2 - y1; }
};

void appendPath(cairo_t* cr, const Path& path) {
    for (const PathOp& op : path) {
        const double* v = op.v;
        switch (op.kind) {
            case PathOp::Kind::move: cairo_move_to(cr, v[0], v[1]); break;
            case PathOp::Kind::line: cairo_line_to(cr, v[0], v[1]); break;
            case PathOp::Kind::curve: cairo_curve_to(cr, v[0], v[1], v[2], v[3], v[4], v[5]); break;
            case PathOp::Kind::close: cairo_close_path(cr); break;
            case PathOp::Kind::ellipse: {
                // A zero radius would make the scale below singular, which puts a cairo context
                // into a lasting error state, so such an ellipse adds nothing.
                if (v[2] <= 0 || v[3] <= 0) break;
                cairo_matrix_t saved;
                cairo_get_matrix(cr, &saved);
                cairo_translate(cr, v[0], v[1]);
                cairo_scale(cr, v[2], v[3]);
                // Without a new sub-path cairo_arc would draw a line from the previous point to
                // the ellipse.
                cairo_new_sub_path(cr);
                cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
                cairo_close_path(cr);
                // The unit circle's points are already scaled; restoring the matrix now keeps a
                // later stroke's line equally wide all round.
                cairo_set_matrix(cr, &saved);
                break;
            }
        }
    }
}

void appendText(cairo_t* cr, const Text& text) {
    cairo_select_font_face(cr, text.family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           text.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, text.size);
    cairo_text_extents_t ink, centre;
    cairo_text_extents(cr, text.text.c_str(), &ink);
    cairo_text_extents(cr, (text.centreOn.empty() ? text.text : text.centreOn).c_str(), &centre);
    // The bearing is the gap from the text's origin to its ink: with bearing 2, ink width 30,
    // align 0.5 and x 100 the text starts at 100 - (2 + 15) = 83.
    const double x = text.x - (ink.x_bearing + ink.width * text.align);
    // Ink above the baseline has a negative bearing: -14 with height 14 about y 50 puts the
    // baseline at 50 - (-14 + 7) = 57.
    const double y = text.y - (centre.y_bearing + centre.height / 2);
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text.text.c_str());
}

void setPaint(cairo_t* cr, const Paint& paint, const Box& box) {
    cairo_pattern_t* pattern = nullptr;
    const double* g = paint.geometry;
    // A fraction of 0.5 in a box from 10 to 50 gives 10 + 0.5 * 40 = 30.
    auto x = [&](double v) { return paint.pixels ? v : box.x1 + v * box.width(); };
    auto y = [&](double v) { return paint.pixels ? v : box.y1 + v * box.height(); };
    auto r = [&](double v) { return paint.pixels ? v : v * std::max(box.width(), box.height()); };
    switch (paint.kind) {
        case Paint::Kind::none:
        case Paint::Kind::solid:
            pattern = cairo_pattern_create_rgba(paint.colour.r, paint.colour.g, paint.colour.b, paint.colour.a);
            break;
        case Paint::Kind::linear: pattern = cairo_pattern_create_linear(x(g[0]), y(g[1]), x(g[2]), y(g[3])); break;
        case Paint::Kind::radial:
            pattern = cairo_pattern_create_radial(x(g[0]), y(g[1]), r(g[2]), x(g[3]), y(g[4]), r(g[5]));
            break;
    }
    for (const Stop& stop : paint.stops) {
        cairo_pattern_add_color_stop_rgba(pattern, stop.offset, stop.colour.r, stop.colour.g, stop.colour.b,
                                          stop.colour.a);
    }
    cairo_set_source(cr, pattern);
    // The context holds its own reference to the pattern by now, so this one is dropped.
    cairo_pattern_destroy(pattern);
}

void appendOutline(cairo_t* cr, const Layer& layer) {
    if (layer.kind == Layer::Kind::text) {
        appendText(cr, layer.text);
    } else {
        appendPath(cr, layer.path);
    }
}

void stroke(cairo_t* cr, const Layer& layer, const Box& box) {
    if (layer.stroke.kind == Paint::Kind::none || layer.strokeWidth <= 0) return;
    cairo_new_path(cr);
    appendOutline(cr, layer);
    // The fill drawn later covers the inner half of an outline that lies under it, so a width of 3
    // is stroked as 6 to leave 3 outside.
    cairo_set_line_width(cr, layer.strokeUnder ? 2 * layer.strokeWidth : layer.strokeWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, layer.buttCaps ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);
    // An empty list passes a count of 0, which turns dashing off.
    cairo_set_dash(cr, layer.dash.data(), static_cast<int>(layer.dash.size()), 0);
    setPaint(cr, layer.stroke, box);
    cairo_stroke(cr);
    // An outline under the fill is stroked before the bevel, which sets no dash of its own and
    // would otherwise inherit this one.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// A rim inside the shape, light along its top and dark along its bottom.
void bevel(cairo_t* cr, const Layer& layer, const Box& box) {
    cairo_save(cr);
    cairo_new_path(cr);
    appendOutline(cr, layer);
    // The clip hides the outer half of the rim's line, hence the doubled width below; the path is
    // kept for the stroke.
    cairo_clip_preserve(cr);
    cairo_set_line_width(cr, 2 * layer.bevel);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_pattern_t* rim = cairo_pattern_create_linear(0, box.y1, 0, box.y2);
    const Rgba& l = layer.bevelLight;
    const Rgba& d = layer.bevelDark;
    cairo_pattern_add_color_stop_rgba(rim, 0, l.r, l.g, l.b, l.a);
    // Both colours reach zero alpha near the middle, so between 45% and 55% of the height the rim
    // is invisible.
    cairo_pattern_add_color_stop_rgba(rim, 0.45, l.r, l.g, l.b, 0);
    cairo_pattern_add_color_stop_rgba(rim, 0.55, d.r, d.g, d.b, 0);
    cairo_pattern_add_color_stop_rgba(rim, 1, d.r, d.g, d.b, d.a);
    cairo_set_source(cr, rim);
    cairo_pattern_destroy(rim);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// A soft white ellipse over the top of the shape, as light on a glossy
// surface.
void gloss(cairo_t* cr, const Layer& layer, const Box& box) {
    cairo_save(cr);
    cairo_new_path(cr);
    appendOutline(cr, layer);
    cairo_clip(cr);
    const double w = box.width(), h = box.height();
    // In a box 100 high with glossHeight 0.5 the highlight runs from 4 to 50 below the top.
    const double top = box.y1 + 0.04 * h, bottom = box.y1 + layer.glossHeight * h;
    cairo_new_path(cr);
    appendPath(cr, {{PathOp::Kind::ellipse, {box.x1 + w / 2, (top + bottom) / 2, w * 0.38, (bottom - top) / 2}}});
    cairo_pattern_t* shine = cairo_pattern_create_linear(0, top, 0, bottom);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, layer.gloss);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, layer.gloss * 0.08);
    cairo_set_source(cr, shine);
    cairo_pattern_destroy(shine);
    cairo_fill(cr);
    cairo_restore(cr);
}

void drawLayer(cairo_t* cr, const Layer& layer, const Picture& picture);

void drawBody(cairo_t* cr, const Layer& layer, const Picture& picture) {
    if (layer.kind == Layer::Kind::group) {
        for (const Layer& child : layer.layers) drawLayer(cr, child, picture);
        return;
    }
    cairo_new_path(cr);
    appendOutline(cr, layer);
    Box box;
    cairo_path_extents(cr, &box.x1, &box.y1, &box.x2, &box.y2);
    // A straight horizontal line has no height but can still be stroked, so an outline is skipped
    // only when both sides are zero.
    if (box.width() <= 0 && box.height() <= 0) return;
    // Clipping obeys the fill rule too, so it is set before bevel and gloss, which then leave the
    // same holes as the fill.
    cairo_set_fill_rule(cr, layer.evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (layer.strokeUnder) stroke(cr, layer, box);
    if (layer.fill.kind != Paint::Kind::none) {
        cairo_new_path(cr);
        appendOutline(cr, layer);
        setPaint(cr, layer.fill, box);
        cairo_fill(cr);
    }
    if (layer.bevel > 0) bevel(cr, layer, box);
    if (layer.gloss > 0) gloss(cr, layer, box);
    if (!layer.strokeUnder) stroke(cr, layer, box);
}

// One copy of a layer under the current transform, without its shadow.
void drawCopy(cairo_t* cr, const Layer& layer, const Picture& picture, double alpha) {
    // Overlapping parts, such as a fill and its outline, must fade or blend as one, so they are
    // drawn to a temporary surface first and laid down once.
    const bool grouped = alpha < 1 || layer.blend != CAIRO_OPERATOR_OVER;
    if (grouped) cairo_push_group(cr);
    cairo_save(cr);
    if (!layer.clip.empty()) {
        cairo_new_path(cr);
        appendPath(cr, layer.clip);
        cairo_clip(cr);
    }
    drawBody(cr, layer, picture);
    // Cairo wants saves and restores balanced within a group, so this comes before the pop.
    cairo_restore(cr);
    if (grouped) {
        cairo_pop_group_to_source(cr);
        cairo_save(cr);
        cairo_set_operator(cr, layer.blend);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

// The copy drawn apart, its alpha blurred and laid down in the shadow's
// colour, offset in picture pixels so light falls the same way on turned
// layers.
void drawShadow(cairo_t* cr, const Layer& layer, const Picture& picture, double alpha) {
    Surface silhouette(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height));
    Context apart(cairo_create(silhouette.get()));
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    // The same matrix puts the silhouette on the same pixels as the copy; an outer clip is not
    // carried over but still holds on cr, where the mask is painted.
    cairo_set_matrix(apart.get(), &matrix);
    drawCopy(apart.get(), layer, picture, alpha);
    apart.reset();
    blurAlpha(silhouette.get(), layer.shadow.blur);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const Rgba& c = layer.shadow.colour;
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_mask_surface(cr, silhouette.get(), layer.shadow.dx, layer.shadow.dy);
    cairo_restore(cr);
}

void drawLayer(cairo_t* cr, const Layer& layer, const Picture& picture) {
    for (const Placement& placement : layer.placements) {
        cairo_save(cr);
        // Points meet the layer's transform first and the placement last: with a layer scale of 2
        // and a placement shifted by 10, x = 5 becomes 10 and then 20.
        cairo_transform(cr, &placement.matrix);
        cairo_transform(cr, &layer.transform);
        const double alpha = layer.opacity * placement.opacity;
        if (layer.shadow.on) drawShadow(cr, layer, picture, alpha);
        drawCopy(cr, layer, picture, alpha);
        cairo_restore(cr);
    }
}

}  // namespace

void paintOnto(cairo_surface_t* target, const Picture& picture) {
    Context cr(cairo_create(target));
    for (const Layer& layer : picture.layers) drawLayer(cr.get(), layer, picture);
    cr.reset();
    cairo_surface_flush(target);
}

Surface paint(const Picture& picture) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, picture.width, picture.height));
    paintOnto(surface.get(), picture);
    return surface;
}

}  // namespace zavro::art
