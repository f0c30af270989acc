/*
 * Reads key and value pairs from a data file into a map and answers lookups from one shared table,
 * which the first lookup fills.
 */
#include "data/StringTable.h"

#include "data/DataFile.h"

namespace zavro {

std::map<std::string, std::string> StringTable::stringConstants;

std::map<std::string, std::string> StringTable::readStringTable(const std::string& file) {
    std::map<std::string, std::string> table;
    auto document = readDataDocument(file);
    forEachRecord(document.get(), [&](const tinyxml2::XMLElement* e) {
        const char* key = e->Attribute("key");
        const char* value = e->Attribute("value");
        // emplace leaves an existing entry alone; assigning through [] would let the last one win.
        if (key && value) table.emplace(key, value);  // the first of a repeated key wins
    });
    return table;
}

void StringTable::initStringConstants() { stringConstants = readStringTable(kFile); }

std::optional<std::string> StringTable::getString(const std::string& key) {
    // Empty stands for not loaded, so a file without usable records is read again at each lookup.
    if (stringConstants.empty()) initStringConstants();
    auto it = stringConstants.find(key);
    if (it == stringConstants.end()) return std::nullopt;
    return it->second;
}

std::string StringTable::getText(const std::string& key) { return getString(key).value_or(""); }

}  // namespace zavro
