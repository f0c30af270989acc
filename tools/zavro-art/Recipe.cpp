/*
 * Turns one JSON entry into a checked Picture, or throws RecipeError at the first fault it finds.
 * readPicture takes either a list of layers or a strip, and both lead to readLayer, which merges
 * styles, expands a component into a group, then reads outline, clip, look, transform and copies.
 * Groups recurse through readLayers, which adds layer numbers to the message of a fault on its way
 * out. JSON objects are read through Fields, which remembers the keys asked for; its finish() must
 * follow the last read, or valid keys would be reported as unknown.
 */
#include "Recipe.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "Colour.h"
#include "PathText.h"

namespace zavro::art {

namespace {

using json = nlohmann::json;

constexpr double kFar = 100000;      // bound of every coordinate
constexpr int kMaxCopies = 2000;     // per layer
constexpr int kMaxNesting = 16;      // components within components

[[noreturn]] void fail(const std::string& what) { throw RecipeError(what); }

std::string quoted(const std::string& key) { return "\"" + key + "\""; }

// The keys of one JSON object, read once each; keys left unread at the
// end are faults.
class Fields {
public:
    // Keeps a reference and no copy, so the JSON object must outlive the Fields and stay unchanged
    // while pointers from find() are in use.
    Fields(const json& object, const std::string& what) : object_(object) {
        if (!object.is_object()) fail(what.empty() ? "is not an object" : what + " is not an object");
    }

    // Finding a key also marks it as used. has() only looks, so a key merely tested with has()
    // still counts as unread in finish().
    const json* find(const std::string& key) {
        auto found = object_.find(key);
        if (found == object_.end()) return nullptr;
        used_.insert(key);
        return &*found;
    }
    bool has(const std::string& key) const { return object_.contains(key); }

    // The default stands in for an absent key only; a key that is present with a wrong type or
    // range fails and does not fall back.
    double number(const std::string& key, double otherwise, double low = -kFar, double high = kFar) {
        const json* value = find(key);
        if (!value) return otherwise;
        return numberOf(*value, key, low, high);
    }
    // The key is known to be present after this test, so the 0 passed on as a default is never
    // returned.
    double required(const std::string& key, double low = -kFar, double high = kFar) {
        if (!has(key)) fail("lacks the required " + quoted(key));
        return number(key, 0, low, high);
    }
    int whole(const std::string& key, int otherwise, int low, int high) {
        const json* value = find(key);
        if (!value) return otherwise;
        // An integer above the signed 64-bit range would wrap to a negative one when read as
        // int64, so unsigned values are compared with `high` first. A number written 3.0 is parsed
        // as a float and refused, though its value is whole.
        if (!value->is_number_integer() ||
            (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(high)) ||
            value->get<std::int64_t>() < low || value->get<std::int64_t>() > high) {
            fail(quoted(key) + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high));
        }
        return static_cast<int>(value->get<std::int64_t>());
    }
    bool flag(const std::string& key, bool otherwise) {
        const json* value = find(key);
        if (!value) return otherwise;
        if (!value->is_boolean()) fail(quoted(key) + " must be true or false");
        return value->get<bool>();
    }
    std::string text(const std::string& key, const std::string& otherwise) {
        const json* value = find(key);
        if (!value) return otherwise;
        if (!value->is_string()) fail(quoted(key) + " must be a text");
        return value->get<std::string>();
    }
    // A list of `count` numbers (any count when zero).
    std::vector<double> numbers(const std::string& key, std::size_t count) {
        const json* value = find(key);
        // An empty result means that the key is absent, since numbersOf refuses an empty list;
        // callers use this to tell whether the key was given.
        if (!value) return {};
        return numbersOf(*value, key, count);
    }

    static double numberOf(const json& value, const std::string& key, double low, double high) {
        // NaN is neither below `low` nor above `high` and would pass both comparisons, so
        // finiteness is tested as well.
        if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < low ||
            value.get<double>() > high) {
            std::ostringstream bounds;
            bounds << quoted(key) << " must be a number from " << low << " to " << high;
            fail(bounds.str());
        }
        return value.get<double>();
    }
    static std::vector<double> numbersOf(const json& value, const std::string& key, std::size_t count) {
        const std::string shape = count ? "a list of " + std::to_string(count) + " numbers" : "a list of numbers";
        if (!value.is_array() || (count && value.size() != count) || value.empty()) fail(quoted(key) + " must be " + shape);
        std::vector<double> list;
        for (const json& item : value) {
            if (!item.is_number() || !std::isfinite(item.get<double>()) || std::fabs(item.get<double>()) > kFar) {
                fail(quoted(key) + " must be " + shape);
            }
            list.push_back(item.get<double>());
        }
        return list;
    }

