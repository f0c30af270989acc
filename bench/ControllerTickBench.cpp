// The physics controller's tick on the stress layout, with 40 bullets in
// flight (refilled as they die), against a bare b2World::Step of the same
// bodies. Each iteration times one tick (the reported time) and one bare
// step; "tick_per_step" is their ratio, the price of the combat rules and
// the contact bookkeeping over Box2D itself.
#include <chrono>
#include <cmath>
#include <memory>
#include <numbers>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "battle/BattleStage.h"
#include "data/DataFile.h"
#include "data/GameLevelData.h"
#include "data/PhysicsUnits.h"
#include "engine/director/Director.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr std::size_t kBulletsInFlight = 40;
// Below this many devils and blocks the level starts again.
constexpr std::size_t kFewestObjects = 150;
const stage::Vec2 kMuzzle{320, 60};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Shots fan out over the upper half-plane, every kind in turn.
struct Shot {
    Box2dBulletType kind;
    bool yin;
    float angle;  // radians
};

Shot nextShot(long serial) {
    const float degrees = 15 + static_cast<float>(stage::Random::lrand48() % 150);
    return {static_cast<Box2dBulletType>(serial % kBulletKindCount), serial % 2 == 1,
            static_cast<float>(degrees * std::numbers::pi / 180)};
}

// A world of copies of the bodies and fixtures of `source`, no listeners.
std::unique_ptr<b2World> copyWorld(const b2World& source) {
    auto copy = std::make_unique<b2World>(source.GetGravity());
    for (const b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
        b2BodyDef def;
        def.type = body->GetType();
        def.position = body->GetPosition();
        def.angle = body->GetAngle();
        def.linearVelocity = body->GetLinearVelocity();
        def.angularVelocity = body->GetAngularVelocity();
        def.bullet = body->IsBullet();
        b2Body* twin = copy->CreateBody(&def);
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture->GetShape();
            fixtureDef.density = fixture->GetDensity();
            fixtureDef.friction = fixture->GetFriction();
            fixtureDef.restitution = fixture->GetRestitution();
            fixtureDef.isSensor = fixture->IsSensor();
            fixtureDef.filter = fixture->GetFilterData();
            twin->CreateFixture(&fixtureDef);
        }
    }
    return copy;
}

// Bare bullets never die: one that left through the open bottom is fired
// again, so the bare world keeps its 40 in flight too.
void refireFallenBullets(b2World& world, long& serial) {
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_dynamicBody || body->GetPosition().y > 0) continue;
        const Shot shot = nextShot(serial++);
        body->SetTransform({kMuzzle.x / PTM_RATIO, kMuzzle.y / PTM_RATIO}, 0);
        body->SetLinearVelocity({30 * std::cos(shot.angle), 30 * std::sin(shot.angle)});
    }
}

class StressBattle {
public:
    StressBattle() {
        stage::KeyValueStore::setPath(":memory:");
        stage::Random::seed(1);
        stage_ = std::make_unique<BattleStage>(nullptr, BattleStage::Ticks::ByCaller);
        tinyxml2::XMLDocument record;
        tinyxml2::XMLElement* element = record.NewElement("level");
        element->SetAttribute("world_id", 1);
        element->SetAttribute("level_id", 1);
        level_ = GameLevelData::createWithXMLItem(element);
        restart();
    }

    StressBattle(const StressBattle&) = delete;
    StressBattle& operator=(const StressBattle&) = delete;

    Box2dController& controller() { return stage_->controller(); }

    std::size_t objectCount() const {
        return stage_->controller().allDevils()->size() + stage_->controller().allBlocks()->size();
    }

    void restart() { stage_->startLevel(*level_, readDataDocument("level/stress.en")); }

    void refill() {
        while (controller().allBullets()->size() < kBulletsInFlight) {
            const Shot shot = nextShot(serial_++);
            controller().createBullet(shot.kind, shot.yin, kMuzzle, shot.angle);
        }
    }

    long& serial() { return serial_; }

private:
    std::unique_ptr<BattleStage> stage_;
    std::unique_ptr<GameLevelData> level_;
    long serial_ = 0;
};

void BM_ControllerTickAgainstBareStep(benchmark::State& state) {
    StressBattle battle;
    if (battle.objectCount() < kFewestObjects) {
        state.SkipWithError("the stress layout was not built: are the assets there?");
        return;
    }
    battle.refill();
    std::unique_ptr<b2World> bare = copyWorld(*battle.controller().getWorld());
    long bareSerial = 0;
    double tickSeconds = 0;
    double stepSeconds = 0;
    for (auto _ : state) {
        battle.refill();
        Clock::time_point start = Clock::now();
        battle.controller().tick(kDt);
        const double tick = secondsSince(start);
        start = Clock::now();
        bare->Step(kDt, 10, 10);
        const double step = secondsSince(start);
        state.SetIterationTime(tick);
        tickSeconds += tick;
        stepSeconds += step;
        // The rest of the frame: block routes, bullet lifetimes, bomb chains.
        stage::Director::getInstance().mainLoop(kDt);
        refireFallenBullets(*bare, bareSerial);
        if (battle.objectCount() < kFewestObjects) battle.restart();
    }
    using benchmark::Counter;
    state.counters["bare_step_us"] = Counter(stepSeconds * 1e6, Counter::kAvgIterations);
    state.counters["tick_per_step"] = stepSeconds > 0 ? tickSeconds / stepSeconds : 0;
    state.counters["bodies"] = bare->GetBodyCount();
}

BENCHMARK(BM_ControllerTickAgainstBareStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zavro
BENCHMARK_MAIN();
