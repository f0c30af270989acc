// Bodies, sprint launches, the end of a flight, pausing and restarting.
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "BattleArena.h"
#include "app/GameManager.h"
#include "physics/Box2dObjectManager.h"

namespace zavro::testing {
namespace {

using Texts = std::vector<std::string>;

// Reads the first fixture only. m_radius is a true radius just for circle shapes; on a polygon
// Box2D keeps its thin skin there, so call this for round bodies. The object must still have a
// body: getBody() is null once the object has been cleared away.
float radiusOf(const Box2dObject* object) { return object->getBody()->GetFixtureList()->GetShape()->m_radius; }

// The cast is unchecked, so the first fixture must be a polygon. SetAsBox stores the corners
// counter-clockwise from (-hx, -hy), which makes vertex 2 the corner (+hx, +hy), that is, the half
// extents themselves.
b2Vec2 halfExtentsOf(const Box2dObject* object) {
    auto* box = static_cast<const b2PolygonShape*>(object->getBody()->GetFixtureList()->GetShape());
    return box->m_vertices[2];
}

TEST(FlightTest, BodiesFollowPicturesShapesAndTheLayout) {
    BattleArena arena(
        "<block blockName=\"slab\" px=\"100\" py=\"300\" blockType=\"0\"/>"
        "<block blockName=\"slab\" px=\"200\" py=\"300\" blockType=\"3\" blockAngel=\"90\"/>"
        "<block blockName=\"lost\" px=\"300\" py=\"300\" blockType=\"5\" blockAngel=\"-90\"/>"
        "<collide px=\"100\" py=\"600\" collideName=\"imp\" isYing=\"0\"/>"
        "<collide px=\"200\" py=\"600\" collideName=\"ghost\" isYing=\"0\"/>",
        1.0f / 60, {{"GameImages/blocks/slab.png", {74, 37}}, {"GameImages/bullets/bullet_01.png", {37, 37}}});
    // A half extent is the picture's pixels over 59.2, so the 74 x 37 slab gives 1.25 by 0.625 m.
    // The same picture on the round block of kind 3 gives a radius from its shorter side, 37 /
    // 59.2 = 0.625.
    EXPECT_EQ(halfExtentsOf(arena.block(0)), b2Vec2(1.25f, 0.625f));
    EXPECT_EQ(radiusOf(arena.block(1)), 0.625f);
    EXPECT_FLOAT_EQ(halfExtentsOf(arena.block(2)).x, 32 / 59.2f);  // the fallback size
    EXPECT_EQ(arena.block(0)->getBody()->GetAngle(), 0.0f);
    // The body's angle runs against "blockAngel": 360 - 90 = 270 degrees here. For the next block,
    // -90 counts as 270 first and leaves 360 - 270 = 90.
    EXPECT_FLOAT_EQ(arena.block(1)->getBody()->GetAngle(), 1.5f * std::numbers::pi_v<float>);
    EXPECT_FLOAT_EQ(arena.block(2)->getBody()->GetAngle(), 0.5f * std::numbers::pi_v<float>);  // 270
    EXPECT_EQ(arena.block(1)->getBody()->GetType(), b2_kinematicBody);

    EXPECT_EQ(radiusOf(arena.devil(0)), 1.0f);
    EXPECT_TRUE(arena.devil(0)->hasShape());
    EXPECT_FALSE(arena.devil(1)->hasShape());
    // A devil without a shape still gets a body at its layout position, at 32 pixels to the metre:
    // 200 / 32 = 6.25 and 600 / 32 = 18.75.
    EXPECT_EQ(arena.devil(1)->getBody()->GetPosition(), b2Vec2(6.25f, 18.75f));

    // Bought before the shots below, so that each bullet's blast radius is read with the item
    // owned.
    GameManager::sharedManager()->addPurchasedItem(10004);
    struct Row {
        Box2dBulletType kind;
        float radius;
        float restitution;
        float explodeRadius;
    };
    // A bullet's radius is its picture's width over 118.4, so the 37-pixel picture gives 0.3125 m;
    // the kinds without a picture fall back to 32 pixels.
    const Row rows[] = {
        {kBulletLvse, 0.3125f, 0.9f, 66},     // its picture; item 10004 enlarges the blast
        {kBulletHaiyu, 32 / 118.4f, 1.0f, 40},  // no picture: the fallback size
        {kBulletLianshe, 32 / 118.4f, 0.9f, 38},  // no record
        {kBulletLvseda, 32 / 118.4f, 1.0f, 100},  // the catalogue's, item or not
    };
    for (const Row& row : rows) {
        arena.shoot(row.kind, 0, {320, 480});
        Box2dBullet* bullet = arena.bullet(arena.bulletCount() - 1);
        EXPECT_FLOAT_EQ(radiusOf(bullet), row.radius) << row.kind;
        EXPECT_FLOAT_EQ(bullet->getBody()->GetFixtureList()->GetRestitution(), row.restitution) << row.kind;
        EXPECT_EQ(bullet->getExplodeRadius(), row.explodeRadius) << row.kind;
        // Box2D then sweeps the body against moving bodies too, not just static ones. At 30 m/s a
        // bullet covers 0.5 m in a frame, more than these radii, and could otherwise pass through
        // a thin target.
        EXPECT_TRUE(bullet->getBody()->IsBullet());
    }
}

// The launch direction of a still sprint block is its "blockAngel",
// counter-clockwise from +x; nearly axis-aligned launches snap exactly.
TEST(FlightTest, SprintBlocksLaunchAlongTheirAngle) {
    struct Row {
        int angel;
        b2Vec2 velocity;
    };
    // Each velocity is 30 m/s along the angle: 300 degrees gives 30 * cos 300 = 15 and 30 * sin
    // 300 = -25.98.
    const Row rows[] = {
        {0, {30, 0}}, {90, {0, 30}}, {180, {-30, 0}}, {270, {0, -30}},
        {45, {21.2132034f, 21.2132034f}}, {300, {15, -25.9807621f}}, {-30, {25.9807621f, -15}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.angel);
        BattleArena arena("<block blockName=\"ring\" px=\"320\" py=\"480\" blockType=\"3\" blockAngel=\"" +
                          std::to_string(row.angel) + "\"/>");
        arena.shoot(kBulletLvse, 90, {320, 200});
        Box2dBullet* bullet = arena.bullet(0);
        // Exact equality is meant: 480 pixels up is 15 m, and the block launches the bullet from
        // its own centre. A bullet merely flying by would hardly land on precisely this point at
        // the end of a frame.
        ASSERT_TRUE(arena.runUntil([&] { return bullet->getBody()->GetPosition() == b2Vec2(10, 15); }, 40));
        b2Vec2 v = bullet->getBody()->GetLinearVelocity();
        // Compared without tolerance because a plain float cosine of 90 degrees is not quite zero;
        // the small sideways drift would show here if the launch did not snap.
        if (row.velocity.x == 0 || row.velocity.y == 0) {
            EXPECT_EQ(v, row.velocity);
        } else {
            EXPECT_NEAR(v.x, row.velocity.x, 1e-4);
            EXPECT_NEAR(v.y, row.velocity.y, 1e-4);
        }
        // A launch neither spends the bullet nor reports anything to the observer.
        EXPECT_EQ(arena.texts(), (Texts{"all created", "shot u0"}));
    }
}

TEST(FlightTest, TurningSprintBlocksTurnClockwiseEveryTickWhileRunning) {
    BattleArena arena(
        "<block blockName=\"ring\" px=\"320\" py=\"480\" blockType=\"3\" rotateLoop=\"1\" rotateSpeed=\"2\"/>"
        "<block blockName=\"ring\" px=\"100\" py=\"480\" blockType=\"3\" rotateLoop=\"1\"/>");
    arena.run(10);
    // Each tick turns the block by rotateSpeed / 32 radians, negative being clockwise: ten ticks
    // at speed 2 make -0.625. Without a rotateSpeed the second block stays still.
    EXPECT_NEAR(arena.block(0)->getBody()->GetAngle(), -10 * 2 / 32.0, 1e-5);
    EXPECT_EQ(arena.block(1)->getBody()->GetAngle(), 0.0f);
    arena.controller().pause();
    arena.run(10);
    EXPECT_NEAR(arena.block(0)->getBody()->GetAngle(), -10 * 2 / 32.0, 1e-5);
}

TEST(FlightTest, TurningSprintBlocksKeepTheirPaceAtAnyFrameRate) {
    for (float fps : {50.0f, 60.0f, 63.0f, 144.0f}) {
        SCOPED_TRACE(fps);
        BattleArena arena("<block blockName=\"ring\" px=\"320\" py=\"480\" blockType=\"3\" rotateLoop=\"1\" "
                          "rotateSpeed=\"2\"/>",
                          1 / fps);
        // As many frames as make up one second. Turning by a fixed step per frame would give
        // -3.125 at 50 fps and -9 at 144 instead of -3.75, far outside the tolerance.
        arena.run(static_cast<unsigned>(fps));
        // A speed of 2 turns 2/32 radians in each sixtieth of a second.
        EXPECT_NEAR(arena.block(0)->getBody()->GetAngle(), -60 * 2 / 32.0, 1e-3);
    }
}

TEST(FlightTest, BulletsExpireAfterTheirLifetimeAndDieBelowTheScreen) {
    BattleArena arena("");
    // Across between the side walls, bouncing without loss: 15 s.
    arena.shoot(kBulletYinshen, 0, {320, 480});
    arena.run(300);
    arena.shoot(kBulletLvse, 0, {320, 600});  // 5 s
    arena.run(600);
    // Frames count from 0, so a bullet fired before frame 0 with 15 s to live, 900 frames, goes in
    // frame 899. The second is fired before frame 300 and lives 300 frames, up to 599.
    EXPECT_EQ(arena.frameOf("spent u0 killed"), 899);
    EXPECT_EQ(arena.frameOf("spent u1 killed"), 599);
    Texts texts = arena.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "spent u0 killed"), 1);