    void finish() const {
        // A key that the chosen type does not read counts as unknown: "r" on a rect ends here,
        // because geometryOf never asked for it.
        for (const auto& item : object_.items()) {
            if (!used_.count(item.key())) fail("has the unknown key " + quoted(item.key()));
        }
    }

private:
    const json& object_;
    std::set<std::string> used_;
};

// ---- colours and paints

Rgba colourOf(const json& value, const std::string& key) {
    // A value that is no string leaves the colour empty, so a wrong type and a text that
    // parseColour refuses share one message.
    std::optional<Rgba> colour;
    if (value.is_string()) colour = parseColour(value.get<std::string>());
    if (!colour) fail(quoted(key) + " must be a colour written #rrggbb or #rrggbbaa, with changes *k +k @k");
    return *colour;
}

Paint paintOf(const json& value, const std::string& key) {
    Paint paint;
    // A string is the short form for a solid colour; anything else must be a gradient object.
    if (value.is_string()) {
        paint.kind = Paint::Kind::solid;
        paint.colour = colourOf(value, key);
        return paint;
    }
    Fields f(value, quoted(key));
    std::vector<double> geometry;
    // With both keys given this branch wins and "radial" stays unread, so finish() rejects the
    // pair.
    if (f.has("linear")) {
        paint.kind = Paint::Kind::linear;
        geometry = f.numbers("linear", 4);
    } else if (f.has("radial")) {
        paint.kind = Paint::Kind::radial;
        geometry = f.numbers("radial", 0);
        // A single circle becomes two about one centre, the inner with radius 0: [0.5, 0.5, 0.7]
        // turns into 0.5 0.5 0 0.5 0.5 0.7.
        if (geometry.size() == 3) geometry = {geometry[0], geometry[1], 0, geometry[0], geometry[1], geometry[2]};
        if (geometry.size() != 6) fail("\"radial\" must be a list of 3 numbers (cx cy r) or 6 (cx0 cy0 r0 cx1 cy1 r1)");
    } else {
        fail(quoted(key) + " must be a colour or a gradient with \"linear\" or \"radial\"");
    }
    // There are 4 or 6 numbers by now, which fit the six places of the array; a linear gradient
    // leaves the last two at 0.
    std::copy(geometry.begin(), geometry.end(), paint.geometry);
    paint.pixels = f.flag("pixels", false);
    const json* stops = f.find("stops");
    if (!stops || !stops->is_array() || stops->size() < 2) fail("a gradient needs \"stops\": two or more [offset, colour]");
    for (const json& stop : *stops) {
        if (!stop.is_array() || stop.size() != 2) fail("each of \"stops\" must be [offset, colour]");
        paint.stops.push_back({Fields::numberOf(stop[0], "stops", 0, 1), colourOf(stop[1], "stops")});
    }
    f.finish();
    return paint;
}

// ---- transforms and copies

cairo_matrix_t identity() {
    cairo_matrix_t m;
    cairo_matrix_init_identity(&m);
    return m;
}

// translate · origin · rotate · scale · -origin, from the keys present.
cairo_matrix_t transformOf(Fields& f) {
    // Each cairo_matrix call puts its step in front of the earlier ones, so points meet the steps
    // in reverse. With origin [10, 10] and scale 2 the point (15, 10) moves to (5, 0), doubles to
    // (10, 0) and returns to (20, 10), while the origin itself stays where it is.
    cairo_matrix_t m = identity();
    const std::vector<double> translate = f.numbers("translate", 2);
    const std::vector<double> origin = f.numbers("origin", 2);
    const double rotate = f.number("rotate", 0, -3600, 3600);
    double sx = 1, sy = 1;
    // One number scales both axes alike, a pair sets them apart, and a negative factor mirrors.
    if (const json* scale = f.find("scale")) {
        if (scale->is_array()) {
            const std::vector<double> both = Fields::numbersOf(*scale, "scale", 2);
            sx = both[0], sy = both[1];
        } else {
            sx = sy = Fields::numberOf(*scale, "scale", -1000, 1000);
        }
    }
    if (!translate.empty()) cairo_matrix_translate(&m, translate[0], translate[1]);
    if (!origin.empty()) cairo_matrix_translate(&m, origin[0], origin[1]);
    // Recipes give degrees and cairo takes radians. As y grows downwards, a positive angle turns
    // clockwise.
    cairo_matrix_rotate(&m, rotate * M_PI / 180);
    cairo_matrix_scale(&m, sx, sy);
    if (!origin.empty()) cairo_matrix_translate(&m, -origin[0], -origin[1]);
    return m;
}

