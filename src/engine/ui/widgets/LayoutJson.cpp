/*
 * Typed reads from a JSON object that never fail on bad content. The optional-returning number()
 * and text() do the checks on type and range, and the versions with a fallback, as well as
 * integer() and color(), are built on them. A value that is not an object has no keys for find(),
 * so it reads as if every key were absent.
 */
#include "engine/ui/widgets/LayoutJson.h"

#include <algorithm>
#include <cmath>

namespace stage::ui::layoutjson {

namespace {

// Larger magnitudes are garbage, not geometry; they would overflow later.
constexpr double kLargestValue = 1e6;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<double> number(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return std::nullopt;
    double value = it->get<double>();
    if (!std::isfinite(value) || std::fabs(value) > kLargestValue) return std::nullopt;
    return value;
}

float number(const json& object, const char* key, float fallback) {
    return static_cast<float>(number(object, key).value_or(fallback));
}

float number(const json& object, const char* key, float fallback, float low, float high) {
    // The fallback is clamped too, so the result is in range even when the key is absent. low must
    // not exceed high.
    return std::clamp(number(object, key, fallback), low, high);
}

int integer(const json& object, const char* key, int fallback) {
    auto value = number(object, key);
    // Truncates towards zero, so -2.7 gives -2. The limit in number() keeps the value well inside
    // int.
    return value ? static_cast<int>(std::trunc(*value)) : fallback;
}

bool flag(const json& object, const char* key, bool fallback) {
    auto it = object.find(key);
    return it != object.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::optional<std::string> text(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::string text(const json& object, const char* key, const std::string& fallback) {
    return text(object, key).value_or(fallback);
}

std::optional<Color3B> color(const json& object, const char* key) {
    auto value = text(object, key);
    // The length is checked before any indexing, so the loop below reads only positions 1 to 6.
    // "#ff8000" gives 255, 128, 0, and one bad digit rejects the whole colour.
    if (!value || value->size() != 7 || (*value)[0] != '#') return std::nullopt;
    unsigned char parts[3];
    for (int i = 0; i < 3; ++i) {
        int high = hexDigit((*value)[1 + 2 * i]);
        int low = hexDigit((*value)[2 + 2 * i]);
        if (high < 0 || low < 0) return std::nullopt;
        parts[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return Color3B{parts[0], parts[1], parts[2]};
}

const json& array(const json& object, const char* key) {
    // Static, because the function returns a reference that must outlive the call. Otherwise the
    // result refers into `object` and lasts only as long as that does.
    static const json empty = json::array();
    auto it = object.find(key);
    return it != object.end() && it->is_array() ? *it : empty;
}

}  // namespace stage::ui::layoutjson
