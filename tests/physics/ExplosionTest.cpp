// Explosions, bomb chains, and each object reported once however many
// contacts and explosions reach it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleArena.h"
#include "engine/armature/Armature.h"

namespace zavro::testing {
namespace {

using Texts = std::vector<std::string>;

std::string devilAt(int x, int y, int kind = 0, int blood = 1) {
    return "<collide px=\"" + std::to_string(x) + "\" py=\"" + std::to_string(y) + "\" collideName=\"imp\" isYing=\"" +
           std::to_string(kind) + "\" blood=\"" + std::to_string(blood) + "\"/>";
}

std::string blockAt(int x, int y, int kind, int range = 0) {
    return "<block blockName=\"plain\" px=\"" + std::to_string(x) + "\" py=\"" + std::to_string(y) +
           "\" blockType=\"" + std::to_string(kind) + "\" blockExplodeRange=\"" + std::to_string(range) + "\"/>";
}

// A kind-6 bullet detonated where it was fired, at (10, 15) m with a
// radius of 2.5 m: it reaches what a circle that size overlaps, in creation
// order, and only bombs and devils that can be hurt.
TEST(ExplosionTest, VictimsAreTheBombsAndHurtableDevilsTheCircleOverlaps) {
    const std::string layout = devilAt(384, 480)          // d0, 2 m away
                               + blockAt(320, 544, 2, 8)  // b0, a bomb 2 m above
                               + devilAt(420, 480)        // d1, 3.125 m: its edge is inside
                               + devilAt(400, 560)        // d2, 3.54 m: in the box, not the circle
                               + devilAt(440, 480)        // d3, 3.75 m: out of reach
                               + blockAt(256, 480, 0)     // b1, a wall: never hurt by blasts
                               + blockAt(320, 416, 4)     // b2, a collectible: neither
                               + devilAt(256, 416, 3)     // d4, one-sided
                               + devilAt(200, 480, 4)     // d5, spikes out
                               + devilAt(320, 400, 1);    // d6, a phantom, faded below
    for (bool yin : {true, false}) {
        SCOPED_TRACE(yin);
        BattleArena arena(layout);
        arena.devil(6)->getArmature()->setOpacity(0);
        arena.shoot(kBulletYinshen, 90, {320, 480}, yin);
        arena.controller().explode(arena.bullet(0));
        Texts expected{"all created", "shot u0", "dead u0 d0", "block u0 b0", "dead u0 d1"};
        if (!yin) expected.push_back("dead u0 d4");
        expected.push_back(yin ? "destroyed u0 2" : "destroyed u0 3");
        expected.push_back("explode u0");
        EXPECT_EQ(arena.texts(), expected);
        EXPECT_TRUE(arena.controller().isBombChainPlaying());
        arena.run(13);
        expected.push_back("chain end");
        EXPECT_EQ(arena.texts(), expected);
        EXPECT_FALSE(arena.controller().isBombChainPlaying());
    }
}

TEST(ExplosionTest, BombsSetOffByBombsGoOffRingByRingEveryFifthOfASecond) {
    // Five bombs 100 px apart, each reaching its neighbours only; a devil
    // by the last one.
    std::string layout;
    for (int x = 100; x <= 500; x += 100) layout += blockAt(x, 480, 2, 120);
    layout += devilAt(560, 560);
    BattleArena arena(layout);
    arena.shoot(kBulletLvse, 90, {100, 200});
    ASSERT_TRUE(arena.runUntil([&] { return arena.frameOf("explode u0") >= 0; }, 60));
    const int hit = arena.frameOf("explode u0");
    EXPECT_EQ(arena.frameOf("block u0 b0"), hit);
    for (int ring = 1; ring <= 4; ++ring) {
        arena.run(12);
        EXPECT_EQ(arena.frameOf("block null b" + std::to_string(ring)), hit + 12 * ring) << ring;
        EXPECT_TRUE(arena.controller().isBombChainPlaying());
    }
    arena.run(12);
    EXPECT_EQ(arena.frameOf("chain end"), hit + 60);
    EXPECT_FALSE(arena.controller().isBombChainPlaying());
    EXPECT_EQ(arena.texts(), (Texts{"all created", "shot u0", "block u0 b0", "explode u0", "block null b1",
                                    "block null b2", "block null b3", "dead null d0", "destroyed b4 1",
                                    "block null b4", "chain end"}));
    EXPECT_TRUE(arena.controller().allBlocks()->empty());
}

TEST(ExplosionTest, AnObjectReachedByTwoExplosionsIsReportedOnce) {
    // The bullet's blast sets off the bomb at once; the bomb's blast gets
    // the devils first, so the bullet's finds the first one gone and the
    // armoured one down to its last point.
    const std::string layout = blockAt(320, 480, 2, 200) + devilAt(384, 480) + devilAt(320, 560, 2, 2);
    BattleArena arena(layout);
    arena.shoot(kBulletYinshen, 90, {320, 480});
    arena.controller().explode(arena.bullet(0));
    arena.controller().explode(arena.bullet(0));  // a second tap finds it gone
    arena.run(13);
    EXPECT_EQ(arena.texts(), (Texts{"all created", "shot u0", "dead null d0", "hurt null d1", "destroyed b0 2",
                                    "block u0 b0", "dead u0 d1", "destroyed u0 1", "explode u0", "chain end"}));
    arena.expectEachReportedOnce();
}

TEST(ExplosionTest, AFanMeetingOneDevilInOneStepKillsItOnce) {
    BattleArena arena(devilAt(320, 240, 0) + "<collide px=\"320\" py=\"700\" collideName=\"giant\" isYing=\"0\"/>");
    arena.shoot(kBulletHua, 90, {320, 100});
    arena.run(60);
    Texts texts = arena.texts();
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "dead u0 d0"), 1);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const std::string& t) { return t.ends_with(" d1"); }), 1);
    arena.expectEachReportedOnce();
}

}  // namespace
}  // namespace zavro::testing
