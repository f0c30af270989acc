/*
 * Turns fills, images and triangle lists into coloured vertices in frame pixels and hands them to
 * SDL_RenderGeometry. Each draw call returns early when the clip is empty or the colour is fully
 * transparent, maps its corners through the node's transform and then mapping_, and, for quads,
 * lets cutOrCull skip or cut them first. Textures come from a cache keyed by the image's address,
 * where a weak pointer tells a live entry from a stale one. beginFrame must come before a frame's
 * draws, since it renews the viewport, the clip and the cache.
 */
#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/render/PolygonClip.h"
#include "engine/sprites/PictureCache.h"

namespace stage {

namespace {

const int kQuadIndices[6] = {0, 1, 2, 0, 2, 3};
const int kFanIndices[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};

SDL_Color sdlColor(const Color4B& c) { return {c.r, c.g, c.b, c.a}; }

// A quad much larger than the frame is cut to the clip first: SDL's software
// renderer makes scratch pictures the size of what it is given.
constexpr int kLargestUncutSide = 8192;

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) { mapping_.takeViewport(); }

SdlRenderer::~SdlRenderer() {
    // SDL frees a renderer's textures along with the renderer, so the SDL renderer has to outlive
    // this object.
    for (auto& [key, cached] : textures_) SDL_DestroyTexture(cached.texture);
}

void SdlRenderer::beginFrame() {
    mapping_.takeViewport();
    dropExpiredTextures();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    // The clear ignores the clip and blackens the whole output; from here on drawing is held to
    // the clip again.
    applyClip();
}

void SdlRenderer::endFrame() { SDL_RenderPresent(renderer_); }

void SdlRenderer::pushClip(const Rect& worldRect) {
    mapping_.pushClip(worldRect);
    applyClip();
}

void SdlRenderer::popClip() {
    mapping_.popClip();
    applyClip();
}

void SdlRenderer::applyClip() {
    // With an empty clip SDL keeps the rectangle it had before, so the draw methods have to test
    // for an empty clip themselves.
    const FrameMapping::PixelRect& clip = mapping_.clip();
    // An empty clip is never handed to SDL: it would mean no clipping.
    if (clip.empty()) return;
    SDL_Rect rect{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlRenderer::fillRect(const AffineTransform& toWorld, const Size& size, const Color4B& color) {
    if (mapping_.clip().empty() || color.a == 0) return;
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 world = toWorld.apply(corners[i]);
        vertices[i] = {{mapping_.pixelX(world.x), mapping_.pixelY(world.y)}, sdlColor(color), {0, 0}};
    }
    if (cutOrCull(nullptr, vertices)) return;
    // Geometry without a texture blends by the renderer's draw mode, whereas textured geometry
    // uses the mode set on its texture.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices, 4, kQuadIndices, 6);
}

void SdlRenderer::drawImage(const std::shared_ptr<const PicturePixels>& image,
                            const ImageRegion& region, const AffineTransform& toWorld,
                            const Size& size, const Color4B& tint, BlendMode blend) {
    if (!image || mapping_.clip().empty() || tint.a == 0) return;
    SDL_Texture* texture = textureFor(image);
    if (!texture) return;

    // The region, kept inside the image.
    Rect r = region.pixels;
    // A region without a size stands for the whole image.
    if (r.size.width <= 0 || r.size.height <= 0) r = {0, 0, float(image->width), float(image->height)};
    float x0 = std::clamp(r.minX(), 0.0f, float(image->width));
    float x1 = std::clamp(r.maxX(), 0.0f, float(image->width));
    float y0 = std::clamp(r.minY(), 0.0f, float(image->height));
    float y1 = std::clamp(r.maxY(), 0.0f, float(image->height));
    if (x1 <= x0 || y1 <= y0) return;
    // SDL wants texture coordinates as fractions: pixels 32 to 64 of an image 128 wide give 0.25
    // to 0.5.
    float u0 = x0 / image->width, u1 = x1 / image->width;
    float v0 = y0 / image->height, v1 = y1 / image->height;
    // Mirroring swaps only the texture coordinates, so the quad keeps its place and winding: 0.25
    // to 0.5 is then read from 0.5 to 0.25.
    if (region.flipX) std::swap(u0, u1);
    if (region.flipY) std::swap(v0, v1);

    // Node space is y up, the image's rows go down. The fifth vertex, the
    // centre, is for quads turned by a quarter: SDL's software renderer
    // takes a two-triangle quad whose sides are axis-aligned for an unturned
    // rectangle.
    const Vec2 corners[5] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height},
                             {size.width / 2, size.height / 2}};
    const SDL_FPoint uv[5] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}, {(u0 + u1) / 2, (v0 + v1) / 2}};
    SDL_Vertex vertices[5];
    for (int i = 0; i < 5; ++i) {
        Vec2 world = toWorld.apply(corners[i]);
        vertices[i] = {{mapping_.pixelX(world.x), mapping_.pixelY(world.y)}, sdlColor(tint), uv[i]};
    }
    // The software renderer's rectangle path leaves its colour on the texture.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    if (cutOrCull(texture, vertices)) return;
    // For a plain rotation these are the sizes of its cosine and sine, so the fan is taken when
    // the turn is nearer a quarter than none or a half. At 90 degrees 0 is less than 1; at 30
    // degrees 0.87 against 0.5 keeps the two triangles.
    bool quarterTurned = std::abs(toWorld.a) < std::abs(toWorld.b);
    if (quarterTurned) {
        SDL_RenderGeometry(renderer_, texture, vertices, 5, kFanIndices, 12);
    } else {
        SDL_RenderGeometry(renderer_, texture, vertices, 4, kQuadIndices, 6);
    }
}

