#include "progress/StoredNumbers.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zavro {

int intOfText(const std::string& text) {
    // strtol saturates at the long limits, so the clamp below is exact.
    long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

std::string textOfInt(int value) { return std::to_string(value); }

std::vector<int> intListOfText(const std::string& text) {
    std::vector<int> values;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = std::min(text.find(':', start), text.size());
        if (end > start) values.push_back(intOfText(text.substr(start, end - start)));
        start = end + 1;
    }
    return values;
}

std::string textOfIntList(const std::vector<int>& values) {
    std::string text;
    for (int value : values) text += textOfInt(value) + ":";
    return text;
}

}  // namespace zavro
