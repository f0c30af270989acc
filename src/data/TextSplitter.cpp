/*
 * Cuts a text at each delimiter and appends the pieces, keeping what out already holds.
 */
#include "data/TextSplitter.h"

namespace zavro {

void TextSplitter::split(std::vector<std::string>& out, const std::string& text,
                         const std::string& delimiter, const std::string& emptyValue) {
    if (text.empty() || delimiter.empty()) return;
    std::size_t start = 0;
    // With "," and emptyValue "0", "a,,b," appends a, 0, b, 0.
    while (true) {
        std::size_t end = text.find(delimiter, start);
        std::size_t stop = end == std::string::npos ? text.size() : end;
        out.push_back(stop > start ? text.substr(start, stop - start) : emptyValue);
        if (end == std::string::npos) return;
        start = end + delimiter.size();
    }
}

}  // namespace zavro
