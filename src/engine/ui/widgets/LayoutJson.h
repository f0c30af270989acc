#pragma once
// Reading the fields of a layout file: every read gives the fallback when
// the key is absent or of the wrong type, and numbers that are not finite
// or beyond ±1,000,000 count as absent.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/base/Geometry.h"

namespace stage::ui::layoutjson {

using nlohmann::json;

std::optional<double> number(const json& object, const char* key);
float number(const json& object, const char* key, float fallback);
// Held within [low, high].
float number(const json& object, const char* key, float fallback, float low, float high);
int integer(const json& object, const char* key, int fallback);
bool flag(const json& object, const char* key, bool fallback);
std::optional<std::string> text(const json& object, const char* key);
std::string text(const json& object, const char* key, const std::string& fallback);
// "#rrggbb".
std::optional<Color3B> color(const json& object, const char* key);
// The array under key, or an empty one.
const json& array(const json& object, const char* key);

}  // namespace stage::ui::layoutjson
