/*
 * Reads single members out of parsed JSON and gives an empty optional where the member is absent
 * or of another type. The typed readers all look up through findMember, and int32Member narrows
 * what it finds with int32OfNumber. itemOfJson builds on these readers to turn one element into an
 * id and a count.
 */
#include "services/JsonFields.h"

#include <cmath>
#include <limits>

#include "data/LeadingInteger.h"

namespace zavro {

namespace {

using Json = nlohmann::json;

std::int32_t int32OfNumber(const Json& number) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Unsigned goes first because is_number_integer is true for it too, and a value above the
    // int64 range would turn negative there. 3000000000 gives 2147483647.
    if (number.is_number_unsigned()) {
        const auto value = number.get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(kMax) ? kMax : static_cast<std::int32_t>(value);
    }
    if (number.is_number_integer()) {
        const auto value = number.get<std::int64_t>();
        return value < kMin ? kMin : value > kMax ? kMax : static_cast<std::int32_t>(value);
    }
    // The limits are compared before the cast, since casting a double outside the int32 range is
    // undefined. -2.7 gives -2 and 1e10 gives 2147483647.
    const double value = std::trunc(number.get<double>());
    return value < kMin ? kMin : value > kMax ? kMax : static_cast<std::int32_t>(value);
}

}  // namespace

Json parseJsonText(std::string_view text) { return Json::parse(text, nullptr, false); }

const Json* findMember(const Json& value, const char* key) {
    // A discarded value is no object either, so members of a text that failed to parse read as
    // absent.
    if (!value.is_object()) return nullptr;
    auto found = value.find(key);
    // The pointer goes into value itself and is good only while that JSON lives unchanged.
    return found == value.end() ? nullptr : &*found;
}

std::optional<std::int32_t> int32Member(const Json& object, const char* key) {
    const Json* member = findMember(object, key);
    if (!member || !member->is_number()) return std::nullopt;
    return int32OfNumber(*member);
}

std::optional<double> numberMember(const Json& object, const char* key) {
    const Json* member = findMember(object, key);
    if (!member || !member->is_number()) return std::nullopt;
    return member->get<double>();
}

std::optional<std::string> stringMember(const Json& object, const char* key) {
    const Json* member = findMember(object, key);
    if (!member || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

std::optional<bool> boolMember(const Json& object, const char* key) {
    const Json* member = findMember(object, key);
    if (!member || !member->is_boolean()) return std::nullopt;
    return member->get<bool>();
}

std::optional<std::pair<std::int32_t, std::int32_t>> itemOfJson(const Json& element) {
    std::optional<std::string> id = stringMember(element, "objectId");
    std::optional<std::int32_t> count = int32Member(element, "count");
    // Only presence counts here: a count of zero or below still makes an item.
    if (!id || !count) return std::nullopt;
    return std::pair{leadingInt32(*id), *count};
}

}  // namespace zavro