    // Straight down through the open bottom: gone once the top edge is
    // 0.2 m below y = 0, not killed.
    arena.shoot(kBulletLvse, -90, {320, 100});
    // The arena holds its own reference to each bullet, so the pointer stays good after the
    // controller has dropped it.
    Box2dBullet* falling = arena.bullet(2);
    const float radius = falling->getBody()->GetFixtureList()->GetShape()->m_radius;
    ASSERT_TRUE(arena.runUntil([&] { return !arena.isRegistered(falling); }, 20));
    const float top = falling->getBody()->GetPosition().y + radius;
    EXPECT_LT(top, -0.2f);
    EXPECT_GE(top + 0.5f, -0.2f);  // a frame earlier it was still in
    EXPECT_EQ(arena.texts().back(), "spent u2 left");
    // Leaving the register and losing the body are two steps: the position above could still be
    // read in the frame the bullet left, and the body is gone a frame later.
    arena.run(1);
    EXPECT_EQ(falling->getBody(), nullptr);
}

TEST(FlightTest, WhilePausedContactsResolveButNothingMovesOrGoes) {
    BattleArena arena("<collide px=\"320\" py=\"480\" collideName=\"imp\" isYing=\"0\"/>");
    arena.controller().pause();
    // The bullet sits at 13.75 m and the devil at 15 m, 1.25 m apart, while their radii add up to
    // about 1.27 m.
    arena.shoot(kBulletLvse, 90, {320, 440});  // already touching the devil
    b2World* world = arena.controller().getWorld();
    ASSERT_EQ(world->GetBodyCount(), 3);
    arena.run(5);
    EXPECT_EQ(arena.texts(), (Texts{"all created", "shot u0", "dead u0 d0", "destroyed u0 1", "explode u0"}));
    // The dead objects are off the lists at once, but their bodies stay in the world until a frame
    // runs unpaused.
    EXPECT_EQ(world->GetBodyCount(), 3);
    EXPECT_EQ(arena.bullet(0)->getBody()->GetPosition(), b2Vec2(10, 13.75f));
    EXPECT_TRUE(arena.controller().allBullets()->empty());
    EXPECT_TRUE(arena.controller().allDevils()->empty());
    arena.controller().resume();
    arena.run(1);
    EXPECT_EQ(world->GetBodyCount(), 1);  // the walls
}

