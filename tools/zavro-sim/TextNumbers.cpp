/*
 * Parses a word as a number with std::from_chars, which ignores the locale and skips no leading
 * blanks, and returns nothing unless the whole word was used.
 */
#include "TextNumbers.h"

#include <charconv>
#include <cmath>

namespace zavro::sim {

namespace {

template <class T>
std::optional<T> readWhole(std::string_view word) {
    // from_chars knows no '+'; one is allowed before an unsigned number.
    if (word.size() > 1 && word.front() == '+' && word[1] != '-') word.remove_prefix(1);
    T value{};
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // "12x" parses as 12 but stops at the x, and a number outside T's range sets error; both are
    // refused.
    if (word.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

}  // namespace

std::optional<long> readLong(std::string_view word) { return readWhole<long>(word); }

std::optional<float> readFloat(std::string_view word) {
    std::optional<float> value = readWhole<float>(word);
    // from_chars accepts "inf" and "nan" as floats.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

}  // namespace zavro::sim