// Copy i gets the step applied i times and the opacity fade to the power i. With translate [10,
// 0], fade 0.5 and count 3 the copies lie at x 0, 10 and 20 with opacities 1, 0.5 and 0.25.
std::vector<Placement> repeated(const json& value) {
    Fields f(value, "\"repeat\"");
    const int count = f.whole("count", 2, 1, kMaxCopies);
    const cairo_matrix_t step = transformOf(f);
    const double fade = f.number("fade", 1, 0, 1);
    f.finish();
    std::vector<Placement> copies;
    cairo_matrix_t m = identity();
    double opacity = 1;
    for (int i = 0; i < count; ++i) {
        copies.push_back({m, opacity});
        // This follows the push, so the first copy stays where the layer's own transform puts it.
        // Cairo allows the result to be one of the inputs.
        cairo_matrix_multiply(&m, &step, &m);
        opacity *= fade;
    }
    return copies;
}

// A small generator of its own, so a seed draws the same scatter on every
// machine and library version.
class Scatter {
public:
    // An xorshift state of 0 would stay 0 for good; the added 1 gives seed 0 the state 1 to start
    // from.
    explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1) {}
    // Advances the state once per call and returns one of a million even steps from `low`,
    // stopping short of `high`: between 0 and 100 the largest result is 99.9999. Equal bounds give
    // that bound but still use up a draw.
    double between(double low, double high) {
        state_ ^= state_ << 13, state_ ^= state_ >> 17, state_ ^= state_ << 5;
        return low + (high - low) * (state_ % 1000000) / 1000000.0;
    }

private:
    std::uint32_t state_;
};

std::vector<Placement> scattered(const json& value) {
    Fields f(value, "\"scatter\"");
    const int count = f.whole("count", 10, 1, kMaxCopies);
    Scatter random(static_cast<std::uint32_t>(f.whole("seed", 1, 0, 1 << 30)));
    // A missing area would come back as an empty list, and the indexing below would read past its
    // end.
    if (!f.has("area")) fail("\"scatter\" lacks the required \"area\"");
    const std::vector<double> area = f.numbers("area", 4);
    auto range = [&](const char* key, double low, double high) {
        std::vector<double> r = f.numbers(key, 2);
        return r.empty() ? std::vector<double>{low, high} : r;
    };
    const std::vector<double> scale = range("scale", 1, 1);
    const std::vector<double> rotate = range("rotate", 0, 0);
    const std::vector<double> opacity = range("opacity", 1, 1);
    f.finish();
    std::vector<Placement> copies;
    for (int i = 0; i < count; ++i) {
        cairo_matrix_t m = identity();
        // Each copy takes five draws in a fixed order: x, y, angle, scale, opacity. A range left
        // at its default still takes its draw, so narrowing one range does not move the copies,
        // and raising the count only adds copies after the old ones. Another order would change
        // every scatter already drawn from a seed. The area is x, y, width, height: [20, 0, 200,
        // 100] spreads x from 20 to 220.
        const double x = random.between(area[0], area[0] + area[2]);
        const double y = random.between(area[1], area[1] + area[3]);
        cairo_matrix_translate(&m, x, y);
        cairo_matrix_rotate(&m, random.between(rotate[0], rotate[1]) * M_PI / 180);
        const double s = random.between(scale[0], scale[1]);
        cairo_matrix_scale(&m, s, s);
        // The opacity range is read with the wide bounds of any number list, so the result is
        // brought into 0 to 1 here.
        copies.push_back({m, std::clamp(random.between(opacity[0], opacity[1]), 0.0, 1.0)});
    }
    return copies;
}

// ---- geometry

PathOp op(PathOp::Kind kind, std::initializer_list<double> v) {
    // The list may hold at most six numbers, the size of PathOp's array; places not given stay 0.
    PathOp o;
    o.kind = kind;
    std::copy(v.begin(), v.end(), o.v);
    return o;
}

