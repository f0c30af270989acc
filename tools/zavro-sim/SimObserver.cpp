/*
 * Turns the physics controller's reports into log events and starts the devils' special cycles.
 * The create handlers introduce an object to the log with its kind through log_.name; the later
 * handlers refer to it through log_.nameOf, so an object's create event has to come before the
 * events that mention it. Once everything is created, two chained timers on the layer lead to
 * startSpecialCycles, unless cycles_ is off. The log, layer and controller are held by reference
 * and must outlive the observer's use of them.
 */
#include "SimObserver.h"

#include <box2d/box2d.h>

#include "engine/scene/Layer.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro::sim {

namespace {

// The battle starts its devil timers 0.1 s after the objects are created;
// they start the special cycles 2.0 s later.
constexpr float kDevilTimersDelay = 0.1f;
constexpr float kSpecialCyclesDelay = 2.0f;

Json position(const stage::Vec2& pixels) {
    return {{"x", floatNumber(pixels.x)}, {"y", floatNumber(pixels.y)}};
}

Json merged(Json fields, const Json& more) {
    for (const auto& [key, value] : more.items()) fields[key] = value;
    return fields;
}

}  // namespace

void SimObserver::onHitWall(const stage::Vec2& at) { log_.write("hit_wall", position(at)); }

void SimObserver::onCreateDevil(Box2dDevil* devil) {
    Json fields = {{"id", log_.name(devil, EventLog::Kind::Devil)}, {"kind", devil->getType()}};
    fields = merged(fields, position(devil->getPositionInBox2dWorld()));
    fields["blood"] = devil->getBlood();
    fields["value"] = devil->getValue();
    log_.write("create_devil", fields);
}

void SimObserver::onCreateBlock(Box2dBlock* block) {
    Json fields = {{"id", log_.name(block, EventLog::Kind::Block)}, {"kind", block->getType()}};
    log_.write("create_block", merged(fields, position(block->getPositionInBox2dWorld())));
}

void SimObserver::onCreateBullet(Box2dBullet* bullet) {
    // A bullet without a body is logged at rest, with vx and vy 0. The velocity stays in Box2D's
    // metres per second and is not scaled to pixels.
    const b2Vec2 velocity = bullet->getBody() ? bullet->getBody()->GetLinearVelocity() : b2Vec2(0, 0);
    log_.write("create_bullet", {{"id", log_.name(bullet, EventLog::Kind::Bullet)},
                                 {"kind", static_cast<int>(bullet->getType())},
                                 {"yin", bullet->isYin()},
                                 {"vx", floatNumber(velocity.x)},
                                 {"vy", floatNumber(velocity.y)}});
}

void SimObserver::onAllObjectsCreated() {
    log_.write("all_created");
    if (!cycles_) return;
    // The second timer is scheduled only when the first fires, so the delays add up: 0.1 + 2.0 =
    // 2.1 s. Both callbacks capture this, so the observer must still exist when they run.
    layer_.scheduleCallback(
        [this](float) {
            layer_.scheduleCallback([this](float) { startSpecialCycles(); }, "special cycles", 0, 0,
                                    kSpecialCyclesDelay);
        },
        "devil timers", 0, 0, kDevilTimersDelay);
}

void SimObserver::startSpecialCycles() {
    // Read when the timer fires, so the cycles cover the devils registered at that moment, not
    // those present at creation.
    const auto* devils = controller_.allDevils();
    if (!devils) return;
    for (const auto& devil : *devils) {
        // Devils already in the special status are left alone, so the animation is not started
        // over on them.
        if (!devil->isSpecialStatus()) devil->playSpecialAnimationForLayer(true);
    }
}

void SimObserver::onDestroyDevils(Box2dObject* source, int count) {
    log_.write("destroy_devils", {{"source", log_.nameOf(source)}, {"count", count}});
}

void SimObserver::onDevilHurt(Box2dBullet* bullet, Box2dDevil* devil) {
    log_.write("devil_hurt", {{"bullet", log_.nameOf(bullet)}, {"devil", log_.nameOf(devil)}});
}

void SimObserver::onDevilDead(Box2dBullet* bullet, Box2dDevil* devil) {
    log_.write("devil_dead", {{"bullet", log_.nameOf(bullet)}, {"devil", log_.nameOf(devil)}});
}

void SimObserver::onBlockDead(Box2dBullet* bullet, Box2dBlock* block) {
    log_.write("block_dead", {{"bullet", log_.nameOf(bullet)}, {"block", log_.nameOf(block)}});
}

void SimObserver::onBulletExplode(Box2dBullet* bullet) {
    log_.write("bullet_explode", {{"bullet", log_.nameOf(bullet)}});
}

void SimObserver::onBulletDead(Box2dBullet* bullet, bool killed) {
    log_.write("bullet_dead", {{"bullet", log_.nameOf(bullet)}, {"killed", killed}});
}

void SimObserver::onBombChainFinished() { log_.write("bomb_chain_finished"); }

}  // namespace zavro::sim
