#pragma once
// EventLog: writes the events of a run as JSON lines, one object per event:
// "frame" (the frame it happened in, counted by whoever drives the run),
// "event" (its kind), then the event's fields. While it lives it is the
// listener of EngineEvents, so everything the engine and the game report
// lands here; destroying it removes the listener. Texts that are not valid
// UTF-8 are written with replacement characters. Each line is flushed, so
// a run that dies keeps its log up to the end. A line that cannot be
// written (a full disk) marks the log failed; later lines are not tried.
#include <functional>
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

namespace stage {

class EventLog {
public:
    using FrameCounter = std::function<unsigned long()>;

    EventLog(std::ostream& out, FrameCounter frame);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void write(const std::string& kind, const nlohmann::json& fields);
    // Whether some line could not be written.
    bool failed() const { return failed_; }

private:
    std::ostream& out_;
    FrameCounter frame_;
    bool failed_ = false;
};

// One JSON value on one line, safe on any text.
std::string jsonLine(const nlohmann::ordered_json& value);

}  // namespace stage
