/*
 * The list functions are built on the single-integer ones, so each list field is read by the same
 * lenient rules as a lone number.
 */
#include "progress/StoredNumbers.h"

#include <algorithm>
#include <cstdlib>

#include "data/LeadingInteger.h"

namespace zavro {

int intOfText(const std::string& text) { return leadingInt32(text); }

std::string textOfInt(int value) { return std::to_string(value); }

// strtoll saturates at its limits, as leadingInt32 does at int's.
long longOfText(const std::string& text) { return static_cast<long>(std::strtoll(text.c_str(), nullptr, 10)); }

std::string textOfLong(long value) { return std::to_string(value); }

std::vector<int> intListOfText(const std::string& text) {
    std::vector<int> values;
    std::size_t start = 0;
    while (start < text.size()) {
        // With no further ":" find gives npos, which min turns into the text's size, so the last
        // field ends there and the loop stops. "1::2" gives 1 and 2.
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
