/*
 * Turns the scalar entries of an XML property list into a flat map from key to text. parse() fills
 * the map once through tinyxml2, and the lookups convert on demand. A value of the wrong type
 * therefore shows up only when it is asked for, and the caller's fallback stands in for it.
 */
#include "engine/ui/particles/PlistDictionary.h"

#include <tinyxml2.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace stage {

namespace {

bool isScalar(const char* name) {
    for (const char* scalar : {"real", "integer", "string", "true", "false"}) {
        if (std::strcmp(name, scalar) == 0) return true;
    }
    return false;
}

std::string scalarText(const tinyxml2::XMLElement& value) {
    const char* name = value.Name();
    if (std::strcmp(name, "true") == 0) return "1";
    if (std::strcmp(name, "false") == 0) return "0";
    // tinyxml2 gives null for an element without text, which std::string must not be built from.
    const char* text = value.GetText();
    return text ? text : "";
}

}  // namespace

PlistDictionary PlistDictionary::parse(const std::string& xml) {
    PlistDictionary result;
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) return result;
    const tinyxml2::XMLElement* plist = document.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict) return result;
    for (const tinyxml2::XMLElement* key = dict->FirstChildElement("key"); key;
         key = key->NextSiblingElement("key")) {
        // Whatever element comes next counts as the value. When a key directly follows a key, the
        // second one is no scalar, so the first is dropped and the loop goes on with the second.
        const tinyxml2::XMLElement* value = key->NextSiblingElement();
        if (!value || !key->GetText() || !isScalar(value->Name())) continue;
        // A repeated key overwrites the earlier value.
        result.values_[key->GetText()] = scalarText(*value);
    }
    return result;
}

double PlistDictionary::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const char* begin = it->second.c_str();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    double value = std::strtod(begin, &end);
    // strtod also accepts "inf" and "nan"; the finite test turns them away.
    if (end == begin || errno == ERANGE || !std::isfinite(value)) return fallback;
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // Only trailing white space may follow the number: "12 " gives 12, "12px" the fallback.
    return *end == '\0' ? value : fallback;
}

std::string PlistDictionary::text(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

}  // namespace stage
