/*
 * Stores the engine's events as pairs of kind and fields, and picks them out by kind on request.
 */
#include "support/EventRecord.h"

#include "engine/base/EngineEvents.h"

namespace zavro::test {

void EventRecord::listen() {
    // The listener captures this, so it must be replaced before the record goes.
    stage::EngineEvents::setListener([this](const std::string& kind, const nlohmann::json& fields) {
        events_.emplace_back(kind, fields);
    });
}

std::vector<nlohmann::json> EventRecord::of(const std::string& kind) const {
    std::vector<nlohmann::json> found;
    for (const auto& [k, fields] : events_) {
        if (k == kind) found.push_back(fields);
    }
    return found;
}

}  // namespace zavro::test
