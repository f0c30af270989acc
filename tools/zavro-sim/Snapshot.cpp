/*
 * Draws figures, given in game pixels, onto an in-memory surface and saves that as a PNG.
 * writeSnapshot clears the picture and passes each figure to draw, which fills polygons and
 * circles through fillConvex and strokes lines through drawLine; toPicture converts their points
 * on the way. Failures come back as a message with the library's error text, and the unique_ptr
 * deleters release the surface and renderer on every return.
 */
#include "Snapshot.h"

#include <cmath>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>

namespace zavro::sim {

namespace {

constexpr int kCircleCorners = 32;
constexpr SDL_Color kBackground{24, 26, 32, 255};

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};

// Adds the margin and flips y, as SDL counts it downwards. In the 680 x 1000 picture the canvas
// corner (0, 0) lands at (20, 980) and (640, 960) at (660, 20).
SDL_FPoint toPicture(const stage::Vec2& point) {
    return {point.x + kSnapshotMargin, kSnapshotHeight - kSnapshotMargin - point.y};
}

SDL_Color opaque(const Colour& colour) { return {colour.r, colour.g, colour.b, 255}; }

// Half the brightness: the outline that keeps touching shapes apart.
SDL_Color outline(const Colour& colour) {
    return {static_cast<Uint8>(colour.r / 2), static_cast<Uint8>(colour.g / 2),
            static_cast<Uint8>(colour.b / 2), 255};
}

// Goes round in steps of 360 / 32 = 11.25 degrees from +x, so corner 8 is straight above the
// centre. A figure without points is centred on (0, 0).
std::vector<stage::Vec2> circleCorners(const Figure& figure) {
    std::vector<stage::Vec2> corners;
    const stage::Vec2 centre = figure.points.empty() ? stage::Vec2{} : figure.points[0];
    for (int i = 0; i < kCircleCorners; ++i) {
        const double a = 2 * M_PI * i / kCircleCorners;
        corners.push_back({centre.x + figure.radius * static_cast<float>(std::cos(a)),
                           centre.y + figure.radius * static_cast<float>(std::sin(a))});
    }
    return corners;
}

// Box2D's polygons are convex, so a fan from the first corner fills them.
void fillConvex(SDL_Renderer* renderer, const std::vector<stage::Vec2>& corners, const Colour& colour) {
    // Fewer than three corners enclose nothing; the return also keeps ring.front() below from
    // being called on an empty vector.
    if (corners.size() < 3) return;
    std::vector<SDL_Vertex> vertices;
    for (const stage::Vec2& corner : corners) vertices.push_back({toPicture(corner), opaque(colour), {0, 0}});
    std::vector<int> indices;
    // Four corners give the triangles 0 1 2 and 0 2 3.
    for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) {
        indices.insert(indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    std::vector<SDL_FPoint> ring;
    for (const SDL_Vertex& vertex : vertices) ring.push_back(vertex.position);
    // Repeats the first point, since SDL_RenderDrawLinesF does not close the path itself.
    ring.push_back(ring.front());
    SDL_Color edge = outline(colour);
    SDL_SetRenderDrawColor(renderer, edge.r, edge.g, edge.b, edge.a);
    SDL_RenderDrawLinesF(renderer, ring.data(), static_cast<int>(ring.size()));
}

void drawLine(SDL_Renderer* renderer, const Figure& figure) {
    if (figure.points.size() < 2) return;
    SDL_FPoint a = toPicture(figure.points[0]);
    SDL_FPoint b = toPicture(figure.points[1]);
    SDL_SetRenderDrawColor(renderer, figure.colour.r, figure.colour.g, figure.colour.b, 255);
    // Three pixels wide, so walls read well at any zoom.
    for (float offset : {-1.0f, 0.0f, 1.0f}) {
        // The three copies are shifted across the line, not along it: a floor at picture row 980
        // is drawn on rows 979, 980 and 981. Equal extents count as horizontal.
        const bool vertical = std::fabs(a.x - b.x) < std::fabs(a.y - b.y);
        const float dx = vertical ? offset : 0;
        const float dy = vertical ? 0 : offset;
        SDL_RenderDrawLineF(renderer, a.x + dx, a.y + dy, b.x + dx, b.y + dy);
    }
}

void draw(SDL_Renderer* renderer, const Figure& figure) {
    switch (figure.shape) {
        case Figure::Shape::Polygon: fillConvex(renderer, figure.points, figure.colour); break;
        case Figure::Shape::Circle: fillConvex(renderer, circleCorners(figure), figure.colour); break;
        case Figure::Shape::Line: drawLine(renderer, figure); break;
    }
}

}  // namespace

std::string writeSnapshot(const std::vector<Figure>& figures, const std::string& file) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(
        SDL_CreateRGBSurfaceWithFormat(0, kSnapshotWidth, kSnapshotHeight, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) return std::string("cannot make a picture: ") + SDL_GetError();
    // Declared after the surface so that it is destroyed first: the software renderer draws into
    // that surface.
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return std::string("cannot draw: ") + SDL_GetError();
    SDL_SetRenderDrawColor(renderer.get(), kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    SDL_RenderClear(renderer.get());
    for (const Figure& figure : figures) draw(renderer.get(), figure);
    // SDL may queue draw calls; presenting carries them out, so the surface holds the whole
    // picture before it is saved.
    SDL_RenderPresent(renderer.get());
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) return "cannot write " + file + ": " + IMG_GetError();
    return {};
}

}  // namespace zavro::sim