// The first point becomes a move and the later ones lines. The close draws the last edge, so the
// points need not repeat the first one.
Path polygonPath(const std::vector<std::pair<double, double>>& points) {
    Path path;
    for (const auto& [x, y] : points) path.push_back(op(path.empty() ? PathOp::Kind::move : PathOp::Kind::line, {x, y}));
    path.push_back(op(PathOp::Kind::close, {}));
    return path;
}

// Corners round a centre, the first straight up (turned by `angle`
// degrees clockwise), alternating between the radii given.
Path ringOfCorners(double cx, double cy, int corners, const std::vector<double>& radii, double angle) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < corners; ++i) {
        // With y downwards, -90 degrees points straight up. Four corners with radius 10 about (0,
        // 0) begin at (0, -10), and the next, a quarter turn on, is (10, 0).
        const double a = (angle - 90 + 360.0 * i / corners) * M_PI / 180;
        // A single radius serves every corner; two alternate, starting with the first. The list
        // must not be empty, or the remainder would divide by zero.
        const double r = radii[static_cast<std::size_t>(i) % radii.size()];
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygonPath(points);
}

// The radius must not exceed half the shorter side, or the straight edges would run backwards;
// geometryOf bounds it so. Without a radius the plain four corners are enough.
Path roundedRect(double x, double y, double w, double h, double r) {
    if (r <= 0) return polygonPath({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    // Quarter circles as cubic curves (kappa) keep the path in our own ops.
    const double k = r * 0.5522847498;
    // The path goes clockwise from the left end of the top edge. For a 100 by 50 rect at (0, 0)
    // with radius 10, k is about 5.52, so the top right corner bends from (90, 0) by the controls
    // (95.52, 0) and (100, 4.48) to (100, 10).
    return {op(PathOp::Kind::move, {x + r, y}),
            op(PathOp::Kind::line, {x + w - r, y}),
            op(PathOp::Kind::curve, {x + w - r + k, y, x + w, y + r - k, x + w, y + r}),
            op(PathOp::Kind::line, {x + w, y + h - r}),
            op(PathOp::Kind::curve, {x + w, y + h - r + k, x + w - r + k, y + h, x + w - r, y + h}),
            op(PathOp::Kind::line, {x + r, y + h}),
            op(PathOp::Kind::curve, {x + r - k, y + h, x, y + h - r + k, x, y + h - r}),
            op(PathOp::Kind::line, {x, y + r}),
            op(PathOp::Kind::curve, {x, y + r - k, x + r - k, y, x + r, y}),
            op(PathOp::Kind::close, {})};
}

// The outline of a shape type from its keys; nothing for other types.
std::optional<Path> geometryOf(const std::string& type, Fields& f) {
    // An unknown type returns nothing and does not fail, so readLayer can go on to text and group
    // and the clip can word its own message. Faults within a known type still throw.
    if (type == "rect") {
        const double x = f.number("x", 0), y = f.number("y", 0);
        const double w = f.required("w", 0, kFar), h = f.required("h", 0, kFar);
        // A 100 by 20 rect takes a radius up to 10, which turns its short ends into half circles.
        return roundedRect(x, y, w, h, f.number("radius", 0, 0, std::min(w, h) / 2));
    }
    if (type == "circle" || type == "ellipse") {
        const double cx = f.required("cx"), cy = f.required("cy");
        double rx, ry;
        if (type == "circle") {
            rx = ry = f.required("r", 0, kFar);
        } else {
            rx = f.required("rx", 0, kFar), ry = f.required("ry", 0, kFar);
        }
        return Path{op(PathOp::Kind::ellipse, {cx, cy, rx, ry})};
    }
    if (type == "polygon") {
        if (f.has("points")) {
            const std::vector<double> flat = f.numbers("points", 0);
            // Six numbers are three corners, the fewest that enclose an area; an odd count would
            // leave an x without its y.
            if (flat.size() < 6 || flat.size() % 2) fail("\"points\" must be a list of 3 or more x y pairs");
            std::vector<std::pair<double, double>> points;
            for (std::size_t i = 0; i < flat.size(); i += 2) points.push_back({flat[i], flat[i + 1]});
            return polygonPath(points);
        }
        const double cx = f.required("cx"), cy = f.required("cy"), r = f.required("r", 0, kFar);
        return ringOfCorners(cx, cy, f.whole("sides", 6, 3, 360), {r}, f.number("angle", 0));
    }
    if (type == "star") {
        const double cx = f.required("cx"), cy = f.required("cy"), r = f.required("r", 0, kFar);
        const double inner = f.number("inner", r * 0.5, 0, kFar);
        // Each tip is followed by a notch, so 5 tips make 10 corners, with `r` at the even ones
        // and `inner` at the odd ones.
        return ringOfCorners(cx, cy, 2 * f.whole("tips", 5, 2, 180), {r, inner}, f.number("angle", 0));
    }
    if (type == "path") {
        const std::string d = f.text("d", "");
        std::optional<Path> path = parsePathText(d);
        if (!path) fail("\"d\" must be a path of M L H V C Q Z commands with their numbers");
        return path;
    }
    return std::nullopt;
}

// ---- styles and components

json withStyles(const json& layer, const Library& library) {
    // A value that is no object passes through unchanged, so that readLayer reports it in its own
    // words.
    if (!layer.is_object() || !layer.contains("style")) return layer;
    const json& names = layer["style"];
    std::vector<std::string> list;
    if (names.is_string()) list.push_back(names.get<std::string>());
    if (names.is_array()) {
        for (const json& name : names) {
            if (!name.is_string()) fail("\"style\" must be a style name or a list of them");
            list.push_back(name.get<std::string>());
        }
    }
    if (list.empty()) fail("\"style\" must be a style name or a list of them");
    json merged = json::object();
    for (const std::string& name : list) {
        auto style = library.styles.find(name);
        if (style == library.styles.end()) fail("uses the unknown style " + quoted(name));
        // Later styles replace keys of earlier ones, and the layer's own keys, copied last, win
        // over both. Keys are replaced whole: a layer's "shadow" object does not mix with a
        // style's. A "style" key inside a style is copied but not followed, so finish() rejects it
        // later.
        for (const auto& item : style->items()) merged[item.key()] = item.value();
    }
    for (const auto& item : layer.items()) {
        if (item.key() != "style") merged[item.key()] = item.value();
    }
    return merged;
}

bool isNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// `value` with every "$name" replaced by the parameter's value: a whole
// "$name" text by the value of any type, a "$name" within a text by the
// text of a string or number.
json substituted(const json& value, const json& params, const std::string& component) {
    if (value.is_array() || value.is_object()) {
        json copy = value;
        // Walks the values alone; the keys of an object are never replaced.
        for (auto& item : copy) item = substituted(item, params, component);
        return copy;
    }
    if (!value.is_string()) return value;
    const std::string text = value.get<std::string>();
    if (text.find('$') == std::string::npos) return value;
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] != '$') {
            out += text[at++];
            continue;
        }
        // The name runs as far as letters, digits and underscores go, so "$size2" asks for size2
        // and not for size. A lone "$" gives an empty name and fails below unless such a parameter
        // exists.
        std::size_t end = at + 1;
        while (end < text.size() && isNameCharacter(text[end])) ++end;
        const std::string name = text.substr(at + 1, end - at - 1);
        auto found = params.find(name);
        if (found == params.end()) fail("component " + quoted(component) + " has no parameter " + quoted("$" + name));
        // A text that is nothing but the name takes the parameter with its type: "$w" with w = 12
        // becomes the number 12, which number() accepts, while "a$w" becomes the text "a12".
        if (at == 0 && end == text.size()) return *found;
        if (found->is_string()) {
            out += found->get<std::string>();
        } else if (found->is_number()) {
            out += found->dump();
        } else {
            fail("parameter " + quoted("$" + name) + " of " + quoted(component) + " is used within a text");
        }
        // Moving past the name means that inserted text is not scanned again, so a "$" within a
        // parameter's value stays as it is.
        at = end;
    }
    return out;
}

