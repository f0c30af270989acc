#include "engine/base/EngineEvents.h"

#include <nlohmann/json.hpp>

namespace stage {

namespace {

EngineEvents::Listener& listener() {
    static EngineEvents::Listener installed;
    return installed;
}

}  // namespace

void EngineEvents::setListener(Listener newListener) { listener() = std::move(newListener); }

bool EngineEvents::isListening() { return static_cast<bool>(listener()); }

void EngineEvents::record(const std::string& kind, const nlohmann::json& fields) {
    // A copy, so a listener that replaces itself finishes its own call.
    Listener current = listener();
    if (current) current(kind, fields);
}

}  // namespace stage
