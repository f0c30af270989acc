/*
 * Follows a battle from two sides: it listens to the game's events and keeps what they tell about
 * panels, shots and the final check, and it asks the running scene for everything else at the
 * moment of the question. The layer is looked up afresh on every call, so no pointer to a battle
 * outlives its scene. Each query therefore copes with there being no battle. The state hash and
 * the figures are computed from the live objects, not from the events.
 */
#include "BattleWatch.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/main/Box2dMainScene.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/Director.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro::solve {

namespace {

// Positions closer than this are one state: a branch that differs from
// another by less plays out the same.
constexpr float kPositionGrain = 2.0f;

// The result depends on the order of the calls, so equal states must be mixed in the same order.
// The added constant makes even a value of 0 change a hash of 0.
std::uint64_t mix(std::uint64_t hash, std::int64_t value) {
    hash ^= static_cast<std::uint64_t>(value) + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2);
    return hash;
}

template <class Objects>
std::uint64_t mixObjects(std::uint64_t hash, const Objects* objects) {
    // A missing list leaves the hash as it is, just like an empty one.
    if (!objects) return hash;
    for (const auto& object : *objects) {
        stage::Vec2 at = object->getPositionInBox2dWorld();
        hash = mix(hash, static_cast<std::int64_t>(object->getSerial()));
        // Rounds to steps of kPositionGrain: x = 100.4 and x = 100.8 both give 50, so such small
        // differences don't change the hash.
        hash = mix(hash, std::lround(at.x / kPositionGrain));
        hash = mix(hash, std::lround(at.y / kPositionGrain));
    }
    return hash;
}

// What the devils left are worth; the speed-up devil scores nothing.
int devilPoints(const Box2dMainLayer& battle) {
    int points = 0;
    if (const auto* devils = battle.getController()->allDevils()) {
        for (const auto& devil : *devils) points += devil->getType() == Box2dDevil::kSpeedUp ? 0 : devil->getValue();
    }
    return points;
}

// The hits the devils left can still take: wounding an armoured devil is
// progress too.
int bloodLeft(const Box2dMainLayer& battle) {
    int blood = 0;
    if (const auto* devils = battle.getController()->allDevils()) {
        // Blood below zero counts as none; otherwise devils with 2 and -1 would add up to 1
        // instead of 2.
        for (const auto& devil : *devils) blood += std::max(devil->getBlood(), 0);
    }
    return blood;
}

}  // namespace

BattleWatch::BattleWatch() {
    // The listener holds this object's address, so the destructor has to unset it before the
    // object is gone.
    stage::EngineEvents::setListener(
        [this](const std::string& kind, const nlohmann::json& fields) { hear(kind, fields); });
}

BattleWatch::~BattleWatch() { stage::EngineEvents::setListener(nullptr); }

void BattleWatch::hear(const std::string& kind, const nlohmann::json& fields) {
    if (kind == "panel") {
        // The defaults stand in for absent keys only; a key with a value of another type makes
        // value() throw.
        std::string panel = fields.value("class", "");
        if (fields.value("state", "") == "shown") {
            panels_.push_back(panel);
        } else if (auto it = std::find(panels_.rbegin(), panels_.rend(), panel); it != panels_.rend()) {
            // A removed panel is searched from the back, so with A, B, A shown the later A goes.
            // base() of a reverse iterator points one element past it, hence the step by next. A
            // removal without a matching panel is ignored.
            panels_.erase(std::next(it).base());
        }
    } else if (kind == "shot") {
        ++shots_;
        lastShotKind_ = fields.value("kind", -1);
    } else if (kind == "check" && !check_.done) {
        check_ = {true, fields.value("success", false), fields.value("score", 0), fields.value("stars", 0)};
    }
}

Box2dMainLayer* BattleWatch::layer() const {
    auto* scene = dynamic_cast<Box2dMainScene*>(stage::Director::getInstance().getRunningScene());
    return scene ? scene->getMainLayer() : nullptr;
}

bool BattleWatch::bulletFlying() const {
    Box2dMainLayer* battle = layer();
    if (!battle || !battle->getController()) return false;
    const auto* bullets = battle->getController()->allBullets();
    return bullets && !bullets->empty();
}

bool BattleWatch::canShoot() const {
    Box2dMainLayer* battle = layer();
    // The pointer tests must stay in front, as the rest of the chain calls through them.
    return battle && battle->getBattery() && battle->getController() && !battle->isHalted() &&
           battle->isShootingEnabled() && !bulletFlying() && battle->totalBulletsCount() > 0 && !check_.done &&
           panels_.empty() && battle->getDevilsKilled() < battle->getDevilsToKill();
}

// Time left, score and bullets are not mixed in, so plays that differ only there share a
// signature. Without a battle it is 0.
std::uint64_t BattleWatch::signature() const {
    Box2dMainLayer* battle = layer();
    if (!battle || !battle->getController()) return 0;
    const Box2dController& controller = *battle->getController();
    std::uint64_t hash = mixObjects(0, controller.allDevils());
    if (const auto* devils = controller.allDevils()) {
        for (const auto& devil : *devils) hash = mix(hash, devil->getBlood());
    }
    return mixObjects(hash, controller.allBlocks());
}

nlohmann::json BattleWatch::figures() const {
    Box2dMainLayer* battle = layer();
    // This short form lacks rotateStep, devilPoints and blood, so a reader can't count on those
    // keys.
    if (!battle || !battle->getController()) return {{"score", 0}, {"killed", 0}, {"toKill", 0}, {"bullets", 0}, {"timeLeft", 0}};
    return {{"score", battle->getScore()},
            {"killed", battle->getDevilsKilled()},
            {"toKill", battle->getDevilsToKill()},
            {"bullets", battle->totalBulletsCount()},
            {"timeLeft", battle->getTimeLeft()},
            {"rotateStep", battle->getRotateStep()},
            {"devilPoints", devilPoints(*battle)},
            {"blood", bloodLeft(*battle)}};
}

}  // namespace zavro::solve
