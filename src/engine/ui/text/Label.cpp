/*
 * Lays out text and draws it as one or two tinted pictures. A change of text, font, size, box or
 * outline width runs relayout() at once, so the line count and content size are right as soon as
 * the setter returns. The pixels wait: setters only mark the pictures stale, and the next draw()
 * has renderPictures() build them from the stored lines. Several changes between two frames
 * therefore cost one rendering.
 */
#include "engine/ui/text/Label.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/scene/Renderer.h"
#include "engine/sprites/PictureCache.h"
#include "engine/ui/text/FontLibrary.h"

namespace stage {

namespace {

// Larger text is cut off rather than allocated.
constexpr int kMaxPictureSide = 4096;

// Rounds to the nearest whole size within 1 to 512, so 23.5 gives 24 and 0.2 gives 1; infinity and
// NaN give 1 because converting them to int is undefined.
int pixelSize(float fontSize) {
    if (!std::isfinite(fontSize)) return 1;
    return static_cast<int>(std::lround(std::clamp(fontSize, 1.0f, 512.0f)));
}

// Rounds up so that a fractional box is covered completely: 50.4 gives 51. Negative and non-finite
// lengths give 0, which renderPictures() takes as nothing to draw.
int pictureSide(float length) {
    if (!std::isfinite(length)) return 0;
    return static_cast<int>(std::ceil(std::clamp(length, 0.0f, float(kMaxPictureSide))));
}

std::shared_ptr<PicturePixels> blankPicture(int width, int height) {
    auto picture = std::make_shared<PicturePixels>();
    picture->width = width;
    picture->height = height;
    // White where transparent too, so that filtering at the glyphs' edges
    // does not darken them.
    picture->rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
    // Each pixel is four bytes with alpha last, so stepping by 4 from index 3 clears the alpha
    // alone.
    for (std::size_t i = 3; i < picture->rgba.size(); i += 4) picture->rgba[i] = 0;
    return picture;
}

// Lays the coverage of a rendered line over the picture at (x, y).
void compose(PicturePixels& picture, SDL_Surface* rendered, int x, int y) {
    // The conversion fixes the pixel layout, so that the alpha can be read below as the top eight
    // bits of each 32-bit value.
    SDL_Surface* line = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!line) return;
    SDL_LockSurface(line);
    for (int row = 0; row < line->h; ++row) {
        int py = y + row;
        if (py < 0 || py >= picture.height) continue;
        // The pitch is a row's length in bytes and may exceed width * 4, so the row is found by
        // bytes before the cast.
        const auto* src = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(line->pixels) + row * line->pitch);
        for (int col = 0; col < line->w; ++col) {
            int px = x + col;
            if (px < 0 || px >= picture.width) continue;
            unsigned a = src[col] >> 24;
            std::uint8_t& dst = picture.rgba[(static_cast<std::size_t>(py) * picture.width + px) * 4 + 3];
            // Only alpha is written; the colour stays white for tinting. Overlapping coverage adds
            // up without passing 255: 128 over 128 gives 128 + 128 * 127 / 255 = 191.
            dst = static_cast<std::uint8_t>(a + dst * (255 - a) / 255);
        }
    }
    SDL_UnlockSurface(line);
    SDL_FreeSurface(line);
}

void composeLine(PicturePixels& picture, TTF_Font* font, const std::string& text, int x, int y) {
    if (!font || text.empty()) return;
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return;
    compose(picture, rendered, x, y);
    SDL_FreeSurface(rendered);
}

AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }

}  // namespace

Label* Label::create(const std::string& text, float fontSize, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v) {
    return createAutoreleased<Label>(std::string(), text, fontSize, dimensions, h, v);
}

Label* Label::createWithFont(const std::string& fontFile, const std::string& text, float fontSize,
                             const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return createAutoreleased<Label>(fontFile, text, fontSize, dimensions, h, v);
}

bool Label::init(const std::string& fontFile, const std::string& text, float fontSize,
                 const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    fontFile_ = fontFile;
    text_ = text;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = h;
    vAlign_ = v;
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setFontSize(float size) {
    fontSize_ = size;
    relayout();
}

void Label::setFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    relayout();
}

void Label::setDimensions(const Size& dimensions) {
    dimensions_ = dimensions;
    relayout();
}

// Alignment moves the lines inside the box but changes neither their breaks nor the content size,
// so no new layout is needed.
void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    picturesStale_ = true;
}

void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    picturesStale_ = true;
}

void Label::enableOutline(const Color4B& color, int width) {
    // The outline's colour is a tint: only a new width needs new pictures.
    outlineColor_ = color;
    // A negative width counts as 0, which means no outline.
    width = std::max(width, 0);
    if (width == outlineWidth_) return;
    outlineWidth_ = width;
    relayout();
}

// Passing the present colour back keeps it in outlineColor_ while the width goes to 0.
void Label::disableOutline() { enableOutline(outlineColor_, 0); }

