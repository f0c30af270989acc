#pragma once
// Typed reads from parsed JSON for the shop and check-in texts. A member of
// the wrong type reads as absent, and numbers narrow without overflow: they
// are truncated toward zero and saturated at the int32 limits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace zavro {

// Never throws: text that is not JSON gives a discarded value.
nlohmann::json parseJsonText(std::string_view text);

// The member of an object, or null when value is no object or lacks it.
const nlohmann::json* findMember(const nlohmann::json& value, const char* key);

std::optional<std::int32_t> int32Member(const nlohmann::json& object, const char* key);
std::optional<double> numberMember(const nlohmann::json& object, const char* key);
std::optional<std::string> stringMember(const nlohmann::json& object, const char* key);
std::optional<bool> boolMember(const nlohmann::json& object, const char* key);

// {"objectId": "<decimal>", "count": <number>} as (item id, count), both
// 32-bit; nothing unless both members are there with those types.
std::optional<std::pair<std::int32_t, std::int32_t>> itemOfJson(const nlohmann::json& element);

}  // namespace zavro
