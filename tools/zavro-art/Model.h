#pragma once
// A picture as the painter sees it: a size and a list of layers, each a
// shape, a text or a group of layers, with its paints, effects, transform
// and copies. Everything here is checked and complete; the recipe reader
// (Recipe.h) makes it from JSON.
#include <cairo.h>

#include <string>
#include <vector>

namespace zavro::art {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

struct Stop {
    double offset = 0;
    Rgba colour;
};

// A solid colour or a gradient. Gradient coordinates are fractions of the
// painted shape's bounding box unless `pixels` is set; a radial gradient
// measures its radii against the box's larger side.
struct Paint {
    enum class Kind { none, solid, linear, radial };
    Kind kind = Kind::none;
    Rgba colour;
    double geometry[6] = {0, 0, 0, 0, 0, 0};  // x0 y0 x1 y1, or cx0 cy0 r0 cx1 cy1 r1
    bool pixels = false;
    std::vector<Stop> stops;
};

struct PathOp {
    enum class Kind { move, line, curve, close, ellipse };
    Kind kind = Kind::move;
    double v[6] = {0, 0, 0, 0, 0, 0};  // points (a curve: two controls, then the end); an ellipse: cx cy rx ry
};
using Path = std::vector<PathOp>;

struct Shadow {
    bool on = false;
    double dx = 0, dy = 3, blur = 4;
    Rgba colour{0, 0, 0, 0.5};
};

struct Text {
    std::string text;
    std::string family;  // a fontconfig family name
    bool bold = true;
    double size = 20;
    double x = 0, y = 0;
    double align = 0.5;   // 0 left, 0.5 centre, 1 right of x, by the ink
    std::string centreOn; // the text whose ink is centred on y; empty: the text itself
};

struct Placement {
    cairo_matrix_t matrix;
    double opacity = 1;
};

struct Layer {
    enum class Kind { shape, text, group };
    Kind kind = Kind::shape;
    Path path;                  // shape
    Text text;                  // text
    std::vector<Layer> layers;  // group
    Path clip;                  // empty: none

    Paint fill;
    Paint stroke;
    double strokeWidth = 2;
    bool strokeUnder = false;  // outline drawn before the fill: only its outer half shows
    bool buttCaps = false;
    std::vector<double> dash;
    bool evenOdd = false;
    double gloss = 0;  // alpha of the highlight over the top of the shape
    double glossHeight = 0.5;
    double bevel = 0;  // width of the light-and-dark rim inside the shape
    Rgba bevelLight{1, 1, 1, 0.55};
    Rgba bevelDark{0, 0, 0, 0.35};
    Shadow shadow;
    double opacity = 1;
    cairo_operator_t blend = CAIRO_OPERATOR_OVER;

    cairo_matrix_t transform;             // applied inside each placement
    std::vector<Placement> placements;    // the copies drawn; one by default
};

struct Picture {
    std::string file;
    int width = 0;
    int height = 0;
    std::vector<Layer> layers;
};

inline constexpr int kMaxPictureSide = 4096;

}  // namespace zavro::art