void Label::relayout() {
    TTF_Font* font = FontLibrary::getInstance().font(fontFile_, pixelSize(fontSize_));
    int pad = outlineWidth_;
    // The outline takes its width from both sides: a box 200 wide with an outline of 2 wraps at
    // 196. The minimum of 1 matters because layoutText() reads 0 as no wrapping at all.
    int wrap = dimensions_.width > 0 ? std::max(1, pictureSide(dimensions_.width) - 2 * pad) : 0;
    lines_ = font ? layoutText(font, text_, wrap) : std::vector<TextLine>{};
    lineSkip_ = font ? TTF_FontLineSkip(font) : 0;

    Size extent;
    if (!lines_.empty()) {
        int widest = 0;
        for (const TextLine& line : lines_) widest = std::max(widest, line.width);
        // The last line counts with its full height, the ones before it with the line skip: three
        // lines with a skip of 20 and a height of 24 need 2 * 20 + 24 = 64.
        int height = (getLineCount() - 1) * lineSkip_ + TTF_FontHeight(font);
        extent = {float(widest + 2 * pad), float(height + 2 * pad)};
    }
    // Width and height are chosen separately, so a box with only a width wraps the text and takes
    // its height from the lines.
    setContentSize({dimensions_.width > 0 ? dimensions_.width : extent.width,
                    dimensions_.height > 0 ? dimensions_.height : extent.height});
    picturesStale_ = true;
}

void Label::renderPictures() {
    // The flag is cleared before the early return below, so a label with nothing to show is not
    // tried again on every frame.
    picturesStale_ = false;
    fill_.reset();
    outline_.reset();
    const Size& box = getContentSize();
    int width = pictureSide(box.width), height = pictureSide(box.height);
    FontLibrary& fonts = FontLibrary::getInstance();
    // The font is asked for anew instead of being kept from relayout(), since a purge() in between
    // would have closed it.
    TTF_Font* font = fonts.font(fontFile_, pixelSize(fontSize_));
    if (lines_.empty() || !font || width == 0 || height == 0) return;
    int pad = outlineWidth_;
    TTF_Font* outlineFont = pad > 0 ? fonts.font(fontFile_, pixelSize(fontSize_), pad) : nullptr;

    auto fill = blankPicture(width, height);
    auto outline = outlineFont ? blankPicture(width, height) : nullptr;
    int textHeight = (getLineCount() - 1) * lineSkip_ + TTF_FontHeight(font);
    // Centred text 64 high in a box 100 high starts at 18; at the bottom with an outline of 2 it
    // starts at 34. Text taller than the box can give a negative start, and compose() then cuts
    // off the rows outside.
    float top = vAlign_ == TextVAlignment::Top      ? pad
                : vAlign_ == TextVAlignment::Bottom ? box.height - pad - textHeight
                                                    : (box.height - textHeight) / 2;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& line = lines_[i];
        float left = hAlign_ == TextHAlignment::Left    ? pad
                     : hAlign_ == TextHAlignment::Right ? box.width - pad - line.width
                                                        : (box.width - line.width) / 2;
        int x = static_cast<int>(std::lround(left));
        // The top is rounded once and whole line skips are added, which keeps the spacing between
        // lines even.
        int y = static_cast<int>(std::lround(top)) + static_cast<int>(i) * lineSkip_;
        composeLine(*fill, font, line.text, x, y);
        // Outlined glyphs reach pad pixels further on each side, so their surface starts that much
        // further left and up to lie centred under the fill.
        if (outline) composeLine(*outline, outlineFont, line.text, x - pad, y - pad);
    }
    fill_ = std::move(fill);
    outline_ = std::move(outline);
}

void Label::draw(Renderer& renderer) {
    if (picturesStale_) renderPictures();
    if (!fill_) return;
    const Size& box = getContentSize();
    // The pictures are whole pixels; their top edge is the box's.
    Size size{float(fill_->width), float(fill_->height)};
    // The y axis points up and the picture may be taller than the box by a fraction: for a box of
    // 50.4 and a picture of 51 the shift is -0.6, which puts the top edge at 50.4.
    AffineTransform toWorld = nodeToWorldTransform() * translation(0, box.height - size.height);
    unsigned char opacity = getDisplayedOpacity();
    if (outline_) {
        Color4B tint = outlineColor_;
        // The outline colour's own alpha is scaled by the node's opacity: 200 at opacity 128 gives
        // 100.
        tint.a = static_cast<unsigned char>(tint.a * opacity / 255);
        renderer.drawImage(outline_, {}, toWorld, size, tint, BlendMode::Normal);
    }
    const Color3B& c = getDisplayedColor();
    renderer.drawImage(fill_, {}, toWorld, size, {c.r, c.g, c.b, opacity}, BlendMode::Normal);
}

}  // namespace stage
