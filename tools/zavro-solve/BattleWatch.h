#pragma once
// BattleWatch: what the solver reads of a level being played, in the game
// process: the battle layer of the running scene, and the game's own
// reports (panels shown and removed, shots, the check of the play). It is
// the run's event listener; a fork copies what it has heard.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zavro {
class Box2dMainLayer;
}

namespace zavro::solve {

struct CheckResult {
    bool done = false;
    bool success = false;
    int score = 0;
    int stars = 0;
};

class BattleWatch {
public:
    BattleWatch();
    ~BattleWatch();
    BattleWatch(const BattleWatch&) = delete;
    BattleWatch& operator=(const BattleWatch&) = delete;

    // The battle layer, once the battle scene runs.
    Box2dMainLayer* layer() const;
    // The player may fire: the cannon stands, nothing is in the air, no
    // panel is over the play, bullets and devils are left and the play is
    // unchecked (with every devil dead it only waits for its check).
    bool canShoot() const;
    // A bullet of the last shot still flies.
    bool bulletFlying() const;
    // The class of the panel shown last of those still over the play, or
    // nothing.
    std::string topPanel() const { return panels_.empty() ? "" : panels_.back(); }
    const CheckResult& check() const { return check_; }
    int shots() const { return shots_; }
    int lastShotKind() const { return lastShotKind_; }
    // What distinguishes one state of the play from another: the devils
    // and blocks left, where they are and how much blood the devils have.
    std::uint64_t signature() const;
    // The figures of the play a report carries.
    nlohmann::json figures() const;

private:
    void hear(const std::string& kind, const nlohmann::json& fields);

    std::vector<std::string> panels_;
    int shots_ = 0;
    int lastShotKind_ = -1;
    CheckResult check_;
};

}  // namespace zavro::solve
