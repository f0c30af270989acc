/*
 * Splits UTF-8 text into measured lines. layoutText() cuts the text at each '\n'; when wrapping,
 * splitUnits() divides the paragraph into units and a LineBreaker, made anew for that paragraph,
 * packs them greedily into lines. Widths are measured on the whole candidate line rather than
 * summed from its units, so kerning is taken into account as far as the font's metrics do so.
 */
#include "engine/ui/text/TextLayout.h"

#include <SDL_ttf.h>

namespace stage {

namespace {

// One character: its bytes and its code point (0xFFFD when malformed).
struct Character {
    std::size_t begin = 0;
    std::size_t length = 1;
    char32_t code = 0xFFFD;
};

Character characterAt(const std::string& s, std::size_t at) {
    // The answer for malformed input is a single byte, so callers that step by length always move
    // forward.
    Character c{at, 1, 0xFFFD};
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char lead = byte(at);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > s.size()) return c;
    // The mask keeps the payload bits of the lead byte, 0x0F for three bytes. E4 B8 AD gives 4,
    // then 0x138, then 0x4E2D.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return c;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    c.length = length;
    c.code = code;
    return c;
}

// Characters a line may break before and after, as in Chinese and Japanese.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

bool isSpace(char32_t c) { return c == ' ' || c == '\t'; }

// The pieces a line is made of: a run of spaces, a word, or one CJK character.
std::vector<std::string> splitUnits(const std::string& paragraph) {
    std::vector<std::string> units;
    enum class Kind { None, Space, Word } open = Kind::None;
    for (std::size_t at = 0; at < paragraph.size();) {
        Character c = characterAt(paragraph, at);
        std::string bytes = paragraph.substr(at, c.length);
        at += c.length;
        Kind kind = isSpace(c.code) ? Kind::Space : breaksAnywhere(c.code) ? Kind::None : Kind::Word;
        // CJK characters have kind None and never join a neighbour. "ab  中c" becomes "ab", two
        // spaces, "中" and "c".
        if (kind != Kind::None && kind == open) {
            units.back() += bytes;
        } else {
            units.push_back(bytes);
        }
        open = kind;
    }
    return units;
}

std::string trimTrailingSpaces(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
    return s;
}

class LineBreaker {
public:
    LineBreaker(TTF_Font* font, int width, std::vector<TextLine>& lines)
        : font_(font), width_(width), lines_(lines) {}

    void add(const std::string& unit) {
        // A unit is either all spaces or has none, so its first byte tells which.
        bool space = isSpace(static_cast<unsigned char>(unit[0]));
        if (space && line_.empty()) return;  // no line starts with the spaces of a break
        if (fits(line_ + unit)) {
            line_ += unit;
        } else if (space) {
            // Trailing spaces are not measured, so a space fails to fit only when the line is
            // already too wide, holding a character wider than the whole width.
            finishLine();
        } else {
            finishLine();
            if (fits(unit)) {
                line_ = unit;
            } else {
                // The line is empty here, and the word's last part stays open in line_ so that the
                // following units can join it.
                addByCharacters(unit);
            }
        }
    }

    // An empty paragraph still makes its line.
    void finishParagraph() { finishLine(!line_.empty() || !madeLine_); }

private:
    bool fits(const std::string& s) const { return textWidth(font_, trimTrailingSpaces(s)) <= width_; }

    // A word too wide for a line: as many characters as fit, at least one.
    void addByCharacters(const std::string& word) {
        for (std::size_t at = 0; at < word.size();) {
            std::size_t length = characterAt(word, at).length;
            std::string next = word.substr(at, length);
            // An empty line takes its character without a test, so even a width smaller than one
            // character makes progress.
            if (!line_.empty() && !fits(line_ + next)) finishLine();
            line_ += next;
            at += length;
        }
    }

    void finishLine(bool evenIfEmpty = false) {
        if (line_.empty() && !evenIfEmpty) return;
        std::string text = trimTrailingSpaces(line_);
        lines_.push_back({text, textWidth(font_, text)});
        line_.clear();
        madeLine_ = true;
    }

    TTF_Font* font_;
    int width_;
    // The caller's vector, shared by the breakers of all paragraphs; it must outlive them.
    std::vector<TextLine>& lines_;
    std::string line_;
    // Tells finishParagraph() whether this paragraph has produced a line. An empty one, or one of
    // spaces only, has not and gets a single empty line.
    bool madeLine_ = false;
};

}  // namespace

int textWidth(TTF_Font* font, const std::string& text) {
    int w = 0, h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

std::vector<TextLine> layoutText(TTF_Font* font, const std::string& text, int wrapWidth) {
    std::vector<TextLine> lines;
    // Empty text gives no lines, while "a\n" gives two, the second one empty.
    if (text.empty()) return lines;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (wrapWidth > 0) {
            LineBreaker breaker(font, wrapWidth, lines);
            for (const std::string& unit : splitUnits(paragraph)) breaker.add(unit);
            breaker.finishParagraph();
        } else {
            // Without wrapping the paragraph is kept as it is, including spaces at either end,
            // which count in its width.
            lines.push_back({paragraph, textWidth(font, paragraph)});
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace stage
