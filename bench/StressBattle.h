#pragma once
// The stress layout for the benchmarks of the physics controller and of a
// battle frame: a battle stage ticked by the caller, and a supply that keeps
// 40 bullets in flight. Shots fan out over the upper half-plane from a fixed
// muzzle, every kind in turn; the engine's random is seeded, so every run
// fires the same shots.
#include <cstddef>
#include <memory>

#include "battle/BattleStage.h"
#include "data/GameLevelData.h"

namespace zavro::bench {

inline constexpr std::size_t kBulletsInFlight = 40;
// Below this many devils and blocks a benchmark starts the level again.
inline constexpr std::size_t kFewestObjects = 150;

// Fires until kBulletsInFlight bullets fly; `serial` counts the shots.
void refill(Box2dController& controller, long& serial);
std::size_t objectCount(Box2dController& controller);

class StressBattle {
public:
    StressBattle();
    ~StressBattle();
    StressBattle(const StressBattle&) = delete;
    StressBattle& operator=(const StressBattle&) = delete;

    Box2dController& controller() { return stage_->controller(); }
    void restart();
    long& serial() { return serial_; }

private:
    std::unique_ptr<BattleStage> stage_;
    std::unique_ptr<GameLevelData> level_;
    long serial_ = 0;
};

}  // namespace zavro::bench
