#pragma once
// FontLibrary: the TrueType fonts of the labels. SDL_ttf is started on the
// first request, and each font is opened once per (file, pixel size,
// outline width) and kept until purge(); a file that cannot be opened is
// remembered as such and asked for in vain, never a failure. Relative font
// names are resolved against the asset root. The application sets the
// default font at start-up; until it does, the default is the system font
// that findSystemFont() finds. Use from the main thread.
#include <map>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace stage {

class FontLibrary {
public:
    static FontLibrary& getInstance();
    ~FontLibrary();

    // An empty file goes back to the system font.
    void setDefaultFont(const std::string& file);
    std::string getDefaultFont() const;

    // The file named by $ZAVRO_FONT when it exists, else the first installed
    // of the standard locations of Debian's CJK font packages; empty when
    // there is none.
    static std::string findSystemFont();
    // Empty when the default font opens; otherwise a message for the
    // start-up to print, saying what was looked for and how to fix it.
    std::string defaultFontError();

    // `file` empty: the default font. Null when it cannot be opened.
    TTF_Font* font(const std::string& file, int pixelSize, int outline = 0);

    // Closes every font (labels re-open theirs on their next layout).
    void purge();

private:
    FontLibrary() = default;

    std::string defaultFont_;
    bool started_ = false;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
};

}  // namespace stage
