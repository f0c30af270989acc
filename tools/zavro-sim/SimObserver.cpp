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
// A kind-2 devil's death waits for its last hurt to show.
constexpr float kArmouredDeathDelay = 0.1f;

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
    layer_.addChild(devil);
}

void SimObserver::onCreateBlock(Box2dBlock* block) {
    Json fields = {{"id", log_.name(block, EventLog::Kind::Block)}, {"kind", block->getType()}};
    log_.write("create_block", merged(fields, position(block->getPositionInBox2dWorld())));
    layer_.addChild(block);
    block->move();
}

void SimObserver::onCreateBullet(Box2dBullet* bullet) {
    const b2Vec2 velocity = bullet->getBody() ? bullet->getBody()->GetLinearVelocity() : b2Vec2(0, 0);
    log_.write("create_bullet", {{"id", log_.name(bullet, EventLog::Kind::Bullet)},
                                 {"kind", static_cast<int>(bullet->getType())},
                                 {"yin", bullet->isYin()},
                                 {"vx", floatNumber(velocity.x)},
                                 {"vy", floatNumber(velocity.y)}});
    layer_.addChild(bullet);
}

void SimObserver::onAllObjectsCreated() {
    log_.write("all_created");
    if (!cycles_) return;
    layer_.scheduleCallback(
        [this](float) {
            layer_.scheduleCallback([this](float) { startSpecialCycles(); }, "special cycles", 0, 0,
                                    kSpecialCyclesDelay);
        },
        "devil timers", 0, 0, kDevilTimersDelay);
}

void SimObserver::startSpecialCycles() {
    const auto* devils = controller_.allDevils();
    if (!devils) return;
    for (const auto& devil : *devils) {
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
    const float delay = devil->getType() == 2 ? kArmouredDeathDelay : 0;
    devil->playDeadAnimationWithDelay(delay, [this](Box2dDevil* dead) {
        controller_.objectReadyDeteled(dead);
        // The layer may hold the last reference, and the devil's armature is
        // still reporting: both live to the end of the frame.
        dead->retain();
        dead->autorelease();
        dead->removeFromParent();
    });
}

void SimObserver::onBlockDead(Box2dBullet* bullet, Box2dBlock* block) {
    log_.write("block_dead", {{"bullet", log_.nameOf(bullet)}, {"block", log_.nameOf(block)}});
    block->removeFromParent();
}

void SimObserver::onBulletExplode(Box2dBullet* bullet) {
    log_.write("bullet_explode", {{"bullet", log_.nameOf(bullet)}});
    bullet->removeFromParent();
}

void SimObserver::onBulletDead(Box2dBullet* bullet, bool killed) {
    log_.write("bullet_dead", {{"bullet", log_.nameOf(bullet)}, {"killed", killed}});
    bullet->removeFromParent();
}

void SimObserver::onBombChainFinished() { log_.write("bomb_chain_finished"); }

}  // namespace zavro::sim
