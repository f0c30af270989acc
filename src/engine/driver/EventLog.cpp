/*
 * Turns each reported event into one flushed JSON line, from the listener set in the constructor
 * until the destructor removes it. The listener captures this, which is why the log cannot be
 * copied.
 */
#include "engine/driver/EventLog.h"

#include "engine/base/EngineEvents.h"

namespace stage {

std::string jsonLine(const nlohmann::ordered_json& value) {
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

EventLog::EventLog(std::ostream& out, FrameCounter frame) : out_(out), frame_(std::move(frame)) {
    EngineEvents::setListener(
        [this](const std::string& kind, const nlohmann::json& fields) { write(kind, fields); });
}

EventLog::~EventLog() { EngineEvents::setListener({}); }

void EventLog::write(const std::string& kind, const nlohmann::json& fields) {
    if (failed_) return;
    nlohmann::ordered_json line;
    line["frame"] = frame_ ? frame_() : 0;
    line["event"] = kind;
    if (fields.is_object()) {
        // A field named "frame" or "event" replaces the value set above.
        for (const auto& [key, value] : fields.items()) line[key] = value;
    } else if (!fields.is_null()) {
        line["value"] = fields;
    }
    out_ << jsonLine(line) << '\n';
    out_.flush();
    // Once set, this stays set, as write returns early.
    failed_ = !out_;
}

}  // namespace stage