// A layer that uses a component becomes a group of the component's layers,
// keeping its own keys (transform, opacity, effects).
json expandedUse(const json& layer, const Library& library) {
    const json& name = layer["use"];
    if (!name.is_string()) fail("\"use\" must be a component name");
    auto component = library.components.find(name.get<std::string>());
    if (component == library.components.end()) fail("uses the unknown component " + quoted(name.get<std::string>()));
    const std::string label = name.get<std::string>();
    // The component's own "params" serve as both the list of permitted names and their defaults;
    // "with" may override them but add none, so a misspelt name is caught.
    json params = component->value("params", json::object());
    if (layer.contains("with")) {
        if (!layer["with"].is_object()) fail("\"with\" must be an object of parameters");
        for (const auto& item : layer["with"].items()) {
            if (!params.contains(item.key())) fail("component " + quoted(label) + " has no parameter " + quoted(item.key()));
            params[item.key()] = item.value();
        }
    }
    // Starting from a copy of the layer keeps its transform, opacity, shadow and copies, which
    // then apply to the component as one group.
    json group = layer;
    group.erase("use");
    group.erase("with");
    if (group.contains("type")) fail("a layer that uses a component has no \"type\"");
    group["type"] = "group";
    group["layers"] = substituted(component->value("layers", json::array()), params, label);
    return group;
}