TEST(FlightTest, StartingTheLevelAgainRebuildsItFromScratch) {
    BattleArena arena(
        "<collide px=\"320\" py=\"480\" collideName=\"imp\" isYing=\"0\"/>"
        "<block blockName=\"ring\" px=\"100\" py=\"480\" blockType=\"3\" rotateLoop=\"1\" rotateSpeed=\"1\"/>"
        "<block blockName=\"box\" px=\"500\" py=\"480\" blockType=\"2\"/>");
    arena.shoot(kBulletLvse, 90, {320, 200});
    arena.controller().pause();
    // Called while paused and with a bullet in flight; neither may carry over into the new level.
    arena.startLevel();
    EXPECT_FALSE(arena.controller().isPaused());
    EXPECT_EQ(arena.controller().getWorldId(), 2);
    EXPECT_EQ(arena.controller().getLevelId(), 3);
    EXPECT_EQ(arena.controller().allDevils()->size(), 1u);
    EXPECT_EQ(arena.controller().allBlocks()->size(), 2u);
    EXPECT_TRUE(arena.controller().allBullets()->empty());
    // The walls, one devil and two blocks.
    EXPECT_EQ(arena.controller().getWorld()->GetBodyCount(), 4);
    arena.run(4);
    // The arena keeps adding to its lists, so blocks 0 and 1 belong to the first start and 2 and 3
    // to the second.
    EXPECT_NEAR(arena.block(2)->getBody()->GetAngle(), -4 / 32.0, 1e-6);  // turned once a tick, not twice
    EXPECT_EQ(arena.block(0)->getBody(), nullptr);
    // Clearing the old level reports no death and no spent bullet.
    EXPECT_EQ(arena.texts(), (Texts{"all created", "shot u0", "all created"}));
}

