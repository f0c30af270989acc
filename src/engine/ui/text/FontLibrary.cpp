/*
 * Finds, opens and keeps the SDL_ttf fonts that the text code measures and renders with. font()
 * turns a request into a key of resolved name, clamped size and outline, and answers from fonts_
 * when the key is there. The map owns the handles, so a pointer handed out is good only until
 * purge() or the end of the library.
 */
#include "engine/ui/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/files/FileUtils.h"

namespace stage {

namespace {

// Debian packages with CJK coverage: fonts-wqy-microhei, fonts-wqy-zenhei,
// fonts-noto-cjk, fonts-arphic-uming, fonts-droid-fallback.
const char* const kSystemFonts[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/arphic/uming.ttc",
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
};

constexpr int kMaxPixelSize = 512;
constexpr int kMaxOutline = 64;

}  // namespace

FontLibrary& FontLibrary::getInstance() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    purge();
    // The fonts have to be closed before SDL_ttf shuts down, so purge() comes first.
    if (started_) TTF_Quit();
}

void FontLibrary::setDefaultFont(const std::string& file) { defaultFont_ = file; }

std::string FontLibrary::getDefaultFont() const {
    return defaultFont_.empty() ? findSystemFont() : defaultFont_;
}

std::string FontLibrary::findSystemFont() {
    const char* setting = std::getenv("ZAVRO_FONT");
    // A setting that is empty or names no existing file is passed over, and the search goes on
    // with the list below in its order.
    if (setting && *setting && FileUtils::isFileExist(setting)) return setting;
    for (const char* file : kSystemFonts) {
        if (FileUtils::isFileExist(file)) return file;
    }
    return {};
}

std::string FontLibrary::defaultFontError() {
    std::string file = getDefaultFont();
    if (file.empty()) {
        return "no font with Chinese characters found: install the package fonts-wqy-microhei "
               "(scripts/setup does) or set ZAVRO_FONT to a TrueType font file";
    }
    // The trial opening goes through font(), so its result stays in the map under size 16.
    if (!font(file, 16)) {
        return "cannot open the font \"" + file + "\": set ZAVRO_FONT to a TrueType font file";
    }
    return {};
}

TTF_Font* FontLibrary::font(const std::string& file, int pixelSize, int outline) {
    std::string name = file.empty() ? getDefaultFont() : file;
    if (name.empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    outline = std::clamp(outline, 0, kMaxOutline);
    // The key is made after defaulting and clamping: requests for sizes 600 and 512 share one
    // entry, and a changed default font gets entries of its own.
    auto key = std::make_tuple(name, pixelSize, outline);
    auto it = fonts_.find(key);
    // The entry may be null, which stands for an earlier failure and stops another try at the disk
    // until purge().
    if (it != fonts_.end()) return it->second;

    if (!started_) started_ = TTF_Init() == 0;
    TTF_Font* font = nullptr;
    std::string path = FileUtils::fullPathForFilename(name);
    if (started_ && FileUtils::isFileExist(path)) font = TTF_OpenFont(path.c_str(), pixelSize);
    if (font && outline > 0) TTF_SetFontOutline(font, outline);
    fonts_.emplace(key, font);
    return font;
}

void FontLibrary::purge() {
    for (auto& [key, font] : fonts_) {
        if (font) TTF_CloseFont(font);
    }
    fonts_.clear();
}

}  // namespace stage
