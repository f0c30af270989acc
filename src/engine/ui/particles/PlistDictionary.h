#pragma once
// PlistDictionary: the top-level dictionary of an XML property list, as
// particle designers write them: <plist><dict> with <key> followed by
// <real>, <integer>, <string>, <true/> or <false/>. Nested dictionaries and
// arrays are skipped. Anything that is not such a document gives an empty
// dictionary; a value that does not read as asked gives the fallback.
#include <map>
#include <string>

namespace stage {

class PlistDictionary {
public:
    static PlistDictionary parse(const std::string& xml);

    bool empty() const { return values_.empty(); }
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // A finite number: a real, an integer, a number written as a string, or
    // 1 and 0 for true and false.
    double number(const std::string& key, double fallback) const;
    std::string text(const std::string& key, const std::string& fallback = "") const;

private:
    std::map<std::string, std::string> values_;  // booleans as "1" and "0"
};

}  // namespace stage