TEST(FlightTest, ResetAndStopLeaveNoBodyBehind) {
    BattleArena arena("<collide px=\"320\" py=\"480\" collideName=\"imp\" isYing=\"0\"/>");
    arena.shoot(kBulletLvse, 90, {320, 200});
    Box2dBullet* bullet = arena.bullet(0);
    // The report comes from this call itself, with no frame run; the body is left for reset() to
    // remove.
    arena.controller().onBulletExpire(bullet);  // queued outside a step
    arena.controller().onBulletExpire(arena.devil(0));  // not a bullet
    arena.controller().reset();
    EXPECT_EQ(arena.controller().getWorld()->GetBodyCount(), 1);
    EXPECT_EQ(bullet->getBody(), nullptr);
    EXPECT_EQ(arena.devil(0)->getBody(), nullptr);
    // Longer than the 300 frames of this bullet's 5 s, so a timer that survived the reset would
    // report it a second time.
    arena.run(400);  // the spent bullet's lifetime does not run on
    EXPECT_EQ(arena.texts(), (Texts{"all created", "shot u0", "spent u0 killed"}));

    arena.startLevel();
    arena.controller().stop();
    // Stopping twice must do no harm. Unlike reset(), which keeps a world with its walls, stop()
    // leaves no world and no object lists, so these getters return null.
    arena.controller().stop();
    EXPECT_EQ(arena.controller().getWorld(), nullptr);
    EXPECT_EQ(arena.controller().allDevils(), nullptr);
    EXPECT_EQ(arena.devil(1)->getBody(), nullptr);
    // With no world to fly in, this shot is dropped: the list below has no "shot u1".
    arena.shoot(kBulletLvse, 90, {320, 200});
    arena.startLevel();
    arena.run(2);
    EXPECT_EQ(arena.texts(), (Texts{"all created", "shot u0", "spent u0 killed", "all created", "chain end"}));
}

}  // namespace
}  // namespace zavro::testing
