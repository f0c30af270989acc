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
#include <unordered_map>

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "StressBattle.h"
#include "engine/director/Director.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro {
namespace {

using bench::kFewestObjects;
using bench::objectCount;
using bench::refill;
using bench::StressBattle;

constexpr float kDt = 1.0f / 60;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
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

void BM_ControllerTickAgainstBareStep(benchmark::State& state) {
    StressBattle battle;
    if (objectCount(battle.controller()) < kFewestObjects) {
        state.SkipWithError("the stress layout was not built: are the assets there?");
        return;
    }
    BareWorld bare(battle.controller().getWorld()->GetGravity());
    double tickSeconds = 0;
    double stepSeconds = 0;
    for (auto _ : state) {
        refill(battle.controller(), battle.serial());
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
        if (objectCount(battle.controller()) < kFewestObjects) battle.restart();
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
