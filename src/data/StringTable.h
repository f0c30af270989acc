#pragma once
// StringTable: the table of user-visible messages, read from the encrypted
// data file "xml_data/strings.xml.en" (one of GameGlobal's concerns). For a
// repeated key the first element wins; an element without "key" or "value"
// is skipped. Main thread only.
#include <map>
#include <optional>
#include <string>

namespace zavro {

class StringTable {
public:
    static constexpr char kFile[] = "xml_data/strings.xml.en";
    static std::map<std::string, std::string> stringConstants;

    static void initStringConstants();
    // Loads the table first while it is empty; nothing for an absent key.
    static std::optional<std::string> getString(const std::string& key);
    // The same text, empty for an absent key: what a panel shows.
    static std::string getText(const std::string& key);
    // The string table from a given data file (tools and the table itself).
    static std::map<std::string, std::string> readStringTable(const std::string& file);
};

}  // namespace zavro
