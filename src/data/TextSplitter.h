#pragma once
// TextSplitter: the splitter of the data readers (one of GameGlobal's
// concerns).
#include <string>
#include <vector>

namespace zavro {

class TextSplitter {
public:
    // Appends the fields of text between occurrences of the whole delimiter;
    // an empty field is appended as emptyValue. Nothing for an empty text or
    // delimiter.
    static void split(std::vector<std::string>& out, const std::string& text,
                      const std::string& delimiter, const std::string& emptyValue);
};

}  // namespace zavro
