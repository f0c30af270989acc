// Shots, fans and every contact decision, through whole frames.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "BattleArena.h"
#include "engine/armature/Armature.h"

namespace zavro::testing {
namespace {

using Texts = std::vector<std::string>;

// Degrees counter-clockwise from +x, between -180 and 180, so 90 is straight up and 105 leans to
// the left. The bullet must still have its body.
double headingOf(const Box2dBullet* bullet) {
    b2Vec2 v = bullet->getBody()->GetLinearVelocity();
    return std::atan2(v.y, v.x) * 180 / std::numbers::pi;
}

TEST(ShotTest, FansSpreadRightLeftAndOutwardInCreationOrder) {
    struct Row {
        Box2dBulletType kind;
        std::vector<double> headings;
        float speed;
    };
    // The first bullet keeps the angle of the shot and the others alternate around it in growing
    // steps: 90, 90+15, 90-15, 90+30. The child number in the catalogue counts the straight one
    // too, so 3 gives three bullets in all.
    const Row rows[] = {
        {kBulletHua, {90, 105, 75}, 30},            // three of 15 degrees
        {kBulletHaiyu, {90, 105, 75, 120}, 30},     // four
        {kBulletLvse, {90}, 30},                    // a record without children
        {kBulletLianshe, {90}, 30},                 // no record at all
        {kBulletGuiji, {90}, 3},
        {kBulletYinshen, {90}, 10},
    };
    for (const Row& row : rows) {
        BattleArena arena("");
        arena.shoot(row.kind, 90, {320, 100});
        ASSERT_EQ(arena.bulletCount(), row.headings.size()) << row.kind;
        // The level was reported during construction, so this text comes before the shots. No
        // frame is run in this test: heading and speed must be right from the moment of firing.
        Texts expected{"all created"};
        for (std::size_t i = 0; i < row.headings.size(); ++i) {
            expected.push_back("shot u" + std::to_string(i));
            EXPECT_NEAR(headingOf(arena.bullet(i)), row.headings[i], 1e-4) << row.kind << " bullet " << i;
            EXPECT_NEAR(arena.bullet(i)->getBody()->GetLinearVelocity().Length(), row.speed, 1e-4);
            EXPECT_EQ(arena.bullet(i)->getType(), row.kind);
        }
        EXPECT_EQ(arena.texts(), expected);
    }
}

// One object at (320, 480), one bullet fired straight up at it from
// (320, 200); what is reported, and where the bullet is half a second on.
enum class After { Passed, Bounced, Gone, SprintedRight };

// One row of the contact table. prepare may be empty; otherwise it runs on the started level
// before the shot. reports leaves out the two opening texts, which are the same for all rows.
struct ContactCase {
    const char* name;
    std::string object;
    Box2dBulletType kind;
    bool yin;
    std::function<void(BattleArena&)> prepare;
    Texts reports;
    After after;
};

// The kind travels in "isYing". The figure picks the shape by name, so "ghost", which the
// catalogue lacks, gives a devil that bullets fly through. With blood 1 the first hit kills; with
// 3 it only hurts.
std::string devilOf(int kind, const char* figure = "imp", int blood = 1) {
    return "<collide px=\"320\" py=\"480\" collideName=\"" + std::string(figure) + "\" isYing=\"" +
           std::to_string(kind) + "\" blood=\"" + std::to_string(blood) + "\"/>";
}

std::string blockOf(int kind, const std::string& extra = "") {
    return "<block blockName=\"plain\" px=\"320\" py=\"480\" blockType=\"" + std::to_string(kind) + "\" " + extra +
           "/>";
}

// Sets the fade directly instead of waiting for it, so that the limit can be tested on both sides:
// 50 lets a bullet through, 51 stops it.
void setOpacity(BattleArena& arena, unsigned char opacity) { arena.devil(0)->getArmature()->setOpacity(opacity); }

// The order matters, since whole lists are compared: the devil's fate comes first, then the count
// for the source, and the bullet's own end last.
const Texts kExplodesOnDevil{"dead u0 d0", "destroyed u0 1", "explode u0"};

TEST(ContactTest, EveryDecisionOfABulletMeetingAnObject) {
    // Devils start in the state their kind begins with, so spikes are out unless the row first
    // runs 300 frames, five seconds, after which they are in. The rows use single-shot kinds,
    // which keeps the bullet u0 and the opening texts at exactly two.
    const ContactCase cases[] = {
        {"kind 0 explodes on a devil", devilOf(0), kBulletLvse, false, {}, kExplodesOnDevil, After::Gone},
        {"kind 3 passes through a devil and hurts it", devilOf(0), kBulletNainiu, false, {},
         {"dead u0 d0", "destroyed u0 1"}, After::Passed},
        {"kind 4 bounces off a devil and hurts it", devilOf(0), kBulletMifeng, false, {},
         {"dead u0 d0", "destroyed u0 1"}, After::Bounced},
        {"kind 6 passes a devil untouched", devilOf(0), kBulletYinshen, false, {}, {}, After::Passed},
        {"kind 6 passes a wall block", blockOf(0), kBulletYinshen, false, {}, {}, After::Passed},
        {"kind 6 passes a deadly block", blockOf(1), kBulletYinshen, false, {}, {}, After::Passed},
        {"a phantom faded to 50 lets it through", devilOf(1), kBulletLvse, false,
         [](BattleArena& a) { setOpacity(a, 50); }, {}, After::Passed},
        {"a phantom at 51 is solid", devilOf(1), kBulletLvse, false,
         [](BattleArena& a) { setOpacity(a, 51); }, kExplodesOnDevil, After::Gone},
        {"spikes out kill the bullet", devilOf(4), kBulletLvse, false, {}, {"spent u0 killed"}, After::Gone},
        {"spikes in: the devil is hurt", devilOf(4), kBulletLvse, false,
         [](BattleArena& a) { a.run(300); }, kExplodesOnDevil, After::Gone},
        {"a yin bullet spares a one-sided devil", devilOf(3), kBulletLvse, true, {}, {"explode u0"}, After::Gone},
        {"a non-yin bullet kills it", devilOf(3), kBulletLvse, false, {}, kExplodesOnDevil, After::Gone},
        {"an armoured devil loses a point", devilOf(2, "imp", 3), kBulletLvse, false, {},
         {"hurt u0 d0", "destroyed u0 1", "explode u0"}, After::Gone},
        {"a devil without a shape is not there", devilOf(0, "ghost"), kBulletLvse, false, {}, {}, After::Passed},
        {"a wall block bounces it", blockOf(0), kBulletLvse, false, {}, {}, After::Bounced},
        {"a deadly block kills it", blockOf(1), kBulletLvse, false, {}, {"spent u0 killed"}, After::Gone},
        {"a bomb blows up with it", blockOf(2, "blockExplodeRange=\"100\""), kBulletLvse, false, {},
         {"block u0 b0", "explode u0", "chain end"}, After::Gone},
        {"a sprint block relaunches it", blockOf(3), kBulletLvse, false, {}, {}, After::SprintedRight},
        {"a collectible goes", blockOf(4), kBulletLvse, false, {}, {"block u0 b0"}, After::Passed},
        {"a time bonus goes", blockOf(5), kBulletLvse, false, {}, {"block u0 b0"}, After::Passed},
        {"a time penalty goes", blockOf(6), kBulletLvse, false, {}, {"block u0 b0"}, After::Passed},
        {"a kind-3 bullet takes a collectible", blockOf(4), kBulletNainiu, false, {}, {"block u0 b0"},
         After::Passed},
    };
    for (const ContactCase& c : cases) {
        SCOPED_TRACE(c.name);
        BattleArena arena(c.object);
        if (c.prepare) c.prepare(arena);
        arena.shoot(c.kind, 90, {320, 200}, c.yin);
        // The arena holds a reference, so this pointer stays usable even after the controller has
        // let the bullet go.
        Box2dBullet* bullet = arena.bullet(0);
        // Slow kind-6 bullets need longer to get past.
        arena.run(c.kind == kBulletYinshen ? 80 : 25);

        Texts reports = arena.texts();
        // Dropping a fixed two texts works because one bullet is fired and no preparation above
        // adds a report. A fan would put "shot u1" third and break the comparison.
        reports.erase(reports.begin(), reports.begin() + 2);  // "all created", "shot u0"
        // The removal is checked before the extra frames. A bomb's "chain end" comes 12 frames
        // after the hit, which can fall beyond the first 25, so the reports are then read afresh.
        if (c.after == After::Gone) {
            EXPECT_FALSE(arena.isRegistered(bullet));
            arena.run(20);  // the end of a bomb chain
            reports = arena.texts();
            reports.erase(reports.begin(), reports.begin() + 2);
        } else {
            ASSERT_TRUE(arena.isRegistered(bullet));
            b2Vec2 p = bullet->getBody()->GetPosition();
            b2Vec2 v = bullet->getBody()->GetLinearVelocity();
            if (c.after == After::Passed) {
                EXPECT_GT(v.y, 0);
                // The object's centre is at 15 m, and 16 is the top of a devil of radius 1. At 30
                // m/s a bullet covers half a metre a frame, so 25 frames take an unhindered one
                // from 6.25 m to 18.75 m.
                EXPECT_GT(p.y, 16.0f);
            } else if (c.after == After::Bounced) {
                EXPECT_LT(v.y, 0);
                EXPECT_LT(p.y, 14.0f);
            } else {
                // The sprint block has no angle, which means 0, to the right. The bullet is set on
                // the block's centre before it leaves, hence the exact height of 15 m and the
                // exact velocity.
                EXPECT_EQ(v, b2Vec2(30, 0));
                EXPECT_GT(p.x, 10.0f);
                EXPECT_EQ(p.y, 15.0f);
            }
        }
        EXPECT_EQ(reports, c.reports);
        arena.expectEachReportedOnce();
    }
}

// Every bullet kind against every kind of devil and block, as one table.
// Each row is one object; letter k of its outcomes is what a bullet of kind
// k fired straight at it does:
//   E explodes on the devil and kills it    P passes through, killing it
//   R bounces off, killing it               U passes untouched
//   S is killed                             B bounces off untouched
//   L is relaunched to the right            C takes the block and passes
//   X explodes with the bomb                Y sets the bomb off and bounces
TEST(ContactTest, EveryBulletKindMeetsEveryDevilAndBlockKind) {
    struct Row {
        std::string object;
        const char* outcomes;  // kinds 0..8
    };
    const std::string bomb = blockOf(Box2dBlock::kBomb, "blockExplodeRange=\"100\"");
    // The position of a letter is the bullet kind: in "EEEPREUEE" kind 3 passes, kind 4 bounces
    // and kind 6 goes by untouched. A string needs nine letters. The phantom row reads like the
    // plain one because a fresh phantom has not yet faded to 50 when the bullet arrives.
    const Row rows[] = {
        {devilOf(Box2dDevil::kPlain), "EEEPREUEE"},    {devilOf(Box2dDevil::kPhantom), "EEEPREUEE"},
        {devilOf(Box2dDevil::kArmoured), "EEEPREUEE"}, {devilOf(Box2dDevil::kOneSided), "EEEPREUEE"},
        {devilOf(Box2dDevil::kSpiked), "SSSSSSUSS"},   {devilOf(Box2dDevil::kInk), "EEEPREUEE"},
        {devilOf(Box2dDevil::kSpeedUp), "EEEPREUEE"},  {blockOf(Box2dBlock::kWall), "BBBBBBUBB"},
        {blockOf(Box2dBlock::kDeadly), "SSSSSSUSS"},   {bomb, "XXXYYXUXX"},
        {blockOf(Box2dBlock::kSprint), "LLLLLLULL"},   {blockOf(Box2dBlock::kCollectible), "CCCCCCUCC"},
        {blockOf(Box2dBlock::kTimeBonus), "CCCCCCUCC"}, {blockOf(Box2dBlock::kTimePenalty), "CCCCCCUCC"},
    };
    const Texts killsDevil{"dead u0 d0", "destroyed u0 1"};
    const std::map<char, std::pair<Texts, After>> outcomes = {
        {'E', {kExplodesOnDevil, After::Gone}},
        {'P', {killsDevil, After::Passed}},
        {'R', {killsDevil, After::Bounced}},
        {'U', {{}, After::Passed}},
        {'S', {{"spent u0 killed"}, After::Gone}},
        {'B', {{}, After::Bounced}},
        {'L', {{}, After::SprintedRight}},
        {'C', {{"block u0 b0"}, After::Passed}},
        {'X', {{"block u0 b0", "explode u0", "chain end"}, After::Gone}},
        {'Y', {{"block u0 b0", "chain end"}, After::Bounced}},
    };
    for (const Row& row : rows) {
        for (int kind = 0; kind < kBulletKindCount; ++kind) {
            // at() throws on a letter missing from the map, so a typing error in the table cannot
            // pass as an outcome.
            const auto& [expected, after] = outcomes.at(row.outcomes[kind]);
            SCOPED_TRACE(row.object + " against kind " + std::to_string(kind));
            BattleArena arena(row.object);
            // The slow kinds start nearer, so that they meet the object in time.
            const float from = kind == kBulletGuiji ? 400 : 300;
            // The distance also keeps the side bullets of the fans off the object. From 300 px the
            // centre is 5.625 m away, and a bullet 15 degrees off passes it at 5.625 * sin 15 =
            // 1.46 m, more than the devil's 1 m plus the bullet's 0.27 m.
            arena.shoot(static_cast<Box2dBulletType>(kind), 90, {320, from});
            Box2dBullet* bullet = arena.bullet(0);
            // True once the meeting is over: the bullet is gone, above the object, falling, or
            // moving sideways. Stopping there reads position and velocity before a wall can change
            // them.
            auto settled = [&] {
                if (!arena.isRegistered(bullet)) return true;
                b2Vec2 p = bullet->getBody()->GetPosition();
                b2Vec2 v = bullet->getBody()->GetLinearVelocity();
                return p.y > 16.0f || v.y < 0 || std::abs(v.x) > 1;
            };
            // The limit is four seconds. Kind 6, at 10 m/s, needs about 40 frames to rise from 9.4
            // m to 16 m, so a timeout means the bullet got stuck.
            ASSERT_TRUE(arena.runUntil(settled, 240));
            if (after == After::Gone) {
                EXPECT_FALSE(arena.isRegistered(bullet));
            } else {
                ASSERT_TRUE(arena.isRegistered(bullet));
                b2Vec2 p = bullet->getBody()->GetPosition();
                b2Vec2 v = bullet->getBody()->GetLinearVelocity();
                if (after == After::Passed) {
                    EXPECT_GT(v.y, 0);
                    EXPECT_NEAR(v.x, 0, 1e-3);
                } else if (after == After::Bounced) {
                    EXPECT_LT(v.y, 0);
                    EXPECT_LT(p.y, 15.0f);  // below the object
                } else {
                    EXPECT_EQ(v, b2Vec2(30, 0));
                    EXPECT_EQ(p.y, 15.0f);
                }
            }
            arena.run(20);  // the end of a bomb chain
            Texts reports;
            for (const std::string& text : arena.texts()) {
                // Fans add shots of their own, and bullets may reach a wall in the extra frames;
                // neither belongs to the outcome. rfind with position 0 matches only at the start,
                // so it is a prefix test.
                const bool aside = text == "all created" || text == "wall" || text.rfind("shot u", 0) == 0;
                if (!aside) reports.push_back(text);
            }
            EXPECT_EQ(reports, expected);
            arena.expectEachReportedOnce();
        }
    }
}

TEST(ContactTest, AWallIsReportedOncePerTouchAndBouncesTheBullet) {
    BattleArena arena("");
    arena.shoot(kBulletLvse, 90, {320, 800});
    // The bullet starts at 25 m and covers half a metre a frame, so 20 frames are enough to reach
    // the top wall and turn back.
    arena.run(20);
    EXPECT_EQ(arena.texts(), (Texts{"all created", "shot u0", "wall"}));
    EXPECT_LT(arena.bullet(0)->getBody()->GetLinearVelocity().y, -26.0f);  // 0.9 of 30 kept
}

// A column of armoured devils, or a pair the bullet bounces between: every
// reaction hurts one devil, and the reaction after the last survived one
// explodes the bullet, which hurts the devil it touches once more.
TEST(ContactTest, MultiHitBulletsExplodeOnTheirSixthAndEleventhReaction) {
    struct Row {
        Box2dBulletType kind;
        std::string devils;
        std::vector<std::string> touched;  // by reaction
    };
    std::string column;
    // Six devils, d0 to d5 from the bottom up, with centres 3.75 m apart. With a radius of 1 m
    // they leave gaps, so the passing bullet touches them one after another.
    for (int y = 200; y <= 800; y += 120) {
        column += "<collide px=\"320\" py=\"" + std::to_string(y) + "\" collideName=\"imp\" isYing=\"2\" blood=\"99\"/>";
    }
    const std::string pair =
        "<collide px=\"320\" py=\"300\" collideName=\"imp\" isYing=\"2\" blood=\"99\"/>"
        "<collide px=\"320\" py=\"600\" collideName=\"imp\" isYing=\"2\" blood=\"99\"/>";
    const Row rows[] = {
        {kBulletNainiu, column, {"d0", "d1", "d2", "d3", "d4", "d5"}},
        {kBulletMifeng, pair, {"d1", "d0", "d1", "d0", "d1", "d0", "d1", "d0", "d1", "d0", "d1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        BattleArena arena(row.devils);
        // The passing bullet starts below the column. The bouncing one starts midway between the
        // pair and flies up, so it meets d1 first and then alternates.
        arena.shoot(row.kind, 90, {320, row.kind == kBulletNainiu ? 100.0f : 450.0f});
        ASSERT_TRUE(arena.runUntil([&] { return !arena.isRegistered(arena.bullet(0)); }, 300));
        Texts expected{"all created", "shot u0"};
        for (const std::string& devil : row.touched) {
            expected.push_back("hurt u0 " + devil);
            expected.push_back("destroyed u0 1");
        }
        expected.push_back("explode u0");
        EXPECT_EQ(arena.texts(), expected);
        // Ties the end to the bullet's own tally: it exploded because its count reached its limit,
        // not for some other reason.
        EXPECT_EQ(arena.bullet(0)->getEvent()->sum(), arena.bullet(0)->getMaxEventsTime());
    }
}

}  // namespace
}  // namespace zavro::testing
