/*
 * Builds a repeatable battle and keeps it supplied with shots. The constructor sets the store and
 * the random seed before it creates the stage, then makes the level record that each restart()
 * uses again. Callers pass their own shot count to refill(), so the cycle of bullet kinds carries
 * on between calls.
 */
#include "StressBattle.h"

#include <numbers>

#include <tinyxml2.h>

#include "data/DataFile.h"
#include "engine/director/Director.h"
#include "engine/random/Random.h"
#include "engine/store/KeyValueStore.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"

namespace zavro::bench {

namespace {

const stage::Vec2 kMuzzle{320, 60};

}  // namespace

void refill(Box2dController& controller, long& serial) {
    while (controller.allBullets()->size() < kBulletsInFlight) {
        // Whole degrees from 15 to 164, turned into radians below.
        const float degrees = 15 + static_cast<float>(stage::Random::lrand48() % 150);
        controller.createBullet(static_cast<Box2dBulletType>(serial % kBulletKindCount), serial % 2 == 1, kMuzzle,
                                static_cast<float>(degrees * std::numbers::pi / 180));
        ++serial;
    }
}

std::size_t objectCount(Box2dController& controller) {
    return controller.allDevils()->size() + controller.allBlocks()->size();
}

StressBattle::StressBattle() {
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

StressBattle::~StressBattle() {
    // The stage goes first, while the director and the level record still exist.
    stage_.reset();
    stage::Director::getInstance().purge();
}

void StressBattle::restart() { stage_->startLevel(*level_, readDataDocument("level/stress.en")); }

}  // namespace zavro::bench
