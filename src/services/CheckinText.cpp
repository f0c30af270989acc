/*
 * Prints the check-in result from one fixed format in two passes, the first to measure and the
 * second to write.
 */
#include "services/CheckinText.h"

#include <cstdio>

namespace zavro {

namespace {

// Takes a string, a double and an int in this order; both snprintf calls must pass the same
// arguments.
constexpr char kFormat[] =
    R"({"success":%s,"curTime":%f,"days":%d,"bonus":[[{"objectId":"10001","count":1}],)"
    R"([{"objectId":"10003","count":1}],[{"objectId":"10001","count":1}],)"
    R"([{"objectId":"10003","count":1}],[{"objectId":"10005","count":1}]]})";

}  // namespace

std::string localCheckinText(bool success, double curTimeMilliseconds, int combo) {
    const char* earned = success ? "true" : "false";
    // Sized by a first pass: a far-off time prints long.
    const int length = std::snprintf(nullptr, 0, kFormat, earned, curTimeMilliseconds, combo);
    if (length < 0) return {};
    // The extra character takes the terminating null snprintf writes; pop_back removes it again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), kFormat, earned, curTimeMilliseconds, combo);
    text.pop_back();
    return text;
}

}  // namespace zavro
