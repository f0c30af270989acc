// Block routes and circles, and the devils' special cycles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "BattleArena.h"
#include "engine/armature/Armature.h"
#include "engine/sprites/PhysicsSprite.h"

namespace zavro::testing {
namespace {

// Builds small battle arenas from markup, advances them by frames of a sixtieth of a second and
// compares blocks and devils with values worked out by hand. For routes, visits records arrivals
// while the arena runs and pointsOf drops the frames, so order and timing are checked apart. An
// arena keeps its frame count from one run call to the next, so later samples continue from
// earlier ones.
struct Visit {
    int point;
    unsigned frame;
};

// The route points the block stands on at the end of a frame, each
// arrival once.
std::vector<Visit> visits(BattleArena& arena, const std::vector<stage::Vec2>& points, std::size_t count) {
    std::vector<Visit> out;
    // The predicate records as well as decides: it fills out by reference and ends the run once
    // count arrivals are in. If they never come, the run gives up at the limit of 600 and the list
    // comes back short.
    arena.runUntil(
        [&] {
            stage::Vec2 at = arena.block(0)->getSprite()->getPosition();
            for (std::size_t i = 0; i < points.size(); ++i) {
                // Equality is exact, so a frame has to end right on the point. Resting there for
                // several frames counts once, while coming back after another point counts anew,
                // as in 1, 2, 1.
                if (at == points[i] && (out.empty() || out.back().point != static_cast<int>(i))) {
                    out.push_back({static_cast<int>(i), arena.frame()});
                }
            }
            return out.size() == count;
        },
        600);
    return out;
}

std::vector<int> pointsOf(const std::vector<Visit>& visits) {
    std::vector<int> out;
    for (const Visit& v : visits) out.push_back(v.point);
    return out;
}

TEST(MotionTest, RoutesRunBackAndForthOrRoundAndRound) {
    const std::vector<stage::Vec2> points{{200, 200}, {400, 200}, {400, 600}};
    const std::string route =
        "<block blockName=\"plain\" px=\"100\" py=\"100\" blockType=\"0\" blockSpeed=\"400\" "
        "roadLinkPoints=\"200_200;400_200;400_600\" ";
    {
        BattleArena arena(route + "/>");
        // A leg lasts its length over blockSpeed: 200 / 400 = 0.5 s, then 400 / 400 = 1 s.
        EXPECT_EQ(arena.block(0)->getDurations(), (std::vector<float>{0.5f, 1.0f}));
        std::vector<Visit> open = visits(arena, points, 6);
        EXPECT_EQ(pointsOf(open), (std::vector<int>{1, 2, 1, 0, 1, 2}));
        // Legs of 0.5, 1, 1, 0.5, 0.5 and 1 s at 60 frames a second; the first
        // one starts from the block's own place with the first leg's time.
        const unsigned ends[] = {30, 90, 150, 180, 210, 270};
        for (std::size_t i = 0; i < open.size(); ++i) EXPECT_NEAR(open[i].frame, ends[i], 1) << i;
        // The run stopped on arrival at (400, 600); the body's position is that divided by 32.
        EXPECT_EQ(arena.block(0)->getBody()->GetPosition(), b2Vec2(12.5f, 18.75f));
    }
    {
        BattleArena arena(route + "roadLoop=\"1\"/>");
        // The loop adds a leg from the last point to the first: about 447.2 units, so 1.118 s,
        // which puts point 0 near frame 157.
        const float closing = stage::Vec2(400, 600).distance({200, 200}) / 400;
        EXPECT_EQ(arena.block(0)->getDurations(), (std::vector<float>{0.5f, 1.0f, closing}));
        std::vector<Visit> closed = visits(arena, points, 5);
        EXPECT_EQ(pointsOf(closed), (std::vector<int>{1, 2, 0, 1, 2}));
        EXPECT_NEAR(closed[2].frame, (1.5 + closing) * 60, 1);
    }
    {
        BattleArena arena(
            "<block blockName=\"plain\" px=\"100\" py=\"100\" blockType=\"0\" blockSpeed=\"400\" roadLinkPoints=\"200_200\"/>"
            "<block blockName=\"plain\" px=\"100\" py=\"100\" blockType=\"0\" roadLinkPoints=\"200_200;400_200\"/>");
        arena.run(60);
        EXPECT_EQ(arena.block(0)->getSprite()->getPosition(), stage::Vec2(100, 100));  // one point: no route
        EXPECT_EQ(arena.block(1)->getSprite()->getPosition(), stage::Vec2(100, 100));  // no speed
    }
}

TEST(MotionTest, CirclingBlocksGoRoundIn180OverSpeedSeconds) {
    struct Row {
        const char* direction;
        stage::Vec2 quarter;  // after 2.5 s
        double halfTurnAngle;  // of the body, radians, after 5 s
    };
    // Only "1" turns clockwise here; "2" acts like no attribute. The two angles are one pose a
    // full turn apart, 4.712389 - 6.283185 = -1.570796, and are compared unwrapped.
    const Row rows[] = {{"clockwise=\"1\"", {320, 380}, -1.5707963},
                        {"", {320, 580}, 4.712389},
                        {"clockwise=\"2\"", {320, 580}, 4.712389}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.direction);
        // The radius is 100 and a turn takes 180 / 18 = 10 s, or 600 frames. The block also has a
        // two-point route, which the centre overrides.
        BattleArena arena("<block blockName=\"plain\" px=\"420\" py=\"480\" blockType=\"0\" blockSpeed=\"18\" "
                          "center=\"320_480\" roadLinkPoints=\"0_0;640_960\" " +
                          std::string(row.direction) + "/>");
        stage::PhysicsSprite* sprite = arena.block(0)->getSprite();
        arena.run(150);
        EXPECT_NEAR(sprite->getPosition().x, row.quarter.x, 0.05);
        EXPECT_NEAR(sprite->getPosition().y, row.quarter.y, 0.05);
        arena.run(450);
        EXPECT_NEAR(sprite->getPosition().x, 420, 0.05);
        EXPECT_NEAR(sprite->getPosition().y, 480, 0.05);
        // Turning with the circle, the body lies along it: upright at the left.
        arena.run(300);
        EXPECT_NEAR(sprite->getPosition().x, 220, 0.05);
        EXPECT_NEAR(arena.block(0)->getBody()->GetAngle(), row.halfTurnAngle, 1e-3);
    }
    // With rotate 0 the block still travels to the left side in 300 frames, but its body keeps
    // angle 0.
    BattleArena still("<block blockName=\"plain\" px=\"420\" py=\"480\" blockType=\"0\" blockSpeed=\"18\" "
                      "center=\"320_480\" rotate=\"0\"/>");
    still.run(300);
    EXPECT_NEAR(still.block(0)->getSprite()->getPosition().x, 220, 0.05);
    EXPECT_EQ(still.block(0)->getBody()->GetAngle(), 0.0f);
}

// A circle of 180 / 3e38 seconds once made the first frame run without end.
TEST(MotionTest, BlocksCirclingAtAnAbsurdSpeedStayOnTheirCircles) {
    BattleArena arena(
        "<block blockName=\"spikes\" px=\"320\" py=\"500\" blockType=\"1\" blockSpeed=\"3e38\" "
        "center=\"320_500\" clockwise=\"1\"/>"
        "<block blockName=\"plain\" px=\"420\" py=\"480\" blockType=\"0\" blockSpeed=\"3e38\" "
        "center=\"320_480\"/>");
    arena.run(10);
    // This block sits on its own centre, so its place is exact; the other may be anywhere on its
    // circle, so only its distance is checked.
    EXPECT_EQ(arena.block(0)->getSprite()->getPosition(), stage::Vec2(320, 500));
    EXPECT_NEAR(arena.block(1)->getSprite()->getPosition().distance({320, 480}), 100, 0.05);
}

// Armatures no file defines play each movement for the default second.
TEST(MotionTest, SpikedAndPhantomDevilsRunTheirSpecialCycles) {
    BattleArena arena(
        "<collide px=\"100\" py=\"480\" collideName=\"imp\" isYing=\"4\"/>"
        "<collide px=\"300\" py=\"480\" collideName=\"imp\" isYing=\"1\"/>"
        "<collide px=\"500\" py=\"480\" collideName=\"imp\" isYing=\"0\"/>");
    Box2dDevil* spiked = arena.devil(0);
    Box2dDevil* phantom = arena.devil(1);
    EXPECT_TRUE(spiked->isSpecialStatus());  // spikes coming out from the start
    EXPECT_FALSE(phantom->isSpecialStatus());
    phantom->playSpecialAnimationForLayer(false);
    arena.devil(2)->playSpecialAnimationForLayer(false);
    EXPECT_TRUE(arena.devil(2)->isSpecialStatus());
    EXPECT_TRUE(arena.devil(2)->canBeHurt(false));

    // The spikes count as out for 4 s of a 9 s cycle, hence again at 9.5. The phantom repeats
    // every 8 s and changes solidity partway through a fade: solid 1.5 s into fading out (9.5), no
    // longer at 1.8 (9.8).
    struct Sample {
        double seconds;
        bool spikesOut;
        bool phantomSpecial;
        bool phantomSolid;
    };
    // Spikes: out 1 s, stay 2 s, back 1 s, vulnerable 5 s. Phantom: fades
    // out 2 s, away 2 s, fades in 2 s, stays 2 s.
    const Sample samples[] = {
        {0.5, true, true, true},   {1.9, true, true, false},  {3.0, true, true, false},
        {3.5, true, true, false},  {4.2, false, true, false}, {4.5, false, true, true}, {5.5, false, true, true},
        {6.5, false, false, true}, {7.9, false, false, true}, {8.5, false, true, true},
        {9.5, true, true, true},    {9.8, true, true, false},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.seconds);
        // Only the difference is run: 3.5 s is frame 210, so 30 more after 180. The times must
        // rise, or the unsigned subtraction wraps to a huge count.
        arena.run(static_cast<unsigned>(sample.seconds * 60) - arena.frame());
        EXPECT_EQ(spiked->isSpecialStatus(), sample.spikesOut);
        EXPECT_EQ(spiked->canBeHurt(false), !sample.spikesOut);
        EXPECT_EQ(phantom->isSpecialStatus(), sample.phantomSpecial);
        EXPECT_EQ(phantom->canBeHurt(false), sample.phantomSolid);
        EXPECT_EQ(phantom->canHurtBullet(), sample.phantomSolid);
    }
}

}  // namespace
}  // namespace zavro::testing
