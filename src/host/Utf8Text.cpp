/*
 * Walks UTF-8 text one character at a time with decodeAt, which gives the code point and the
 * number of bytes it takes. Counting, cutting and converting to UTF-16 all step on by that size,
 * so they agree on where each character starts, and since it is at least 1 every walk ends. The
 * way back joins surrogate pairs and writes each code point with appendUtf8.
 */
#include "host/Utf8Text.h"

namespace zavro {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// For a bad byte the code point is U+FFFD and the size 1, the same code point as a real U+FFFD,
// which has size 3.
struct Decoded {
    char32_t codePoint;
    std::size_t size;
};

// The well-formed sequences of the Unicode standard (no overlong forms, no
// surrogates, nothing above U+10FFFF); anything else is one bad byte.
Decoded decodeAt(std::string_view text, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t trailing = 0;
    char32_t codePoint = 0;
    // The range allowed for the next trailing byte. Some lead bytes narrow it for the first
    // trailing byte: after E0 a byte below A0 would be overlong, and after ED one above 9F would
    // make a surrogate.
    unsigned char low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        trailing = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        trailing = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        trailing = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return {kReplacement, 1};
    }
    // Callers keep `at` below the size, so the subtraction cannot wrap. A sequence cut off by the
    // end is taken byte by byte: a final E2 82 counts as two characters.
    if (text.size() - at - 1 < trailing) return {kReplacement, 1};
    for (std::size_t i = 1; i <= trailing; ++i) {
        unsigned char next = byte(i);
        if (next < low || next > high) return {kReplacement, 1};
        // From the second trailing byte on, the full range applies again.
        low = 0x80;
        high = 0xBF;
        // E2 82 AC grows from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    return {codePoint, trailing + 1};
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::size_t utf8Length(std::string_view text) {
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); at += decodeAt(text, at).size) ++characters;
    return characters;
}

std::string utf8Substring(std::string_view text, std::size_t start, std::size_t count) {
    std::size_t at = 0;
    for (std::size_t skipped = 0; skipped < start && at < text.size(); ++skipped) {
        at += decodeAt(text, at).size;
    }
    std::size_t end = at;
    for (std::size_t taken = 0; taken < count && end < text.size(); ++taken) {
        end += decodeAt(text, end).size;
    }
    return std::string(text.substr(at, end - at));
}

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input: a sequence of one to three bytes gives one unit, and one of four bytes
    // gives two.
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        Decoded d = decodeAt(text, at);
        at += d.size;
        if (d.codePoint < 0x10000) {
            out += static_cast<char16_t>(d.codePoint);
        } else {
            // U+1F600 has the offset 0xF600, which splits into D83D and DE00.
            char32_t offset = d.codePoint - 0x10000;
            out += static_cast<char16_t>(0xD800 + (offset >> 10));
            out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t unit = text[i];
        if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // The ++i also consumes the low surrogate, so the loop does not meet it again as an
            // unpaired one.
            appendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace zavro
