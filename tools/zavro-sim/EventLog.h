#pragma once
// EventLog: the simulator's output, one JSON object per line: "frame" and
// "event" first, then the event's own fields in the order given. Objects
// are named by kind and creation order ("d0", "b3", "u12"); a name is given
// once, when the object is created, and an object never named (or null)
// prints as null. Numbers from floats print as the shortest decimal that
// reads back as the same float, so the output is the same on every run.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "physics/Box2dObject.h"

namespace zavro::sim {

using Json = nlohmann::ordered_json;

Json floatNumber(float value);

class EventLog {
public:
    enum class Kind { Devil, Block, Bullet };

    explicit EventLog(std::ostream& out) : out_(out) {}

    void setFrame(long frame) { frame_ = frame; }
    long frame() const { return frame_; }

    // The new name of an object just created.
    std::string name(const Box2dObject* object, Kind kind);
    // Its name, or null.
    Json nameOf(const Box2dObject* object) const;

    // `fields` is an object (or null for none).
    void write(const std::string& event, const Json& fields = nullptr);

private:
    std::ostream& out_;
    long frame_ = 0;
    std::size_t counts_[3] = {0, 0, 0};
    // By creation serial: an address may be reused once an object is gone.
    std::unordered_map<std::uint64_t, std::string> names_;
};

}  // namespace zavro::sim