// ---- layers

cairo_operator_t blendOf(const std::string& name) {
    if (name == "normal") return CAIRO_OPERATOR_OVER;
    if (name == "add") return CAIRO_OPERATOR_ADD;
    if (name == "screen") return CAIRO_OPERATOR_SCREEN;
    if (name == "multiply") return CAIRO_OPERATOR_MULTIPLY;
    // This takes away what lies beneath, and "inside" below paints only where something is already
    // drawn. In a group that is itself faded or blended they reach just that group's own layers,
    // as it is drawn on a temporary surface.
    if (name == "erase") return CAIRO_OPERATOR_DEST_OUT;
    if (name == "inside") return CAIRO_OPERATOR_ATOP;
    fail("\"blend\" must be \"normal\", \"add\", \"screen\", \"multiply\", \"erase\" or \"inside\"");
}

// `true` gives the defaults of Shadow, `false` turns the shadow off, which lets a layer cancel one
// from its style, and an object turns it on with the keys it gives.
Shadow shadowOf(const json& value) {
    Shadow shadow;
    shadow.on = true;
    if (value.is_boolean()) {
        shadow.on = value.get<bool>();
        return shadow;
    }
    Fields f(value, "\"shadow\"");
    shadow.dx = f.number("dx", shadow.dx, -1000, 1000);
    shadow.dy = f.number("dy", shadow.dy, -1000, 1000);
    shadow.blur = f.number("blur", shadow.blur, 0, 100);
    if (const json* colour = f.find("colour")) shadow.colour = colourOf(*colour, "colour");
    f.finish();
    return shadow;
}

void readText(Fields& f, Text& text) {
    text.text = f.text("text", "");
    // An absent "text" reads as empty, so this one test covers both cases.
    if (text.text.empty()) fail("a text layer needs a non-empty \"text\"");
    text.x = f.number("x", 0);
    text.y = f.number("y", 0);
    text.size = f.required("size", 1, 1000);
    const std::string font = f.text("font", "cjk");
    if (font != "cjk" && font != "latin") fail("\"font\" must be \"cjk\" or \"latin\"");
    text.family = font == "cjk" ? kCjkFamily : kLatinFamily;
    text.bold = f.flag("bold", true);
    const std::string align = f.text("align", "centre");
    if (align == "left") {
        text.align = 0;
    } else if (align == "centre") {
        text.align = 0.5;
    } else if (align == "right") {
        text.align = 1;
    } else {
        fail("\"align\" must be \"left\", \"centre\" or \"right\"");
    }
    text.centreOn = f.text("centreOn", "");
}

// Declared ahead because readLayers and readLayer call each other for groups.
Layer readLayer(const json& raw, const Library& library, int nesting);

std::vector<Layer> readLayers(const json& list, const Library& library, int nesting) {
    if (!list.is_array()) fail("\"layers\" must be a list");
    std::vector<Layer> layers;
    int number = 0;
    for (const json& item : list) {
        ++number;
        try {
            layers.push_back(readLayer(item, library, nesting));
        } catch (const RecipeError& error) {
            // The fault gains one number per level on its way out. If the second child of the
            // third layer fails, the inner list throws "layer 2: ..." and the outer one cuts off
            // "layer " and makes "layer 3.2: ...". Other messages must therefore not begin with
            // "layer ".
            const std::string what = error.what();
            // Inner layers' numbers join up: "layer 3.2: ...".
            const bool inner = what.rfind("layer ", 0) == 0;
            throw RecipeError("layer " + std::to_string(number) + (inner ? "." + what.substr(6) : ": " + what));
        }
    }
    return layers;
}

