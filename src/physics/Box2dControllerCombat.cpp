// The combat rules of Box2dController: what touching and exploding do to
// bullets, blocks and devils, the bomb chain and the sprint blocks. Rules
// that run inside the world step only queue body destruction and moves.
// An object is destroyed and reported at most once: every path returns
// early for a body already queued.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "data/PhysicsUnits.h"
#include "engine/director/Director.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dControllerObserver.h"
#include "physics/Box2dDevil.h"
#include "physics/ExplosionQueryCallback.h"

namespace zavro {

namespace {

constexpr float kBombChainInterval = 0.2f;
constexpr float kSprintSpeed = 30;
// Launch components smaller than this snap to an exact axis.
constexpr float kSprintSnap = 0.01f;
constexpr float kSprintStepsPerSecond = 60.0f;

}  // namespace

void Box2dController::handleAllContactObjects() {
    if (contactInfo_.empty()) return;
    // Moved into a local first, so contacts recorded during resolution start a fresh map instead
    // of changing the one being walked. The clear matters because a moved-from map has no
    // guaranteed contents.
    auto contacts = std::move(contactInfo_);
    contactInfo_.clear();
    // Without an observer the contacts are dropped: resolution reports.
    if (!observer_) return;
    for (const auto& [bullet, touched] : contacts) resolveContacts(bullet, touched);
}

// Works through one bullet's contacts by priority: a killing block or devil ends the bullet and
// harms nothing else, then a bomb may set it off, then hurtable blocks die, then devils are dealt
// with. A sprint block launches the bullet last, and only if it has not exploded.
void Box2dController::resolveContacts(Box2dBullet* bullet, const ObjectSet<Box2dObject>& touched) {
    ObjectSet<Box2dBlock> blocks;
    ObjectSet<Box2dDevil> devils;
    for (Box2dObject* object : touched) {
        if (deletedObjects_.count(object->getSerial())) continue;
        if (auto* block = dynamic_cast<Box2dBlock*>(object)) blocks.insert(block);
        else if (auto* devil = dynamic_cast<Box2dDevil*>(object)) devils.insert(devil);
    }
    bool kill = false;
    bool bomb = false;
    checkBlockSet(blocks, kill, bomb);
    // checkDevilSet overwrites kill, so it must not run after a block has set it.
    if (!kill && !devils.empty()) checkDevilSet(devils, kill);
    if (kill) {
        die(bullet, true);
        return;
    }
    bool exploded = false;
    if (bomb) handleBulletContact(bullet, exploded);
    if (exploded) return;

    Box2dBlock* sprintBlock = nullptr;
    for (Box2dBlock* block : blocks) {
        if (!sprintBlock && block->getType() == Box2dBlock::kSprint) sprintBlock = block;
        die(bullet, block);
    }
    if (std::any_of(devils.begin(), devils.end(), [](Box2dDevil* devil) { return devil->canHurtBullet(); })) {
        // One call however many devils are touched: a group of three costs a special bullet a
        // single hit. A bomb among the same contacts has already been counted separately above.
        handleBulletContact(bullet, exploded);
        if (!exploded) {
            for (Box2dDevil* devil : devils) {
                if (devil->canBeHurt(bullet->isYin())) hurt(bullet, devil);
            }
            if (observer_) observer_->onDestroyDevils(bullet, static_cast<int>(devils.size()));
        }
    }
    if (sprintBlock && !exploded) bulletSprint(bullet, sprintBlock);
}

void Box2dController::checkBlockSet(const ObjectSet<Box2dBlock>& blocks, bool& kill, bool& bomb) {
    kill = false;
    bomb = false;
    for (Box2dBlock* block : blocks) {
        if (block->getType() == Box2dBlock::kDeadly) kill = true;
        if (block->getType() == Box2dBlock::kBomb) bomb = true;
    }
}

void Box2dController::checkDevilSet(const ObjectSet<Box2dDevil>& devils, bool& kill) {
    kill = std::any_of(devils.begin(), devils.end(),
                       [](Box2dDevil* devil) { return devil->getType() == Box2dDevil::kSpiked && devil->isSpecialStatus(); });
}

void Box2dController::handleBulletContact(Box2dBullet* bullet, bool& exploded) {
    if (isQueued(bullet->getBody())) return;
    exploded = false;
    // With a limit of 5, contacts that find a sum of 0 to 4 are counted and survived, and the one
    // that finds 5 explodes the bullet. Other kinds explode at the first contact.
    if (bullet->isSpecial() && bullet->getEvent()->sum() < bullet->getMaxEventsTime()) {
        bullet->getEvent()->plus();
        return;
    }
    explode(bullet);
    exploded = true;
}

void Box2dController::explode(Box2dBullet* bullet) {
    if (!bullet || isQueued(bullet->getBody())) return;
    // The centre is read and the bullet queued before the blast, so anything the blast sets off
    // meets a queued body and cannot explode this bullet again.
    b2Vec2 centre = bullet->getBody()->GetPosition();
    destroy(bullet);
    explode(bullet, centre, bullet->getExplodeRadius() / PTM_RATIO, true, bullet->isYin());
    if (observer_) observer_->onBulletExplode(bullet);
}

// Collects the bombs and devils in range, then treats bombs by the blast's source: a bullet's
// blast destroys hurtable ones at once, while a bomb's blast only puts them in pendingBombs_ for
// the timer. Gathering victims in a set ordered by creation makes the outcome independent of the
// order in which the query finds bodies.
void Box2dController::explode(Box2dObject* source, const b2Vec2& centre, float radius, bool byBullet, bool yin) {
    if (!world_) return;
    ExplosionQueryCallback query(centre, radius);
    world_->QueryAABB(&query, query.getBox());
    if (!byBullet) {
        bombChainPlaying_ = true;
        stage::Director::getInstance().getScheduler().schedule(&Box2dController::scheduleBombChain, this,
                                                               kBombChainInterval, stage::kRepeatForever, 0, false);
    }

    ObjectSet<Box2dObject> victims;
    for (b2Body* body : query.getQueryBodies()) {
        const b2Fixture* fixture = body->GetFixtureList();
        if (!fixture || fixture->GetType() == b2Shape::e_edge || isQueued(body)) continue;
        Box2dObject* object = objectManager_->getBodyReferredObject(body);
        if (!object || object == source) continue;
        auto* block = dynamic_cast<Box2dBlock*>(object);
        if ((block && block->getType() == Box2dBlock::kBomb) || dynamic_cast<Box2dDevil*>(object)) victims.insert(object);
    }

    Box2dBullet* bullet = byBullet ? dynamic_cast<Box2dBullet*>(source) : nullptr;
    int count = 0;
    for (Box2dObject* object : victims) {
        // Checked again, since a bomb destroyed earlier in this loop explodes in turn and may have
        // killed a later victim.
        if (isQueued(object->getBody())) continue;
        if (auto* bomb = dynamic_cast<Box2dBlock*>(object)) {
            if (byBullet) {
                die(bullet, bomb);
            } else {
                pendingBombs_.insert(bomb);
            }
        } else if (auto* devil = dynamic_cast<Box2dDevil*>(object); devil->canBeHurt(yin)) {
            hurt(bullet, devil);
            ++count;
        }
    }
    if (count > 0 && source && observer_) observer_->onDestroyDevils(source, count);
}

void Box2dController::die(Box2dBullet* bullet, Box2dBlock* block) {
    if (!block->canBeHurt()) return;
    destroy(bullet, block);
}

void Box2dController::destroy(Box2dBullet* bullet, Box2dBlock* block) {
    if (!block || isQueued(block->getBody())) return;
    b2Vec2 centre = block->getBody()->GetPosition();
    // Queued before the explosion, so a nested blast skips this block instead of recursing into
    // it. Erasing it from pendingBombs_ keeps the timer from taking up a bomb that a bullet has
    // already destroyed. The observer hears of the block after the devils its blast killed.
    queue(block);
    objectManager_->destroy(block, false);
    pendingBombs_.erase(block);
    if (block->getType() == Box2dBlock::kBomb) {
        explode(block, centre, block->getExplodeRadius() / PTM_RATIO, false, false);
    }
    if (observer_) observer_->onBlockDead(bullet, block);
}

void Box2dController::hurt(Box2dBullet* bullet, Box2dDevil* devil) {
    // Above 1 blood an armoured devil is only wounded and stays in play; at 1 the hit goes on to
    // destroy it.
    if (devil->getType() == Box2dDevil::kArmoured && devil->getBlood() > 1) {
        devil->hurt();
        if (observer_) observer_->onDevilHurt(bullet, devil);
        return;
    }
    destroy(bullet, devil);
}

void Box2dController::destroy(Box2dBullet* bullet, Box2dDevil* devil) {
    if (!devil || isQueued(devil->getBody())) return;
    queue(devil);
    objectManager_->destroy(devil, false);
    if (observer_) observer_->onDevilDead(bullet, devil);
}

void Box2dController::destroy(Box2dBullet* bullet) {
    // There is no test here, so callers must check isQueued first, as explode and die do, or the
    // bullet would be queued twice.
    queue(bullet);
    objectManager_->destroy(bullet, false);
}

void Box2dController::die(Box2dBullet* bullet, bool killed) {
    if (isQueued(bullet->getBody())) return;
    destroy(bullet);
    if (observer_) observer_->onBulletDead(bullet, killed);
}

void Box2dController::onBulletExpire(stage::Node* node) {
    auto* bullet = dynamic_cast<Box2dBullet*>(node);
    if (!bullet || !objectManager_) return;
    // The map's key is a plain pointer, so the entry must go with the bullet, or its contacts
    // would later be resolved for a dead one.
    contactInfo_.erase(bullet);
    die(bullet, true);
}

void Box2dController::scheduleBombChain(float) {
    if (pendingBombs_.empty()) {
        unscheduleBombChain();
        return;
    }
    ObjectSet<Box2dBlock> bombs;
    // One call is one ring: the swap frees pendingBombs_ to gather the next ring while this one
    // explodes. With three hurtable bombs in a row, each reaching only its neighbour, they go off
    // at 0, 0.2 and 0.4 s, and the empty call at 0.6 ends the chain.
    bombs.swap(pendingBombs_);
    allBombsExplode(bombs);
}

void Box2dController::unscheduleBombChain() {
    bombChainPlaying_ = false;
    stage::Director::getInstance().getScheduler().unschedule(&Box2dController::scheduleBombChain, this);
    if (observer_) observer_->onBombChainFinished();
}

void Box2dController::allBombsExplode(const ObjectSet<Box2dBlock>& bombs) {
    // No bullet is to blame outside a world step.
    for (Box2dBlock* bomb : bombs) die(nullptr, bomb);
}

void Box2dController::bulletSprint(Box2dBullet* bullet, Box2dBlock* block) {
    b2Body* body = bullet->getBody();
    if (!body) return;
    if (body->GetType() != b2_staticBody) body->SetLinearVelocity(b2Vec2(0, 0));
    // Taking the angle from a full turn flips the sign of the sine: a block body at pi / 2
    // launches at (0, -30). Rounding leaves a tiny x there, which the snap below removes so the
    // bullet does not drift off its axis.
    float a = static_cast<float>(2 * std::numbers::pi - block->getBody()->GetAngle());
    b2Vec2 v(kSprintSpeed * std::cos(a), kSprintSpeed * std::sin(a));
    if (std::fabs(v.y) < kSprintSnap) {
        v.Set(v.x < 0 ? -kSprintSpeed : kSprintSpeed, 0);
    } else if (std::fabs(v.x) < kSprintSnap) {
        v.Set(0, v.y < 0 ? -kSprintSpeed : kSprintSpeed);
    }
    // Box2D does not allow a body to be moved during a step, so the new place and speed are queued
    // and reach it together.
    addMoveTransform(body, block->getBody()->GetPosition());
    addShiftVelocityTransform(body, v);
}

void Box2dController::rotateSprintBlocks(float dt) {
    // A block's speed is its turn in a sixtieth of a second, so it keeps its
    // pace at any frame rate.
    const float steps = dt * kSprintStepsPerSecond;
    for (Box2dBlock* block : sprintBlocks_) {
        if (!block->isRotate()) continue;
        b2Body* body = block->getBody();
        // Positive speeds turn clockwise. At dt = 1 / 60, steps is 1 and a speed of 3.2 turns the
        // block 0.1 radians; at 1 / 30 it is 0.2. tick calls this after the step, because
        // SetTransform needs an unlocked world.
        body->SetTransform(body->GetPosition(), body->GetAngle() - block->getRotateSpeed() * steps * (1.0f / 32));
    }
}

}  // namespace zavro
