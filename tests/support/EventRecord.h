#pragma once
// The game's events, recorded from listen() on (the engine's one listener
// until it is replaced or removed); of(kind) gives the fields of those of a
// kind, in order.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace zavro::test {

class EventRecord {
public:
    void listen();
    // Forgets what was recorded so far.
    void clear() { events_.clear(); }
    std::vector<nlohmann::json> of(const std::string& kind) const;

private:
    std::vector<std::pair<std::string, nlohmann::json>> events_;
};

}  // namespace zavro::test
