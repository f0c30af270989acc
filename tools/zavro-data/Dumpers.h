#pragma once
// What each game reader holds after reading a data file, as JSON in the
// reader's own order. `file` is the name handed to the reader (absolute, or
// relative to the asset root).
#include <string>

#include <nlohmann/json.hpp>

namespace zavro::tool {

using Json = nlohmann::ordered_json;

Json dumpStrings(const std::string& file);
Json dumpLevels(const std::string& file);
Json dumpItems(const std::string& file);
Json dumpStory(const std::string& file);
Json dumpBullets(const std::string& file);
Json dumpShapes(const std::string& file);
Json dumpLayout(const std::string& file);

}  // namespace zavro::tool
