#pragma once
// EngineEvents: one process-wide listener for what happens in a run, so a
// driver can record it. The engine reports scene changes, armature
// animations, notifications, store writes, touches and key presses; the
// game reports its own with record() ("ready", {{"level", 3}}). Each event
// is a kind and an object of fields. With no listener a report costs one
// test of a flag; callers check isListening() before building fields.
// Main thread only.
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace stage {

class EngineEvents {
public:
    using Listener = std::function<void(const std::string& kind, const nlohmann::json& fields)>;

    // Replaces the listener; an empty one removes it.
    static void setListener(Listener listener);
    static bool isListening();
    // Hands the event to the listener, if any. Fields that are not an object
    // are passed on as they are.
    static void record(const std::string& kind, const nlohmann::json& fields);
};

}  // namespace stage
