// The physics controller's tick on the stress layout, with 40 bullets in
// flight (refilled as they die), against a bare b2World::Step of the same
// bodies. Each iteration times one tick (the reported time) and one bare
// step with the same time step and iterations; "tick_per_step" is their
// ratio, the price of the combat rules and the contact bookkeeping over
// Box2D itself. Before each pair of steps the bare world is brought back to
// the controller's bodies (a fresh level, new and dead bullets, dead devils
// and blocks, blocks moved by their routes), so both step the same bodies.
#include <chrono>
#include <cstdint>
#include <memory>
#include <numbers>
#include <unordered_map>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "battle/BattleStage.h"
#include "data/DataFile.h"
#include "data/GameLevelData.h"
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

// A bare world, no listeners, that holds a twin of every body of a source
// world. Between steps follow() makes it hold the same bodies again: a twin
// for each new body (a fresh level, a new bullet), none for a destroyed one,
// and each standing (kinematic or static) twin put where its original was
// put, as the blocks' routes move them. Bodies in flight fly on their own:
// only the contacts' outcome differs. A body's twin is found through its
// user data, which the controller leaves unused.
class BareWorld {
public:
    explicit BareWorld(const b2Vec2& gravity) : world_(gravity) {}

    b2World& world() { return world_; }

    void follow(b2World& source) {
        ++round_;
        for (b2Body* body = source.GetBodyList(); body; body = body->GetNext()) {
            std::uintptr_t& id = body->GetUserData().pointer;
            if (id == 0) {
                id = nextId_++;
                twins_[id] = {copyOf(*body), round_};
                continue;
            }
            Twin& twin = twins_.at(id);
            twin.seen = round_;
            if (body->GetType() != b2_dynamicBody) place(*twin.body, *body);
        }
        std::erase_if(twins_, [this](auto& entry) {
            if (entry.second.seen == round_) return false;
            world_.DestroyBody(entry.second.body);
            return true;
        });
    }

private:
    struct Twin {
        b2Body* body;
        long seen;
    };

    b2Body* copyOf(const b2Body& body) {
        b2BodyDef def;
        def.type = body.GetType();
        def.position = body.GetPosition();
        def.angle = body.GetAngle();
        def.linearVelocity = body.GetLinearVelocity();
        def.angularVelocity = body.GetAngularVelocity();
        def.linearDamping = body.GetLinearDamping();
        def.angularDamping = body.GetAngularDamping();
        def.allowSleep = body.IsSleepingAllowed();
        def.awake = body.IsAwake();
        def.fixedRotation = body.IsFixedRotation();
        def.bullet = body.IsBullet();
        def.gravityScale = body.GetGravityScale();
        b2Body* twin = world_.CreateBody(&def);
        for (const b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture->GetShape();
            fixtureDef.density = fixture->GetDensity();
            fixtureDef.friction = fixture->GetFriction();
            fixtureDef.restitution = fixture->GetRestitution();
            fixtureDef.isSensor = fixture->IsSensor();
            fixtureDef.filter = fixture->GetFilterData();
            twin->CreateFixture(&fixtureDef);
        }
        return twin;
    }

    static void place(b2Body& twin, const b2Body& original) {
        const b2Vec2& p = original.GetPosition();
        const b2Vec2& q = twin.GetPosition();
        if (p.x != q.x || p.y != q.y || original.GetAngle() != twin.GetAngle()) {
            twin.SetTransform(p, original.GetAngle());
        }
    }

    b2World world_;
    std::unordered_map<std::uintptr_t, Twin> twins_;
    std::uintptr_t nextId_ = 1;
    long round_ = 0;
};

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
    BareWorld bare(battle.controller().getWorld()->GetGravity());
    double tickSeconds = 0;
    double stepSeconds = 0;
    for (auto _ : state) {
        battle.refill();
        bare.follow(*battle.controller().getWorld());
        Clock::time_point start = Clock::now();
        battle.controller().tick(kDt);
        const double tick = secondsSince(start);
        start = Clock::now();
        bare.world().Step(kDt, 10, 10);
        const double step = secondsSince(start);
        state.SetIterationTime(tick);
        tickSeconds += tick;
        stepSeconds += step;
        // The rest of the frame: block routes, bullet lifetimes, bomb chains.
        stage::Director::getInstance().mainLoop(kDt);
        if (battle.objectCount() < kFewestObjects) battle.restart();
    }
    using benchmark::Counter;
    state.counters["bare_step_us"] = Counter(stepSeconds * 1e6, Counter::kAvgIterations);
    state.counters["tick_per_step"] = stepSeconds > 0 ? tickSeconds / stepSeconds : 0;
    state.counters["bodies"] = bare.world().GetBodyCount();
}

BENCHMARK(BM_ControllerTickAgainstBareStep)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zavro
BENCHMARK_MAIN();
