#pragma once
// TextLayout: UTF-8 text broken into lines in a font. Every '\n' ends a
// line. With a positive width the lines are also wrapped: at spaces between
// words (the spaces at a break are dropped), between any two CJK characters,
// and inside a word only when the word alone is wider than the line. Bytes
// that are not UTF-8 count as characters of their own.
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace stage {

struct TextLine {
    std::string text;
    int width = 0;  // pixels
};

std::vector<TextLine> layoutText(TTF_Font* font, const std::string& text, int wrapWidth);

// The width of `text` in pixels; 0 for empty text.
int textWidth(TTF_Font* font, const std::string& text);

}  // namespace stage