void readLook(Fields& f, Layer& layer) {
    if (const json* fill = f.find("fill")) layer.fill = paintOf(*fill, "fill");
    if (const json* stroke = f.find("stroke")) layer.stroke = paintOf(*stroke, "stroke");
    layer.strokeWidth = f.number("strokeWidth", layer.strokeWidth, 0, 1000);
    // The layer's kind must be set before this call: outlines of text go under the fill by
    // default, so that they do not thin the strokes of the glyphs.
    layer.strokeUnder = f.flag("strokeUnder", layer.kind == Layer::Kind::text);
    const std::string caps = f.text("caps", "round");
    if (caps != "round" && caps != "butt") fail("\"caps\" must be \"round\" or \"butt\"");
    layer.buttCaps = caps == "butt";
    layer.dash = f.numbers("dash", 0);
    // Cairo answers a negative length with an error state that stops further drawing, so it is
    // refused here.
    for (double length : layer.dash) {
        if (length < 0) fail("\"dash\" lengths must not be negative");
    }
    layer.evenOdd = f.flag("evenOdd", false);
    layer.gloss = f.number("gloss", 0, 0, 1);
    // The lower bound keeps the highlight's bottom edge below its top, which the painter sets at
    // 0.04 of the height.
    layer.glossHeight = f.number("glossHeight", layer.glossHeight, 0.05, 1);
    layer.bevel = f.number("bevel", 0, 0, 1000);
    if (const json* light = f.find("bevelLight")) layer.bevelLight = colourOf(*light, "bevelLight");
    if (const json* dark = f.find("bevelDark")) layer.bevelDark = colourOf(*dark, "bevelDark");
    if (const json* shadow = f.find("shadow")) layer.shadow = shadowOf(*shadow);
    layer.opacity = f.number("opacity", 1, 0, 1);
    layer.blend = blendOf(f.text("blend", "normal"));
}

Layer readLayer(const json& raw, const Library& library, int nesting) {
    // Tested before anything is expanded, so a component that uses itself ends here and does not
    // recurse without limit.
    if (nesting > kMaxNesting) fail("nests components more than " + std::to_string(kMaxNesting) + " deep (a loop?)");
    json expanded = withStyles(raw, library);
    // Asked after the styles are merged, so a style may supply "use" too. The object test matters
    // because a raw value of another type is still possible until Fields refuses it.
    const bool usesComponent = expanded.is_object() && expanded.contains("use");
    if (usesComponent) expanded = expandedUse(expanded, library);
    Fields f(expanded, "a layer");
    Layer layer;
    const std::string type = f.text("type", "");
    if (std::optional<Path> path = geometryOf(type, f)) {
        layer.kind = Layer::Kind::shape;
        layer.path = std::move(*path);
    } else if (type == "text") {
        layer.kind = Layer::Kind::text;
        readText(f, layer.text);
    } else if (type == "group") {
        layer.kind = Layer::Kind::group;
        const json* list = f.find("layers");
        if (!list) fail("a group needs \"layers\"");
        // The flag adds 1 only when this group came from a component, so plain groups within
        // groups do not count towards the limit.
        layer.layers = readLayers(*list, library, nesting + usesComponent);
    } else {
        fail("\"type\" must be rect, circle, ellipse, polygon, star, path, text or group");
    }
    if (const json* clip = f.find("clip")) {
        // The clip has its own Fields, so its keys are checked apart from the layer's. It is given
        // in the layer's coordinates and moves with its transform and copies.
        Fields c(*clip, "\"clip\"");
        const std::string clipType = c.text("type", "");
        std::optional<Path> path = geometryOf(clipType, c);
        if (!path) fail("\"clip\" must be a shape: rect, circle, ellipse, polygon, star or path");
        c.finish();
        layer.clip = std::move(*path);
    }
    readLook(f, layer);
    // Layer gives its matrix no starting value, so it is set even when no transform key is
    // present; the result is then the identity.
    layer.transform = transformOf(f);
    const json* repeat = f.find("repeat");
    const json* scatter = f.find("scatter");
    if (repeat && scatter) fail("a layer has \"repeat\" or \"scatter\", not both");
    if (repeat) {
        layer.placements = repeated(*repeat);
    } else if (scatter) {
        layer.placements = scattered(*scatter);
    } else {
        // The painter loops over the placements, so a layer without any would not be drawn at all.
        layer.placements = {{identity(), 1}};
    }
    f.finish();
    return layer;
}

