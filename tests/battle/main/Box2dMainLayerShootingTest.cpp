/*
 * Checks how the cannon aims, fires and spends its ammunition, by playing small levels written as
 * XML attribute strings with a list of devils. A test first sets what the player has bought or
 * unlocked on the shared GameManager and then calls play or build, because the layer works out its
 * stock, bullet kind and machine-gun state from those. It then fires through fireAt or onAttack,
 * lets the backend run on, and compares the layer's counters, the battery's bullet kind and the
 * recorded "shot" and "check" events. As a rule one bullet flies at a time, so tests with several
 * shots wait for an empty field in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <ostream>
#include <set>

#include "app/GameGlobal.h"
#include "battle/main/BattleLayerPlay.h"
#include "battle/tutorial/HintArrow.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/UIHelper.h"

namespace zavro::test {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

// Bullet type 0 is kBulletLvse in the expectations below, so this level starts with a stock of
// {kBulletLvse, 10}.
constexpr const char* kTenGreen = R"(level_type="1" default_bullet="0" bullets="10" gold_score="9000")";
// A devil far to the left, out of a straight shot's way.
constexpr const char* kDevilAside = R"(<collide collideName="imp" px="60" py="900" isYing="0"/>)";

using Stock = std::map<Box2dBulletType, int>;

// Adds a reading of the flash picture to the play fixture, for the tests that check which kind of
// bullet the cannon announces.
class Shooting : public BattleLayerPlay {
protected:
    // The picture of the change-bullet flash; empty without one.
    std::string flashPicture() const {
        // The picture is looked up again on every call, since its texture changes with the bullet
        // kind; a missing widget gives an empty string instead of a null dereference.
        auto* image = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(layer->changeBulletWidget, "Image_1");
        return image ? image->getTexture() : std::string();
    }
};

// ---- Aiming ---------------------------------------------------------------

struct AngleCase {
    // The cannon's rotation in degrees: 0 points straight up and positive values lean to the
    // right. Values outside half a turn are allowed.
    float rotation;
    // The expected direction of flight, counted anticlockwise from the x axis. It is 90 minus the
    // rotation, cut to a whole degree and shifted by half turns into 0 to 179, so a shot never
    // leaves downwards.
    int degrees;
};

std::ostream& operator<<(std::ostream& out, const AngleCase& c) { return out << "rotation " << c.rotation; }

class FiringAngle : public BattleLayerPlay, public ::testing::WithParamInterface<AngleCase> {};

// Compares the angle in the event with the real body: the velocity must point along it and the
// bullet must start 72 units from the cannon's position in the same direction. For 60 degrees that
// offset is about (36, 62.4).
TEST_P(FiringAngle, TheShotLeavesUpwardsAlongTheCannon) {
    play(kTenGreen, kDevilAside);
    fireAt(GetParam().rotation);
    // Stops the test without a bullet, because front() on an empty list further down would be
    // undefined.
    ASSERT_EQ(bulletsInFlight(), 1u);
    const auto shots = eventsOf("shot");
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0]["angle"], GetParam().degrees);
    EXPECT_EQ(shots[0]["kind"], 0);
    EXPECT_EQ(shots[0]["yin"], battery().isYin());

    const Box2dBullet& bullet = *controller().allBullets()->front();
    const b2Vec2 velocity = bullet.getBody()->GetLinearVelocity();
    const double radians = GetParam().degrees * std::numbers::pi / 180;
    // atan2 yields values from -pi to pi, and the expected degrees stay within 0 to 179, so the
    // two compare directly without any wrapping.
    EXPECT_NEAR(std::atan2(velocity.y, velocity.x), radians, 1e-4);
    const stage::Vec2 muzzle = battery().getCannonPosition() +
                               stage::Vec2{static_cast<float>(72 * std::cos(radians)), static_cast<float>(72 * std::sin(radians))};
    EXPECT_NEAR(bullet.getPositionInBox2dWorld().x, muzzle.x, 0.01);
    EXPECT_NEAR(bullet.getPositionInBox2dWorld().y, muzzle.y, 0.01);
}

// Rotation 30 gives 90 - 30 = 60. Rotation 100 gives -10, which half a turn brings to 170, and
// -100 gives 190, which becomes 10. Rotation 29.2 gives 60.8 and is cut to 60, not rounded to 61.
// The large values pass through several half turns: -450 gives 540, hence 0, and 725 gives -635,
// hence 85.
INSTANTIATE_TEST_SUITE_P(Rotations, FiringAngle,
                         ::testing::Values(AngleCase{-30, 120}, AngleCase{30, 60}, AngleCase{100, 170},
                                           AngleCase{-100, 10}, AngleCase{0, 90}, AngleCase{29.2f, 60},
                                           AngleCase{180, 90}, AngleCase{-450, 0}, AngleCase{725, 85}));

// The sweep is one degree a frame here: 30 frames take it to start + 30, and 40 frames after the
// turn take it to start + 30 - 40 = start - 10.
TEST_F(Shooting, TheCannonSweepsAStepAFrameAndTheButtonTurnsItBack) {
    play(kTenGreen, kDevilAside);
    const float start = battery().getCannonRotation();
    backend.runFrames(30);
    EXPECT_FLOAT_EQ(battery().getCannonRotation(), start + 30);

    EXPECT_FALSE(GameManager::sharedManager()->hasTouchedChangeMenu());
    layer->onChangeDirection();
    EXPECT_TRUE(GameManager::sharedManager()->hasTouchedChangeMenu());
    backend.runFrames(40);
    EXPECT_FLOAT_EQ(battery().getCannonRotation(), start - 10) << "no limits: it goes on past its start";

    // touchEvent is called directly, without a real tap, so the button's selected state has to be
    // set by hand before the handler runs.
    layer->getPauseButton()->setSelected(true);
    layer->touchEvent(layer->getPauseButton(), stage::ui::TouchEventType::Ended);
    ASSERT_TRUE(layer->isHalted());
    // The one accepted turn above left rotateClockwise false; a second accepted turn would make it
    // true again, which is how the next check notices it.
    layer->onChangeDirection();
    EXPECT_FALSE(layer->rotateClockwise) << "a halted battle keeps its direction";
    const float paused = battery().getCannonRotation();
    backend.runFrames(10);
    EXPECT_FLOAT_EQ(battery().getCannonRotation(), paused);
}

// Runs one second's worth of frames at several rates. At 50 frames a second a frame lasts 0.02 s
// and must turn the cannon 1.2 degrees, so that 50 frames still add up to 60.
TEST_F(Shooting, TheCannonSweepsAtTheSamePaceAtAnyFrameRate) {
    play(kTenGreen, kDevilAside);
    for (float fps : {50.0f, 60.0f, 63.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        backend.setFixedDt(1 / fps);
        // Read afresh for each rate, because the cannon keeps the rotation the previous round left
        // it with.
        const float start = battery().getCannonRotation();
        backend.runFrames(static_cast<int>(fps));
        EXPECT_NEAR(battery().getCannonRotation(), start + 60, 0.01f) << "a degree in each sixtieth of a second";
    }
}

// ---- The stock --------------------------------------------------------------

TEST_F(Shooting, EachShotTakesABulletAndTheLabelFollows) {
    // Two bullets are enough to see the stock go from 2 to 1 to 0 and then refuse a shot.
    play(R"(level_type="1" default_bullet="0" bullets="2" gold_score="9000")", kDevilAside);
    ASSERT_NE(layer->bulletsLabel, nullptr);
    EXPECT_EQ(layer->bulletsLabel->getString(), "2");
    fireAt(0);
    EXPECT_EQ(layer->bulletsLabel->getString(), "1");
    EXPECT_THAT(layer->defaultBullets, ElementsAre(Pair(kBulletLvse, 1)));

    // Pressed while the first bullet still flies, so no second event may appear; the wait below
    // clears the field for the next real shot.
    layer->onAttack();
    EXPECT_EQ(eventsOf("shot").size(), 1u) << "one shot in the air at a time";
    runUntil([this] { return bulletsInFlight() == 0; });

    fireAt(0);
    EXPECT_TRUE(layer->defaultBullets.empty()) << "an entry that reaches 0 goes";
    EXPECT_EQ(layer->bulletsLabel->getString(), "0");
    runUntil([this] { return bulletsInFlight() == 0; });
    // The field is empty now, so what refuses this press is the empty stock and not a bullet in
    // the air.
    layer->onAttack();
    EXPECT_EQ(eventsOf("shot").size(), 2u) << "nothing left to fire";

    // Out of bullets with a devil standing: the check fails the play.
    runUntil([this] { return !eventsOf("check").empty(); });
    EXPECT_EQ(eventsOf("check")[0]["success"], false);
    EXPECT_NE(layer->failLayer, nullptr);
}

// One row of the supply table: the level's attributes, the ids of the items bought beforehand, and
// the whole stock that must result. The label names the row in failure messages.
struct SupplyCase {
    const char* label;
    const char* attributes;
    std::set<int> items;
    Stock expected;
};

std::ostream& operator<<(std::ostream& out, const SupplyCase& c) { return out << c.label; }

class Supply : public BattleLayerPlay, public ::testing::WithParamInterface<SupplyCase> {};

// The items are added before build, as the stock is made while the level is built. Whole maps are
// compared, so a leftover entry of another bullet type fails as well.
TEST_P(Supply, TheLevelsListAndTheItemsMakeTheStock) {
    for (int item : GetParam().items) GameManager::sharedManager()->addPurchasedItem(item);
    build(GetParam().attributes);
    EXPECT_EQ(layer->defaultBullets, GetParam().expected) << GetParam().label;
}

// Item 10002 adds 5 bullets to a level of type 1, 10 becoming 15, and item 10004 replaces
// kBulletLvse with kBulletLvseda at the same count. Without a bullets list, type 1 gives a single
// bullet of the default type. Type 30 is timed and gets 99999 whatever the list or item 10002
// says, while type 0 keeps its 4 bullets despite the item.
INSTANTIATE_TEST_SUITE_P(
    Levels, Supply,
    ::testing::Values(SupplyCase{"plain", kTenGreen, {}, {{kBulletLvse, 10}}},
                      SupplyCase{"extra bullets", kTenGreen, {10002}, {{kBulletLvse, 15}}},
                      SupplyCase{"big green", kTenGreen, {10004}, {{kBulletLvseda, 10}}},
                      SupplyCase{"both", kTenGreen, {10002, 10004}, {{kBulletLvseda, 15}}},
                      SupplyCase{"no list", R"(level_type="1" default_bullet="3")", {}, {{kBulletNainiu, 1}}},
                      SupplyCase{"no list, timed", R"(level_type="30")", {}, {{kBulletLvse, 99999}}},
                      SupplyCase{"timed", R"(level_type="30" default_bullet="1" bullets="4")", {10002},
                                 {{kBulletHaiyu, 99999}}},
                      SupplyCase{"extra on another type", R"(level_type="0" bullets="4")", {10002},
                                 {{kBulletLvse, 4}}}));

// A timed level still counts its shots, 99999 - 1 = 99998, but has no label to show the number.
TEST_F(Shooting, ATimeLimitedLevelShowsNoBulletsLabel) {
    play(R"(level_type="30" default_bullet="0" bullets="4" gold_score="9000")", kDevilAside);
    fireAt(0);
    EXPECT_EQ(layer->bulletsLabel, nullptr);
    EXPECT_EQ(layer->totalBulletsCount(), 99998);
}

TEST_F(Shooting, ATrailFollowsEachBulletAndGoesWithIt) {
    // The effect file is written before the level is played and the bullet fired, so that the
    // trail can be built from it.
    assets.write("armature/bullet_moving_effect/lvse.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>maxParticles</key><real>20</real><key>duration</key><real>-1</real>
<key>particleLifespan</key><real>0.5</real></dict></plist>)");
    play(kTenGreen, kDevilAside);
    fireAt(0);
    ASSERT_EQ(layer->bulletParticles.size(), 1u);
    stage::ParticleSystem* trail = layer->bulletParticles.begin()->second;
    EXPECT_EQ(trail->getParent(), layer);
    backend.runFrames(5);
    // Exact equality is meant: by the end of a frame the trail must sit at the bullet's current
    // position, not at the one from the frame before.
    EXPECT_EQ(trail->getPosition(), controller().allBullets()->front()->getPositionInBox2dWorld());
    runUntil([this] { return bulletsInFlight() == 0; });
    EXPECT_TRUE(layer->bulletParticles.empty());
    // An emptied map alone would not prove that the node left the scene, so the layer's children
    // are searched too.
    for (stage::Node* child : layer->getChildren()) EXPECT_EQ(dynamic_cast<stage::ParticleSystem*>(child), nullptr);
}

// ---- Energy and power bullets ---------------------------------------------------

TEST_F(Shooting, AFullGaugeQueuesAPowerBulletForTheNextShot) {
    // Unlocked before the play starts; this is the kind the full gauge hands out below.
    GameManager::sharedManager()->setUnlockedBullet(kBulletHaiyu);
    play(kTenGreen, kDevilAside);
    ASSERT_EQ(layer->maxEnergy, 2);
    layer->addEnergy(1);
    EXPECT_EQ(layer->energy, 1);
    EXPECT_TRUE(layer->powerBullets.empty());
    layer->addEnergy(1);
    EXPECT_EQ(layer->energy, 2);
    EXPECT_THAT(layer->powerBullets, ElementsAre(Pair(kBulletHaiyu, 1)));
    EXPECT_EQ(battery().getBulletType(), kBulletHaiyu);
    EXPECT_EQ(flashPicture(), "GameImages/cannon/change_bullet_effect/1.png");
    // The gauge already stands at its maximum of 2, so this point must not queue a second power
    // bullet. The total is then 10 default bullets plus 1 power bullet, 11.
    layer->addEnergy(1);
    EXPECT_EQ(layer->getPowerBulletsCount(), 1) << "a full gauge waits for the power shot";
    EXPECT_EQ(layer->totalBulletsCount(), 11);

    // The queued power bullet goes first. Firing it empties the gauge and the queue and leaves the
    // 10 default bullets untouched.
    fireAt(0);
    EXPECT_EQ(eventsOf("shot").back()["kind"], kBulletHaiyu);
    EXPECT_EQ(layer->energy, 0);
    EXPECT_TRUE(layer->powerBullets.empty());
    EXPECT_EQ(battery().getBulletType(), kBulletLvse) << "back to the default kind";
    EXPECT_EQ(layer->getDefaultBulletsCount(), 10) << "a power shot costs no default bullet";

    // Energy is held at 0 from below: 0 - 3 must not turn negative.
    layer->addEnergy(-3);
    EXPECT_EQ(layer->energy, 0);
}

// Adds two points, enough to fill a gauge of 2, and expects neither energy nor a power bullet
// while disenable_energy is set.
TEST_F(Shooting, ALevelWithoutEnergyNeverFillsTheGauge) {
    play(R"(level_type="1" bullets="10" disenable_energy="1")", kDevilAside);
    layer->addEnergy(1);
    layer->addEnergy(1);
    EXPECT_EQ(layer->energy, 0);
    EXPECT_TRUE(layer->powerBullets.empty());
}

TEST_F(Shooting, AKillByAGreenBulletFillsTheGauge) {
    // Two devils straight above the cannon, one behind the other.
    play(kTenGreen, R"(<collide collideName="imp" px="320" py="500" isYing="0"/>)"
                    R"(<collide collideName="imp" px="320" py="800" isYing="0"/>)");
    // The wait ends at the first kill, so the gauge is read at 1 before the second devil could add
    // to it.
    fireAt(0);
    runUntil([this] { return layer->getDevilsKilled() == 1; });
    EXPECT_EQ(layer->energy, 1);
}

// With item 10003 the level's own default_bullet gives way to a random unlocked kind. A shot takes
// one from the default stock, 3 to 2 to 1 to 0, and the next kind waits in powerBullets, where the
// cannon shows it.
TEST_F(Shooting, RandomBulletsCostADefaultBulletAndQueueTheNextKind) {
    GameManager* manager = GameManager::sharedManager();
    manager->setUnlockedBullet(kBulletHaiyu);
    manager->setUnlockedBullet(kBulletNainiu);
    manager->addPurchasedItem(10003);
    play(R"(level_type="1" default_bullet="0" bullets="3")", kDevilAside);
    EXPECT_TRUE(layer->randomBulletMode);
    EXPECT_EQ(layer->maxEnergy, 1);
    const std::set<int> unlocked = {kBulletHaiyu, kBulletNainiu};
    EXPECT_TRUE(unlocked.contains(layer->defaultBulletType));

    for (int shot = 1; shot <= 3; ++shot) {
        runUntil([this] { return bulletsInFlight() == 0; });
        fireAt(0);
        ASSERT_EQ(eventsOf("shot").size(), static_cast<std::size_t>(shot));
        EXPECT_TRUE(unlocked.contains(eventsOf("shot").back()["kind"].get<int>()));
        EXPECT_EQ(layer->getDefaultBulletsCount(), 3 - shot);
        ASSERT_EQ(layer->getPowerBulletsCount(), 1) << "the next random kind waits";
        EXPECT_EQ(battery().getBulletType(), layer->powerBullets.begin()->first);
    }
    // In this mode the waiting power bullet is left out of the total; counted as in the gauge
    // test, the result would be 1 instead of 0.
    EXPECT_EQ(layer->totalBulletsCount(), 0) << "the queued kind is no bullet of its own";
}

TEST_F(Shooting, EveryRandomChoiceIsFlowersWithNothingUnlocked) {
    play(kTenGreen, kDevilAside);
    // Drawn five times, since a single random draw could give the expected kind by chance.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(layer->generateRandomBullet(), kBulletHua);
}

// ---- The machine gun ------------------------------------------------------------

TEST_F(Shooting, TheMachineGunFiresFreelyForTwelveSeconds) {
    // Bought before the play starts, so that the level opens with the machine gun ready. The state
    // then goes from ready to firing with the first shot and to finished when the time is up.
    GameManager::sharedManager()->addPurchasedItem(10005);
    play(R"(level_type="1" default_bullet="0" bullets="2")", kDevilAside);
    EXPECT_EQ(layer->multiBulletStatus, kMultiBulletReady);
    EXPECT_EQ(battery().getBulletType(), kBulletLianshe) << "the cannon shows the machine gun first";
    EXPECT_EQ(flashPicture(), "GameImages/cannon/change_bullet_effect/7_enter.png");

    fireAt(0);
    EXPECT_EQ(layer->multiBulletStatus, kMultiBulletFiring);
    // Two more presses with no frame in between: the rule of one bullet in the air does not hold
    // while the gun fires, and three shots leave the stock of 2 whole.
    layer->onAttack();
    layer->onAttack();
    EXPECT_EQ(eventsOf("shot").size(), 3u) << "several bullets in the air";
    for (const auto& shot : eventsOf("shot")) EXPECT_EQ(shot["kind"], kBulletLianshe);
    EXPECT_EQ(layer->getDefaultBulletsCount(), 2) << "no stock spent";
    layer->addEnergy(1);
    EXPECT_EQ(layer->energy, 0) << "no energy while it fires";

    // The two waits bracket the limit: 11.5 s is still inside twelve seconds, 11.5 + 0.6 = 12.1 s
    // is past it.
    runFor(11.5);
    EXPECT_EQ(layer->multiBulletStatus, kMultiBulletFiring);
    runFor(0.6);
    EXPECT_EQ(layer->multiBulletStatus, kMultiBulletFinished);
    EXPECT_EQ(flashPicture(), "GameImages/cannon/change_bullet_effect/7_finish.png");
    EXPECT_EQ(battery().getBulletType(), kBulletLvse);
    runUntil([this] { return bulletsInFlight() == 0; });
    fireAt(0);
    EXPECT_EQ(eventsOf("shot").back()["kind"], kBulletLvse);
    EXPECT_EQ(layer->getDefaultBulletsCount(), 1);
}

// Only unpaused time may count: 6 + 5.5 = 11.5 s still fires and 12.5 s has ended. Had the 20 s of
// pause counted, the gun would have finished during the pause.
TEST_F(Shooting, TheMachineGunsTimeStandsStillWhilePaused) {
    GameManager::sharedManager()->addPurchasedItem(10005);
    play(kTenGreen, kDevilAside);
    fireAt(0);
    runFor(6);
    layer->getPauseButton()->setSelected(true);
    layer->touchEvent(layer->getPauseButton(), stage::ui::TouchEventType::Ended);
    runFor(20);
    EXPECT_EQ(layer->multiBulletStatus, kMultiBulletFiring);
    // The pause menu must have finished moving before the second touch, the one that resumes the
    // play.
    runUntil([this] { return !layer->configMenuBusy; }, 2);
    layer->touchEvent(layer->getPauseButton(), stage::ui::TouchEventType::Ended);
    ASSERT_FALSE(layer->isHalted());
    runFor(5.5);
    EXPECT_EQ(layer->multiBulletStatus, kMultiBulletFiring);
    runFor(1);
    EXPECT_EQ(layer->multiBulletStatus, kMultiBulletFinished);
}

TEST_F(Shooting, WithoutTheItemThereIsNoMachineGun) {
    play(kTenGreen, kDevilAside);
    EXPECT_EQ(layer->multiBulletStatus, kMultiBulletNone);
    EXPECT_EQ(battery().getBulletType(), kBulletLvse);
}

// ---- Items on the cannon ----------------------------------------------------------

TEST_F(Shooting, TheAimingGuidesShowOnlyWithTheirItem) {
    // The round without the item runs first, because nothing here takes item 10001 back once it
    // has been bought.
    for (bool guides : {false, true}) {
        if (guides) GameManager::sharedManager()->addPurchasedItem(10001);
        play(kTenGreen, kDevilAside);
        EXPECT_EQ(battery().getYinMarker()->getTextureFile().empty(), !guides);
        EXPECT_EQ(battery().getYangMarker()->getTextureFile().empty(), !guides);
        // Takes the first battle off its parent before the second round builds another one.
        layer->removeFromParent();
    }
}

// ---- Dash and detonation ------------------------------------------------------------

TEST_F(Shooting, ASecondPressDashesAGuidedBulletOnce) {
    play(R"(level_type="1" default_bullet="5" bullets="3")", kDevilAside);
    fireAt(0);
    backend.runFrames(10);
    Box2dBullet* bullet = controller().allBullets()->front().get();
    // Taken before the press, so that the dash is measured against the way the bullet was heading
    // when the button went down.
    const float angle = bullet->getBody()->GetAngle();
    layer->onAttack();
    EXPECT_EQ(bullet->getStatus(), kBulletStatusDashed);
    const b2Vec2 v = bullet->getBody()->GetLinearVelocity();
    // The dash sets a speed of 30 along the body's angle plus a quarter turn, so a body at angle 0
    // flies straight up at (0, 30).
    EXPECT_NEAR(v.x, 30 * std::cos(angle + std::numbers::pi / 2), 1e-3);
    EXPECT_NEAR(v.y, 30 * std::sin(angle + std::numbers::pi / 2), 1e-3);
    layer->onAttack();
    EXPECT_EQ(eventsOf("shot").size(), 1u) << "neither press fires while the bullet flies";
    EXPECT_EQ(layer->getDefaultBulletsCount(), 2);
}

TEST_F(Shooting, ASecondPressDetonatesAnInvisibleBullet) {
    play(R"(level_type="1" default_bullet="6" bullets="3")", kDevilAside);
    fireAt(0);
    backend.runFrames(10);
    ASSERT_EQ(bulletsInFlight(), 1u);
    // No frame runs between the press and the checks: the bullet must be gone and its explosion
    // present as soon as onAttack returns.
    layer->onAttack();
    EXPECT_EQ(bulletsInFlight(), 0u);
    EXPECT_EQ(armaturesNamed("yinshen").size(), 1u) << "its explosion plays";
    EXPECT_EQ(eventsOf("shot").size(), 1u);
}

TEST_F(Shooting, PressesAreIgnoredWhileHaltedOrAfterTheCheck) {
    play(kTenGreen, kDevilAside);
    // Asking for the score check switches shooting off at once; the press after it must neither
    // record a shot nor take a bullet.
    layer->readyToCheckScore(kScoreCheckingImmediate);
    ASSERT_FALSE(layer->isShootingEnabled());
    fireAt(0);
    EXPECT_TRUE(eventsOf("shot").empty());
    EXPECT_EQ(layer->getDefaultBulletsCount(), 10);
}

TEST_F(Shooting, TheHintArrowMovesFromAttackToTheDirectionButton) {
    GameManager* manager = GameManager::sharedManager();
    play(kTenGreen, kDevilAside);
    ASSERT_TRUE(manager->isFirstPlay());
    EXPECT_EQ(HintArrow::sharedInstance()->getParent(), layer);
    // The first shot ends the first-play state and sends the shared arrow to its new place, given
    // relative to GameGlobal::zeroPoint.
    fireAt(0);
    EXPECT_FALSE(manager->isFirstPlay());
    EXPECT_EQ(HintArrow::sharedInstance()->getPosition(), (GameGlobal::zeroPoint + stage::Vec2{110, 127}));
}

}  // namespace
}  // namespace zavro::test
