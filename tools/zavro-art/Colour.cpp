/*
 * Parses the base colour first, then folds each change into it in turn, giving nothing if any part
 * of the text is malformed.
 */
#include "Colour.h"

#include <cstdlib>

namespace zavro::art {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The fraction written at text[at...]; moves `at` past it.
std::optional<double> fraction(const std::string& text, std::size_t& at) {
    const std::size_t start = at;
    while (at < text.size() && ((text[at] >= '0' && text[at] <= '9') || text[at] == '.')) ++at;
    if (at == start) return std::nullopt;
    const std::string digits = text.substr(start, at - start);
    char* end = nullptr;
    const double value = std::strtod(digits.c_str(), &end);
    // The whole run must be one number, so "1.2.3" and a lone "." fail here.
    if (end != digits.c_str() + digits.size() || value < 0 || value > 1) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Rgba> parseColour(const std::string& text) {
    if (text == "none") return Rgba{};
    if (text.size() < 7 || text[0] != '#') return std::nullopt;
    std::size_t at = 1;
    double channels[4] = {0, 0, 0, 1};
    // Eight digits are taken only if both places after the sixth are hex. In "#112233*0.5" the
    // star is not, so six are read and alpha stays 1.
    const std::size_t digits = text.size() >= 9 && hexDigit(text[7]) >= 0 && hexDigit(text[8]) >= 0 ? 8 : 6;
    for (std::size_t i = 0; i < digits / 2; ++i, at += 2) {
        const int high = hexDigit(text[at]);
        const int low = hexDigit(text[at + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i] = (high * 16 + low) / 255.0;
    }
    Rgba colour{channels[0], channels[1], channels[2], channels[3]};
    // Order matters: a channel at 1 becomes 0.5 and then 0.75 under "*0.5+0.5", but stays 1 and
    // then becomes 0.5 under "+0.5*0.5".
    while (at < text.size()) {
        const char change = text[at++];
        const std::optional<double> k = fraction(text, at);
        if (!k) return std::nullopt;
        if (change == '*') {
            colour.r *= *k, colour.g *= *k, colour.b *= *k;
        } else if (change == '+') {
            colour.r += (1 - colour.r) * *k, colour.g += (1 - colour.g) * *k, colour.b += (1 - colour.b) * *k;
        } else if (change == '@') {
            colour.a *= *k;
        } else {
            return std::nullopt;
        }
    }
    return colour;
}

}  // namespace zavro::art
