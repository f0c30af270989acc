/*
 * Names simulation objects and writes events as JSON lines. name() must run before an object can
 * appear by name, since nameOf() only looks up what was recorded.
 */
#include "EventLog.h"

#include <charconv>
#include <cstdlib>
#include <ostream>

namespace zavro::sim {

Json floatNumber(float value) {
    char text[32];
    // One byte stays free for the closing zero that strtod needs. 0.1f becomes the text "0.1" and
    // then the double 0.1, not 0.10000000149011612.
    auto written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    // Adding 0 turns -0 into 0, which prints the same on every platform.
    return std::strtod(text, nullptr) + 0.0;
}

std::string EventLog::name(const Box2dObject* object, Kind kind) {
    // The order must match Kind, whose value also picks the counter.
    static const char prefixes[] = {'d', 'b', 'u'};
    const auto index = static_cast<std::size_t>(kind);
    std::string name = prefixes[index] + std::to_string(counts_[index]++);
    names_[object->getSerial()] = name;
    return name;
}

Json EventLog::nameOf(const Box2dObject* object) const {
    auto found = object ? names_.find(object->getSerial()) : names_.end();
    return found == names_.end() ? Json(nullptr) : Json(found->second);
}

void EventLog::write(const std::string& event, const Json& fields) {
    Json line = {{"frame", frame_}, {"event", event}};
    if (fields.is_object()) {
        for (const auto& [key, value] : fields.items()) line[key] = value;
    }
    out_ << line.dump() << '\n';
}

}  // namespace zavro::sim