// A digit strip: equal cells, one character each from `first` upward,
// drawn as text layers clipped to their cells and centred on the ink of
// the digits, so every glyph sits on one baseline.
void readStrip(const json& value, const Library& library, Picture& picture) {
    Fields f(value, "\"strip\"");
    // Keys that the strip does not use itself, such as "fill" or "font", stay in this copy and
    // reach each glyph's readLayer, which also rejects unknown ones. That is why there is no
    // finish() here.
    json text = value;
    const std::vector<double> cell = f.numbers("cell", 2);
    // Bounding the cell before it is multiplied by the count keeps the width within an int.
    if (cell.empty() || cell[0] < 1 || cell[1] < 1 || cell[0] != std::floor(cell[0]) || cell[1] != std::floor(cell[1]) ||
        cell[0] > kMaxPictureSide || cell[1] > kMaxPictureSide) {
        fail("\"strip\" needs \"cell\": [width, height] in whole pixels");
    }
    const std::string first = f.text("first", "-");
    if (first.size() != 1 || first[0] < '!' || first[0] > '~') fail("\"first\" must be one printable ASCII character");
    // With the default "-" this is 57 - 45 + 1 = 13 cells: "-", ".", "/" and the ten digits. The
    // upper limit stops at "~", so a first character "0" allows up to 79.
    const int count = f.whole("count", '9' - first[0] + 1, 1, '~' - first[0] + 1);
    picture.width = static_cast<int>(cell[0]) * count;
    picture.height = static_cast<int>(cell[1]);
    if (picture.width > kMaxPictureSide) fail("\"strip\" is wider than " + std::to_string(kMaxPictureSide) + " pixels");
    // readLayer would report these three as unknown keys of a text layer.
    for (const char* key : {"cell", "first", "count"}) text.erase(key);
    for (int i = 0; i < count; ++i) {
        json glyph = text;
        glyph["type"] = "text";
        glyph["text"] = std::string(1, static_cast<char>(first[0] + i));
        // The middle of the cell: with cells 20 wide, glyph 2 is centred on x = 50 in the cell
        // from 40 to 60.
        glyph["x"] = cell[0] * (i + 0.5);
        glyph["y"] = cell[1] / 2;
        glyph["centreOn"] = "0123456789";
        if (!glyph.contains("size")) glyph["size"] = cell[1] * 0.8;
        Layer layer = readLayer(glyph, library, 0);
        // Set after readLayer, so it replaces a clip given in the strip; a wide glyph is cut at
        // its cell's edge and does not show in the next cell.
        layer.clip = roundedRect(cell[0] * i, 0, cell[0], cell[1], 0);
        picture.layers.push_back(std::move(layer));
    }
}

// The file is written below the output folder, so it may not leave it.
bool endsWith(const std::string& file, const std::string& suffix) {
    // The name must be longer than the suffix, so ".png" alone is refused.
    return file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isSafeFile(const std::string& file) {
    if (!endsWith(file, ".png") && !endsWith(file, ".svg")) return false;
    std::istringstream parts(file);
    for (std::string part; std::getline(parts, part, '/');) {
        // A leading slash gives an empty first part, so "/a.png" is refused along with "a//b.png"
        // and "../a.png".
        if (part.empty() || part == "." || part == "..") return false;
    }
    // A backslash separates folders on Windows, where the split above would miss it, and a zero
    // byte would end the path early in system calls.
    return file.back() != '/' && file.find('\\') == std::string::npos && file.find('\0') == std::string::npos;
}

}  // namespace

Picture readPicture(const json& entry, const Library& library) {
    Fields f(entry, "");
    Picture picture;
    const json* file = f.find("file");
    if (!file) fail("lacks the required \"file\"");
    if (!file->is_string() || !isSafeFile(file->get<std::string>())) {
        fail("\"file\" must be a relative path ending in .png or .svg, without \".\" or \"..\" parts");
    }
    picture.file = file->get<std::string>();
    if (const json* strip = f.find("strip")) {
        // has() leaves the keys unread; finish() would reject them anyway, but this message says
        // why they do not belong here.
        if (f.has("layers") || f.has("width") || f.has("height")) fail("a strip's size comes from its cells: no \"width\", \"height\" or \"layers\"");
        readStrip(*strip, library, picture);
    } else {
        // Checked ahead of the reads, so a missing size is a fault and not the default 0, and the
        // pointer to "layers" below is never null.
        for (const char* key : {"width", "height", "layers"}) {
            if (!f.has(key)) fail("lacks the required " + quoted(key));
        }
        picture.width = f.whole("width", 0, 1, kMaxPictureSide);
        picture.height = f.whole("height", 0, 1, kMaxPictureSide);
        picture.layers = readLayers(*f.find("layers"), library, 0);
    }
    f.finish();
    return picture;
}

}  // namespace zavro::art