// Reads only the first four vertices, in order around the quad; drawImage's centre vertex is not
// needed, as a cut polygon gets a fan of its own. A texture's blend mode must be set before the
// call, because the drawing may happen here.
bool SdlRenderer::cutOrCull(SDL_Texture* texture, const SDL_Vertex* quad) {
    std::vector<PolygonCorner> corners;
    for (int i = 0; i < 4; ++i) {
        corners.push_back({quad[i].position.x, quad[i].position.y, quad[i].tex_coord.x, quad[i].tex_coord.y});
    }
    FrameMapping::PixelRect bounds = pixelBounds(corners);
    // Corners that are not finite have empty bounds, so such a quad is dropped here as well.
    if (bounds.intersected(mapping_.clip()).empty()) return true;
    // Both sides must fit: a quad 8192 pixels wide and 100 high is left to the caller, one 8193
    // wide is cut.
    if (bounds.x1 - bounds.x0 <= kLargestUncutSide && bounds.y1 - bounds.y0 <= kLargestUncutSide) return false;
    std::vector<PolygonCorner> cut = clipPolygon(corners, mapping_.clip());
    std::vector<SDL_Vertex> fan;
    // Fans out from corner 0, so five corners give three triangles. Comparing i + 1 with the size
    // also copes with an empty polygon, where size() - 1 would wrap round. The first vertex's
    // colour serves for all, as both callers colour a quad evenly.
    for (std::size_t i = 1; i + 1 < cut.size(); ++i) {
        for (const PolygonCorner& c : {cut[0], cut[i], cut[i + 1]}) fan.push_back({{c.x, c.y}, quad[0].color, {c.u, c.v}});
    }
    // fillRect sets this mode only after a false return, so a fill drawn here needs it set now.
    if (!texture) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!fan.empty()) SDL_RenderGeometry(renderer_, texture, fan.data(), static_cast<int>(fan.size()), nullptr, 0);
    return true;
}

SDL_Texture* SdlRenderer::textureFor(const std::shared_ptr<const PicturePixels>& image) {
    auto it = textures_.find(image.get());
    if (it != textures_.end()) {
        // A live entry is this very image; an expired one is an earlier image
        // whose address has been reused.
        if (!it->second.image.expired()) return it->second.texture;
        SDL_DestroyTexture(it->second.texture);
        textures_.erase(it);
    }
    // SDL_UpdateTexture reads height rows of width * 4 bytes straight from the pixel array, so the
    // check has to come first.
    if (!image->wellFormed()) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, image->width, image->height);
    if (!texture) return nullptr;
    if (SDL_UpdateTexture(texture, nullptr, image->rgba.data(), image->width * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Only a weak pointer is stored, so the cache does not keep the image alive. Failures are not
    // stored, and the next draw of the image tries again.
    textures_[image.get()] = {image, texture};
    return texture;
}

void SdlRenderer::dropExpiredTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.image.expired()) {
            SDL_DestroyTexture(it->second.texture);
            // erase returns the following entry, so the iterator is advanced by hand only when
            // nothing was erased.
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::drawImageTriangles(const std::shared_ptr<const PicturePixels>& image,
                                     const std::vector<TexturedVertex>& triangles,
                                     const AffineTransform& toWorld, const Color4B& tint,
                                     BlendMode blend) {
    if (!image || mapping_.clip().empty() || tint.a == 0 || triangles.size() < 3) return;
    SDL_Texture* texture = textureFor(image);
    if (!texture) return;
    // A trailing part of a triangle is dropped.
    std::size_t count = triangles.size() - triangles.size() % 3;
    // Eight vertices, for example, give a count of 6 and two triangles.
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TexturedVertex& v = triangles[i];
        Vec2 world = toWorld.apply(v.position);
        // These coordinates are already fractions of the image, and clamping keeps them from
        // reaching past its edges.
        vertices.push_back({{mapping_.pixelX(world.x), mapping_.pixelY(world.y)}, sdlColor(tint),
                            {std::clamp(v.texCoord.x, 0.0f, 1.0f), std::clamp(v.texCoord.y, 0.0f, 1.0f)}});
    }
    SDL_SetTextureBlendMode(texture, blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    // Without indices SDL takes every three vertices in a row as one triangle.
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
}

}  // namespace stage
