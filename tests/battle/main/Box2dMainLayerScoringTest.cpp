/*
 * Checks how a battle turns kills, time blocks and leftover bullets or seconds into a score, when
 * it judges that score, and what follows a win, a failure, a continue or a restart. A test builds
 * a small level from XML text, fires or calls the layer directly, lets time run, then reads the
 * layer's state and the recorded events. Points move in order: a kill launches a star, the landed
 * star adds the score, the settlement turns what is left into more stars, and the check compares
 * the total with the thresholds. Results and strength live in the shared GameManager.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameGlobal.h"
#include "battle/main/BattleLayerPlay.h"
#include "battle/panels/GameFailLayer.h"
#include "battle/panels/GameSuccessLayer.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/events/NotificationCenter.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Label.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "physics/Box2dBlock.h"
#include "progress/GameLevelManager.h"
#include "services/NotificationNames.h"

namespace zavro::test {
namespace {

// One devil straight above the cannon, which a shot at rotation 0 kills,
// and one far aside that no straight shot touches.
constexpr const char* kDevilAbove = R"(<collide collideName="imp" px="320" py="600" isYing="0"/>)";
constexpr const char* kDevilAside = R"(<collide collideName="imp" px="60" py="900" isYing="0"/>)";
constexpr const char* kLitBronze = "panelkit/BatteryTopUI/zhandoubanUI/0 (4).png";

// Attributes for a level limited by bullets. The level_type of 1 marks it as such, whereas
// timedLevel puts a number of seconds in the same attribute. With the defaults, one plain devil at
// 1000 points reaches bronze exactly.
std::string normalLevel(int bullets, int bronze = 1000, int silver = 5000, int gold = 20000) {
    return "level_type=\"1\" bullets=\"" + std::to_string(bullets) + "\" bronze_score=\"" + std::to_string(bronze) +
           "\" silver_score=\"" + std::to_string(silver) + "\" gold_score=\"" + std::to_string(gold) + "\"";
}

// Attributes for a level limited by time, with the seconds carried in level_type. The layer raises
// small values to 18, so timedLevel(10) starts at 18. Each second left over is worth 1000 points,
// so a win with 29 seconds left scores 1000 + 29000 and just reaches silver.
std::string timedLevel(int seconds, int bronze = 1000) {
    return "level_type=\"" + std::to_string(seconds) + "\" bronze_score=\"" + std::to_string(bronze) +
           "\" silver_score=\"30000\" gold_score=\"60000\"";
}

// Reads results from the recorded events rather than from the panels, so a check stays visible
// after a continue has removed the failure panel it led to.
class Scoring : public BattleLayerPlay {
protected:
    // stringConstants is static and outlives the fixture, so texts set by one test would otherwise
    // still be there in the next.
    void TearDown() override {
        GameGlobal::stringConstants.clear();
        BattleLayerPlay::TearDown();
    }
    bool checked() const { return !eventsOf("check").empty(); }
    std::size_t checks() const { return eventsOf("check").size(); }
    // The first check of the play. It throws when none has run, so wait for checked() before
    // calling it. After a continue the second check has to be read as eventsOf("check")[1].
    nlohmann::json check() const { return eventsOf("check").at(0); }
    int strength() const { return GameManager::sharedManager()->getStrength(); }
    // Shots straight up, each out of the field before the next.
    void fireUp(int shots) {
        for (int shot = 0; shot < shots; ++shot) {
            // Rotation 0 is straight up. A shot left flying would still be able to hit something
            // after the loop, hence the wait for an empty field.
            fireAt(0);
            runUntil([this] { return bulletsInFlight() == 0; }, 5);
        }
    }
    // Class names of the panels in the order they were shown. Panel events with another state are
    // skipped, so a panel's later changes do not add entries.
    std::vector<std::string> panels() const {
        std::vector<std::string> shown;
        for (const nlohmann::json& panel : eventsOf("panel")) {
            if (panel["state"] == "shown") shown.push_back(panel["class"]);
        }
        return shown;
    }
};

// ---- Kills and stars ---------------------------------------------------------

TEST_F(Scoring, AKillFliesItsPointsToTheProgressBar) {
    // The devil aside keeps the battle open after the kill, so no settlement adds points. With
    // gold at 4000 the bar is easy to verify: 1000 of 4000 is 25 percent.
    play(normalLevel(3, 1000, 5000, 4000), std::string(kDevilAbove) + kDevilAside);
    fireAt(0);
    runUntil([this] { return layer->getDevilsKilled() == 1; });
    const auto kills = eventsOf("kill");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0]["kind"], 0);
    EXPECT_EQ(kills[0]["value"], 1000);
    EXPECT_EQ(layer->getScore(), 0) << "the points come with the star";
    EXPECT_EQ(layer->flyingStars.size(), 1u);
    EXPECT_EQ(armaturesNamed("tan200").size(), 1u);

    runUntil([this] { return layer->flyingStars.empty(); }, 1.0);
    EXPECT_EQ(layer->getScore(), 1000);
    EXPECT_EQ(eventsOf("score").back()["score"], 1000);
    EXPECT_EQ(layer->progressBar->getPercent(), 25);
    EXPECT_EQ(layer->bronzeMark->getTexture(), kLitBronze);
    EXPECT_NE(layer->silverMark->getTexture(), "panelkit/BatteryTopUI/zhandoubanUI/0 (5).png");
    EXPECT_FALSE(checked()) << "a devil still stands";
}

TEST_F(Scoring, ASpeedUpDevilQuickensTheSweepAndCountsForNothing) {
    // Two devils are placed, but the one with isYing 6 is left out of the number to kill, which is
    // why that number is 1.
    play(normalLevel(3), std::string(R"(<collide collideName="imp" px="320" py="600" isYing="6"/>)") + kDevilAside);
    EXPECT_EQ(layer->getDevilsToKill(), 1);
    fireAt(0);
    // Waits for the kill event instead of getDevilsKilled(), which stays at 0 for this devil and
    // would let the wait run to its limit.
    runUntil([this] { return !eventsOf("kill").empty(); });
    EXPECT_EQ(layer->getRotateStep(), 2.0f);
    EXPECT_EQ(battery().getBatteryRotateSpeed(), 2);
    EXPECT_EQ(layer->getDevilsKilled(), 0);
    EXPECT_TRUE(layer->flyingStars.empty());
    EXPECT_EQ(controller().allDevils()->size(), 1u) << "it leaves the battle at once";
}

// One row for a number of devils hit together. The bonus is (count - 1) * 1000, so 7 devils earn
// 6000, while the word stops changing at 4. A null name stands for no word at all.
struct EvaluationCase {
    int count;
    const char* name;
    int bonus;
};

// gtest prints a parameter through this operator. Without it the struct would appear in the output
// as raw bytes.
std::ostream& operator<<(std::ostream& out, const EvaluationCase& c) { return out << c.count << " devils"; }

// The parameter comes from WithParamInterface because Scoring already brings the gtest base class;
// TestWithParam would add a second one.
class Evaluation : public Scoring, public ::testing::WithParamInterface<EvaluationCase> {};

TEST_P(Evaluation, DevilsHitAtOnceEarnABonusAndAWord) {
    play(normalLevel(3), kDevilAside);
    // The shake moves the whole layer, so its position is kept here for the comparison after the
    // shake.
    const stage::Vec2 home = layer->getPosition();
    // Called directly, with no kill and no star, so the whole score is the bonus.
    layer->playEvaluationAnimation({300, 500}, GetParam().count);
    EXPECT_EQ(layer->getScore(), GetParam().bonus);
    const auto words = armaturesNamed("meishuzi");
    const auto evaluations = eventsOf("evaluation");
    // A single devil earns neither a word nor an event. The return is needed because words[0]
    // below would be out of range.
    if (!GetParam().name) {
        EXPECT_TRUE(words.empty());
        EXPECT_TRUE(evaluations.empty());
        return;
    }
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0]->getAnimation()->getCurrentMovementID(), GetParam().name);
    EXPECT_EQ(words[0]->getPosition(), (stage::Vec2{300, 500}));
    ASSERT_EQ(evaluations.size(), 1u);
    EXPECT_EQ(evaluations[0]["name"], GetParam().name);
    EXPECT_EQ(evaluations[0]["n"], GetParam().count);
    // From 4 devils on the layer shakes, seen as one running action. For 2 or 3 devils it has
    // none.
    const bool shakes = GetParam().count >= 4;
    EXPECT_EQ(layer->getNumberOfRunningActions(), shakes ? 1u : 0u);
    runFor(0.3);
    EXPECT_EQ(layer->getPosition(), home) << "a shake ends where it began";
    runFor(2.0);
    EXPECT_TRUE(armaturesNamed("meishuzi").empty()) << "the word goes when it has played";
}

INSTANTIATE_TEST_SUITE_P(Counts, Evaluation,
                         ::testing::Values(EvaluationCase{1, nullptr, 0}, EvaluationCase{2, "cool", 1000},
                                           EvaluationCase{3, "perfect", 2000}, EvaluationCase{4, "amazing", 3000},
                                           EvaluationCase{7, "amazing", 6000}));

TEST_F(Scoring, TwoDevilsHitByOneShotAreCool) {
    // The two devils stand 24 to either side of the line of fire at 320, near enough for one
    // bullet to hit both. The third keeps the level open, so no settlement blurs the sum: 1000
    // bonus + 2 * 1000 = 3000.
    play(normalLevel(3), std::string(R"(<collide collideName="imp" px="296" py="600" isYing="0"/>)"
                                     R"(<collide collideName="imp" px="344" py="600" isYing="0"/>)") + kDevilAside);
    fireAt(0);
    runUntil([this] { return layer->getDevilsKilled() == 2; });
    ASSERT_EQ(eventsOf("evaluation").size(), 1u);
    EXPECT_EQ(eventsOf("evaluation")[0], (nlohmann::json{{"name", "cool"}, {"n", 2}}));
    EXPECT_EQ(layer->getScore(), 1000) << "the bonus at once, the devils' points with their stars";
    runUntil([this] { return layer->flyingStars.empty(); }, 1);
    EXPECT_EQ(layer->getScore(), 3000);
}

TEST_F(Scoring, AnInkDevilKilledEarlySpraysNoInk) {
    // An isYing of 5 makes the ink devil, whose kill is worth 3000 instead of the plain 1000.
    play(normalLevel(3), std::string(R"(<collide collideName="imp" px="320" py="600" isYing="5"/>)") + kDevilAside);
    fireAt(0);
    runUntil([this] { return layer->getDevilsKilled() == 1; });
    EXPECT_EQ(eventsOf("kill").at(0)["value"], 3000);
    // Runs on for six seconds so that ink released late would be noticed too, under each of its
    // three armature names.
    runFor(6);
    for (const char* ink : {"penmo0", "penmo1", "penmo2"}) EXPECT_TRUE(armaturesNamed(ink).empty()) << ink;
}

TEST_F(Scoring, TimersStandStillWhileThePauseMenuIsOpen) {
    play(timedLevel(30), kDevilAside);
    // The extra 0.05 puts the first tick well inside the run, so the clock has gone from 30 to 29
    // before the pause.
    runFor(1.05);
    ASSERT_EQ(layer->getTimeLeft(), 29);
    layer->getPauseButton()->setSelected(true);
    layer->touchEvent(layer->getPauseButton(), stage::ui::TouchEventType::Ended);
    ASSERT_TRUE(layer->isHalted());
    runFor(5);
    EXPECT_EQ(layer->getTimeLeft(), 29);
}

// ---- Settlement and the final check -----------------------------------------------

TEST_F(Scoring, BulletsLeftBecomeStarsOfThreeThousand) {
    play(normalLevel(8, 1000, 5000, 20000), kDevilAbove);
    // Read after play() has already taken the strength point for this battle, so a refund shows as
    // before + 1.
    const int before = strength();
    fireAt(0);
    runUntil([this] { return !eventsOf("settlement").empty(); });
    // Eight bullets less the one fired leave seven stars of 3000 each.
    EXPECT_EQ(eventsOf("settlement")[0], (nlohmann::json{{"stars", 7}, {"points", 3000}}));
    EXPECT_EQ(layer->flyingStars.size(), 7u);
    EXPECT_FALSE(layer->getPauseButton()->isEnabled());

    runUntil([this] { return layer->flyingStars.empty(); });
    EXPECT_EQ(layer->bulletsLabel->getString(), "0");
    // 1000 for the devil + 7 * 3000 = 22000, which is past gold at 20000. The bar stops at 100
    // percent instead of showing 110.
    EXPECT_EQ(layer->getScore(), 22000);
    EXPECT_EQ(layer->progressBar->getPercent(), 100);
    EXPECT_EQ(layer->silverMark->getTexture(), "panelkit/BatteryTopUI/zhandoubanUI/0 (5).png");
    EXPECT_EQ(layer->goldMark->getTexture(), "panelkit/BatteryTopUI/zhandoubanUI/0 (6).png");
    EXPECT_FALSE(checked()) << "the check waits half a second after the last star";
    // The two runs of 0.45 and 0.1 seconds end on either side of the half second, so both an early
    // and a late check would fail the test.
    runFor(0.45);
    EXPECT_FALSE(checked());
    runFor(0.1);
    ASSERT_TRUE(checked());
    EXPECT_EQ(check(), (nlohmann::json{{"success", true}, {"score", 22000}, {"stars", 3}, {"previous", 0}}));
    EXPECT_EQ(strength(), before + 1) << "the point paid at the start comes back";

    runFor(5.0);
    // A kill plays a tan200 effect as well, so the movement name is needed to count the
    // settlement's own. Seven stars land, yet the count is 5.
    int settlementEffects = 0;
    for (stage::Armature* effect : armaturesNamed("tan200")) {
        if (effect->getAnimation()->getCurrentMovementID() == "3000") ++settlementEffects;
    }
    EXPECT_EQ(settlementEffects, 5) << "the score effect plays five times at most";
}

TEST_F(Scoring, SecondsLeftBecomeStarsOfOneThousand) {
    play(timedLevel(30), kDevilAbove);
    EXPECT_EQ(layer->getTimeLeft(), 30);
    fireAt(0);
    runUntil([this] { return !eventsOf("settlement").empty(); });
    // How many seconds remain depends on how long the shot and the star take, so the value is read
    // here and used in the sums. With 29 left the final score is 1000 + 29 * 1000 = 30000.
    const int seconds = layer->getTimeLeft();
    EXPECT_GE(seconds, 28);
    EXPECT_EQ(eventsOf("settlement")[0], (nlohmann::json{{"stars", seconds}, {"points", 1000}}));
    // Taken once the settlement has begun. An equal count at the check shows that no tick came in
    // between to change the number of stars due.
    const std::size_t ticks = eventsOf("countdown").size();
    runUntil([this] { return checked(); });
    EXPECT_EQ(eventsOf("countdown").size(), ticks) << "the settlement stops the countdown";
    EXPECT_EQ(layer->getScore(), 1000 + 1000 * seconds);
    EXPECT_EQ(layer->countDownLabel->getString(), "00:00");
    EXPECT_EQ(check()["success"], true);
}

TEST_F(Scoring, TheCheckStoresTheResultAndUnlocksTheNextLevel) {
    GameManager* manager = GameManager::sharedManager();
    GameLevelManager* levels = manager->getGameLevelManager();
    // The single bullet leaves nothing to settle, so the settlement event carries 0 stars and the
    // score stays at 1000, exactly bronze.
    play(normalLevel(1, 1000, 5000, 20000), kDevilAbove);
    const int before = strength();
    fireAt(0);
    runUntil([this] { return checked(); });
    EXPECT_EQ(check(), (nlohmann::json{{"success", true}, {"score", 1000}, {"stars", 1}, {"previous", 0}}));
    EXPECT_EQ(eventsOf("settlement")[0]["stars"], 0);
    // A level built without ids is level 2 of world 1, so the result is stored there and level 3
    // is the one the win opens.
    EXPECT_EQ(manager->getStar(1, 2), 1);
    EXPECT_EQ(manager->getScore(1, 2), 1000);
    levels->parseUnlockedLevelsInfo(1);
    EXPECT_TRUE(levels->isLevelUnlocked(1, 3));
    EXPECT_EQ(strength(), before + 1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, "completed");
    EXPECT_EQ(reports[0].mission, StatisticsManager::missionId(1, 2));
    EXPECT_FALSE(layer->isShootingEnabled());

    // The success panel can come later than the check and needs a wait of its own, unlike the
    // failure panel, which other tests find as soon as the check has run.
    runUntil([this] { return layer->successLayer != nullptr; });
    EXPECT_TRUE(armaturesNamed("gameset").empty());
    EXPECT_EQ(layer->successLayer->getParent(), layer);
}

// Thresholds against a score of exactly 1000. Equality counts as reached: 500/1000/3000 gives 2
// stars, while a bronze of 1001 gives 0 and turns the same kill into a failure.
struct ThresholdCase {
    int bronze, silver, gold;
    int stars;
};

std::ostream& operator<<(std::ostream& out, const ThresholdCase& c) {
    return out << c.bronze << "/" << c.silver << "/" << c.gold;
}

class Thresholds : public Scoring, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(Thresholds, AKillOfAThousandEarnsTheStarsItReaches) {
    const ThresholdCase& c = GetParam();
    // One bullet only, since a second one left over would add 3000 in the settlement and change
    // the stars.
    play(normalLevel(1, c.bronze, c.silver, c.gold), kDevilAbove);
    fireAt(0);
    runUntil([this] { return checked(); });
    EXPECT_EQ(check()["score"], 1000);
    EXPECT_EQ(check()["stars"], c.stars);
    EXPECT_EQ(check()["success"], c.stars > 0);
    EXPECT_EQ(GameManager::sharedManager()->getStar(1, 2), c.stars);
}

INSTANTIATE_TEST_SUITE_P(Scores, Thresholds,
                         ::testing::Values(ThresholdCase{1000, 2000, 3000, 1}, ThresholdCase{500, 1000, 3000, 2},
                                           ThresholdCase{200, 500, 1000, 3}, ThresholdCase{999, 1001, 1002, 1},
                                           ThresholdCase{1001, 2000, 3000, 0}));

TEST_F(Scoring, TheLastLevelOfAWorldUnlocksNothingItself) {
    GameLevelManager* levels = GameManager::sharedManager()->getGameLevelManager();
    // The ids place the play on level 20, the last of world 1, so the level after it would be the
    // first of world 2.
    play(std::string(R"(world_id="1" level_id="20" )") + normalLevel(1), kDevilAbove);
    fireAt(0);
    runUntil([this] { return checked(); });
    EXPECT_EQ(check()["success"], true);
    levels->parseUnlockedLevelsInfo(2);
    EXPECT_FALSE(levels->isLevelUnlocked(2, 1)) << "the next world opens with its stars";
    EXPECT_EQ(GameManager::sharedManager()->getStar(1, 20), 1);
}

TEST_F(Scoring, WithoutATopBarAWinStillEnds) {
    // The layout has to go before play() builds the layer. The bar is then null, and kills,
    // settlement and check must all work without it.
    std::filesystem::remove(assets.path() / "panelkit/BatteryTopUI/NewUipaibu_1.json");
    play(normalLevel(2), kDevilAbove);
    ASSERT_EQ(layer->progressBar, nullptr);
    fireAt(0);
    runUntil([this] { return checked(); });
    // 1000 for the devil + 3000 for the one bullet left = 4000, still short of silver at 5000.
    EXPECT_EQ(check(), (nlohmann::json{{"success", true}, {"score", 4000}, {"stars", 1}, {"previous", 0}}));
}

TEST_F(Scoring, AReplayNeverLowersTheStoredResult) {
    GameManager* manager = GameManager::sharedManager();
    // A better result is stored before the play. The check reports those 3 stars as previous next
    // to the 1 star just earned, and the stored values stay as they are.
    manager->setStar(1, 2, 3);
    manager->setScore(1, 2, 50000);
    play(normalLevel(1), kDevilAbove);
    fireAt(0);
    runUntil([this] { return checked(); });
    EXPECT_EQ(check()["previous"], 3);
    EXPECT_EQ(check()["stars"], 1);
    EXPECT_EQ(manager->getStar(1, 2), 3);
    EXPECT_EQ(manager->getScore(1, 2), 50000);
}

TEST_F(Scoring, EveryDevilDeadBelowBronzeIsAFailure) {
    // The kill's 1000 points miss bronze at 5000 and the only bullet is spent, so the settlement
    // cannot close the gap.
    play(normalLevel(1, 5000, 8000, 9000), kDevilAbove);
    const int before = strength();
    fireAt(0);
    runUntil([this] { return checked(); });
    EXPECT_EQ(check(), (nlohmann::json{{"success", false},
                                       {"score", 1000},
                                       {"stars", 0},
                                       {"previous", 0},
                                       {"reason", "game_fail_score_below_bronze"}}));
    EXPECT_NE(layer->failLayer, nullptr);
    EXPECT_EQ(strength(), before) << "no point back for a failure";
    EXPECT_EQ(GameManager::sharedManager()->getStar(1, 2), 0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, "failed");
    EXPECT_TRUE(controller().isPaused());
}

TEST_F(Scoring, AContinueGivesFiveDefaultBulletsAndKeepsTheScore) {
    // One bullet for two devils: the first dies, the second stands, and the play fails for lack of
    // bullets.
    play(normalLevel(1), std::string(kDevilAbove) + kDevilAside);
    fireAt(0);
    runUntil([this] { return checked(); });
    ASSERT_NE(layer->failLayer, nullptr);
    // Stands in for a tap on the panel's purchase button. It removes the panel, lets the
    // controller run again and refills the bullets, but leaves the score and the kill count alone.
    layer->onFailLayerPurchaseSelected();
    EXPECT_EQ(layer->failLayer, nullptr);
    EXPECT_TRUE(layer->isShootingEnabled());
    EXPECT_FALSE(controller().isPaused());
    EXPECT_THAT(layer->defaultBullets, ::testing::ElementsAre(::testing::Pair(kBulletLvse, 5)));
    EXPECT_EQ(layer->bulletsLabel->getString(), "5");
    EXPECT_EQ(layer->getScore(), 1000);
    EXPECT_EQ(layer->getDevilsKilled(), 1);
}

TEST_F(Scoring, AContinueOnATimedLevelGivesTwentySeconds) {
    play(timedLevel(18), kDevilAside);
    // The level lasts 18 seconds, so the limit of 20 leaves room for the clock to reach zero.
    runUntil([this] { return checked(); }, 20);
    EXPECT_EQ(eventsOf("countdown").back()["seconds"], 0);
    layer->onFailLayerPurchaseSelected();
    // The clock was at 0, so the continue sets it to 20 and the countdown has to start again, as
    // the tick below shows.
    EXPECT_EQ(layer->getTimeLeft(), 20);
    EXPECT_EQ(layer->countDownLabel->getString(), "00:20");
    runFor(1.05);
    EXPECT_EQ(layer->getTimeLeft(), 19);
}

// ---- The countdown ------------------------------------------------------------------

TEST_F(Scoring, TheCountdownEndsTheLevelAtZero) {
    play(timedLevel(10), kDevilAside);
    EXPECT_EQ(layer->getTimeLeft(), 18) << "at least 18 s";
    EXPECT_EQ(layer->countDownLabel->getString(), "00:18");
    runFor(1.05);
    EXPECT_EQ(eventsOf("countdown").at(0)["seconds"], 17);
    EXPECT_EQ(layer->countDownLabel->getString(), "00:17");
    runUntil([this] { return checked(); }, 18);
    // The ticks report 17 down to 0, which makes 18 events. The starting value of 18 has no event
    // of its own.
    EXPECT_EQ(eventsOf("countdown").size(), 18u);
    EXPECT_EQ(check()["success"], false);
    runFor(2);
    EXPECT_EQ(eventsOf("countdown").size(), 18u) << "it stops with the check";
}

TEST_F(Scoring, TheCountdownLabelShowsMinutesAndSeconds) {
    // 18 is the shortest time the layer accepts, and 5999 = 99 * 60 + 59 is the longest that fits
    // into two digits of minutes.
    const std::pair<int, const char*> table[] = {{18, "00:18"}, {75, "01:15"}, {600, "10:00"}, {5999, "99:59"}};
    for (auto [seconds, text] : table) {
        build(timedLevel(seconds));
        ASSERT_NE(layer->countDownLabel, nullptr);
        EXPECT_EQ(layer->countDownLabel->getString(), text) << seconds;
        // Integer division rounds towards zero, so -61 / 60 and -61 % 60 are both -1 and each part
        // carries a sign. The clock can really go below zero, as a penalty block with 4 seconds
        // left takes it to -1.
        layer->showCountDownLabel(-61);
        EXPECT_EQ(layer->countDownLabel->getString(), "-1:-1") << "truncated division";
    }
}

// A bonus block adds 10 seconds and a penalty takes 5. The result is not held at zero: 4 seconds
// less 5 leaves -1, and that ends the level.
struct TimeBlockCase {
    const char* label;
    int kind;
    int before;
    int after;
    bool ends;
};

std::ostream& operator<<(std::ostream& out, const TimeBlockCase& c) { return out << c.label; }

class TimeBlocks : public Scoring, public ::testing::WithParamInterface<TimeBlockCase> {};

TEST_P(TimeBlocks, BonusAndPenaltyBlocksChangeTheTimeLeft) {
    // The block stands at 320, in the line of fire, so the straight shot hits it. The devil aside
    // stays alive, so the clock alone can end the level.
    const std::string block = R"(<block blockName="square" px="320" py="400" blockType=")" +
                              std::to_string(GetParam().kind) + R"("/>)";
    play(timedLevel(60), std::string(kDevilAside) + block);
    // Replaces the level's 60 seconds with the value of the case. The exact results hold as long
    // as the block is hit before the next tick, which would take off one second more.
    layer->timeLeft = GetParam().before;
    fireAt(0);
    runUntil([this] { return controller().allBlocks()->empty(); }, 2);
    EXPECT_EQ(layer->getTimeLeft(), GetParam().after) << GetParam().label;
    // Tested without letting time run on, because spent time is judged at once and not after the
    // half second.
    EXPECT_EQ(checked(), GetParam().ends) << GetParam().label;
    if (GetParam().ends) {
        EXPECT_EQ(check()["success"], false);
    }
    const char* effect = GetParam().kind == Box2dBlock::kTimeBonus ? "1" : "2";
    const auto shown = armaturesNamed("shijian2.0");
    // A penalty that ends the level shows no effect. Otherwise one armature plays, with movement 1
    // for a bonus and 2 for a penalty.
    EXPECT_EQ(shown.size(), GetParam().ends ? 0u : 1u);
    if (!shown.empty()) {
        EXPECT_EQ(shown[0]->getAnimation()->getCurrentMovementID(), effect);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimeBlocks,
                         ::testing::Values(TimeBlockCase{"bonus", Box2dBlock::kTimeBonus, 30, 40, false},
                                           TimeBlockCase{"penalty", Box2dBlock::kTimePenalty, 30, 25, false},
                                           TimeBlockCase{"penalty at 4 s", Box2dBlock::kTimePenalty, 4, -1, true}));

// ---- Deferred and immediate checks, bomb chains -----------------------------------------

TEST_F(Scoring, ADelayedCheckRunsHalfASecondLaterAndAnImmediateOneAtOnce) {
    play(normalLevel(5), kDevilAside);
    layer->readyToCheckScore(kScoreCheckingDelayed);
    runFor(0.45);
    EXPECT_FALSE(checked());
    runFor(0.1);
    EXPECT_TRUE(checked());
    EXPECT_FALSE(layer->isShootingEnabled());
    runFor(2);
    EXPECT_EQ(eventsOf("check").size(), 1u) << "once per request";

    // After a check further requests are ignored until a continue, so this call is what allows the
    // second check.
    layer->onFailLayerPurchaseSelected();
    layer->readyToCheckScore(kScoreCheckingImmediate);
    EXPECT_EQ(eventsOf("check").size(), 2u);
}

TEST_F(Scoring, ABombChainPostponesTheCheckToItsEnd) {
    for (ScoreCheckingStatus status : {kScoreCheckingImmediate, kScoreCheckingDelayed}) {
        play(normalLevel(5), kDevilAside);
        // Both rounds write to the same event list, and a check left over from the first would
        // make checked() true too early.
        events.clear();
        // A bomb that goes off where nothing stands: the chain runs till its next ring.
        controller().explode(nullptr, b2Vec2(5, 5), 0.1f, false, false);
        ASSERT_TRUE(controller().isBombChainPlaying());
        layer->readyToCheckScore(status);
        EXPECT_FALSE(checked());
        // The chain holds the request back by keeping its kind here, so that its end knows whether
        // to check at once or after the half second.
        EXPECT_EQ(layer->scoreCheckingStatus, status);
        runUntil([this] { return !controller().isBombChainPlaying(); }, 1);
        // Cleared when the chain ends, even for a delayed request whose check is still to come. A
        // value of none therefore does not mean that no check is pending.
        EXPECT_EQ(layer->scoreCheckingStatus, kScoreCheckingNone);
        if (status == kScoreCheckingDelayed) {
            EXPECT_FALSE(checked());
            runFor(0.55);
        }
        EXPECT_TRUE(checked()) << status;
        // Takes the finished layer away before the next round builds its own.
        layer->removeFromParent();
    }
}

TEST_F(Scoring, AChainEndingAfterACheckChecksNothingMore) {
    play(normalLevel(5), kDevilAside);
    // The check runs before the chain starts, so no request is held back and the chain's end has
    // nothing to carry out.
    layer->readyToCheckScore(kScoreCheckingImmediate);
    ASSERT_EQ(eventsOf("check").size(), 1u);
    controller().explode(nullptr, b2Vec2(5, 5), 0.1f, false, false);
    runUntil([this] { return !controller().isBombChainPlaying(); }, 1);
    runFor(1);
    EXPECT_EQ(eventsOf("check").size(), 1u);
}

// ---- One check a play -------------------------------------------------------------------

TEST_F(Scoring, TheClockRunningOutWhileTheLastKillsStarFliesLeavesTheCheckToTheSettlement) {
    play(timedLevel(30), kDevilAbove);
    const int before = strength();
    fireAt(0);
    runUntil([this] { return layer->getDevilsKilled() == 1; });
    ASSERT_FALSE(layer->flyingStars.empty());
    // Brings the clock to zero on the next tick while the star is still in the air. A check at
    // this moment would find a score of 0 and turn a won battle into a failure.
    layer->timeLeft = 1;
    layer->countDown(0);
    EXPECT_FALSE(checked()) << "the star still carries the devil's points";

    // Covers the rest of the star's flight, the settlement and the half second before the check.
    // With no time left the settlement adds 0 stars, so the score stays at 1000.
    runFor(3);
    ASSERT_EQ(checks(), 1u);
    EXPECT_EQ(check(), (nlohmann::json{{"success", true}, {"score", 1000}, {"stars", 1}, {"previous", 0}}));
    EXPECT_EQ(eventsOf("settlement").at(0)["stars"], 0);
    EXPECT_EQ(strength(), before + 1) << "paid back once";
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].event, "completed");
    EXPECT_EQ(eventsOf("unlock").size(), 1u);
    runUntil([this] { return layer->successLayer != nullptr; });
    // Compares the full list, so a failure panel shown for a moment on the way would be caught as
    // well.
    EXPECT_EQ(panels(), std::vector<std::string>{"GameSuccessLayer"});
}

// Requests made one after the other in the same play. The first decides: waits is true where it is
// a delayed one, even if an immediate request follows.
struct RequestsCase {
    const char* label;
    std::vector<ScoreCheckingStatus> requests;
    bool waits;  // half a second
};

std::ostream& operator<<(std::ostream& out, const RequestsCase& c) { return out << c.label; }

class SecondRequests : public Scoring, public ::testing::WithParamInterface<RequestsCase> {};

TEST_P(SecondRequests, AreIgnoredWhileACheckIsPendingOrHasRun) {
    play(normalLevel(5), kDevilAside);
    for (ScoreCheckingStatus status : GetParam().requests) layer->readyToCheckScore(status);
    if (GetParam().waits) {
        runFor(0.45);
        EXPECT_FALSE(checked()) << "the first request holds";
        runFor(0.1);
    }
    EXPECT_EQ(checks(), 1u);
    // By now the check has run, so these two test the other half of the rule: a finished check
    // turns requests away just as a pending one does.
    layer->readyToCheckScore(kScoreCheckingImmediate);
    layer->readyToCheckScore(kScoreCheckingDelayed);
    runFor(2);
    EXPECT_EQ(checks(), 1u) << "a play is checked once";
    EXPECT_EQ(panels(), std::vector<std::string>{"GameFailLayer"});
    EXPECT_EQ(reports.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, SecondRequests,
    ::testing::Values(
        RequestsCase{"delayed, then immediate", {kScoreCheckingDelayed, kScoreCheckingImmediate}, true},
        RequestsCase{"delayed twice", {kScoreCheckingDelayed, kScoreCheckingDelayed}, true},
        RequestsCase{"immediate, then delayed", {kScoreCheckingImmediate, kScoreCheckingDelayed}, false}));

// Out of bullets: the check waits half a second. The player pauses within
// it, by the pause button or by leaving the application, and restarts.
TEST_F(Scoring, ARestartEndsTheCheckTheLastPlayLeftPending) {
    // Two ways to halt the play, each given the layer to act on. The notification reaches the
    // layer by itself, so the second leaves its argument unused.
    const std::pair<const char*, std::function<void(PlayedLayer&)>> pauses[] = {
        {"pause button",
         [](PlayedLayer& played) {
             played.getPauseButton()->setSelected(true);
             played.touchEvent(played.getPauseButton(), stage::ui::TouchEventType::Ended);
         }},
        {"background",
         [](PlayedLayer&) {
             stage::NotificationCenter::getInstance().postNotification(kApplicationDidEnterBackgroundNotification);
         }},
    };
    // The pause menu unfolds before its buttons answer.
    assets.write("panelkit/ConfigUI/ConfigUI.json",
                 R"({"root": {"type": "Layout", "name": "Panel_config", "children": [
                      {"type": "Button", "name": "Button_16"}, {"type": "Button", "name": "Button_15"},
                      {"type": "Button", "name": "Button_14"}, {"type": "Button", "name": "Button_13"},
                      {"type": "Button", "name": "Button_7"}]},
                     "actions": [{"name": "Animation0", "duration": 0.2, "tracks": []},
                                 {"name": "Animation1", "duration": 0.2, "tracks": []}]})");
    for (const auto& [how, pause] : pauses) {
        play(normalLevel(1), kDevilAside);
        // Both lists are shared by the two rounds and are emptied so that the assertions see this
        // round alone.
        events.clear();
        reports.clear();
        fireUp(1);
        // The only bullet is gone and the half second has begun; after 0.2 the check is still
        // pending when the pause comes.
        runFor(0.2);
        ASSERT_FALSE(checked()) << how;
        pause(*layer);
        ASSERT_TRUE(layer->isHalted()) << how;
        // Longer than the 0.2 seconds the menu takes to unfold, and, with the 0.2 before it,
        // longer than the pending check would have needed had the pause not held it.
        runFor(0.5);
        ASSERT_FALSE(layer->configMenuBusy) << how;
        layer->onLoseStrengthHintLayerConfirmSelected(LoseStrengthHintRestart);
        ASSERT_TRUE(layer->isRestartPending()) << how;
        // Far more than was left of the half second, so a check that survived the restart would
        // have run and opened the failure panel.
        runFor(2);
        EXPECT_FALSE(checked()) << how;
        EXPECT_EQ(layer->failLayer, nullptr) << how;
        EXPECT_TRUE(reports.empty()) << how;
        EXPECT_FALSE(controller().isPaused()) << how;
        EXPECT_EQ(layer->scoreCheckingStatus, kScoreCheckingNone) << how;
        layer->removeFromParent();
    }
}

// How a continue is used up: by firing its bullets, or by firing none and waiting for its seconds
// to pass.
struct SecondChanceCase {
    const char* label;
    std::string level;
    int shots;  // of the continue's five bullets
    double wait;
};

std::ostream& operator<<(std::ostream& out, const SecondChanceCase& c) { return out << c.label; }

class SecondChance : public Scoring, public ::testing::WithParamInterface<SecondChanceCase> {};

// Every devil dead below bronze: the continue cannot change the result, but
// the play still ends when the continue's bullets or seconds are spent.
TEST_P(SecondChance, EveryDevilDeadBelowBronzeEndsAgainAfterAContinue) {
    play(GetParam().level, kDevilAbove);
    fireAt(0);
    runUntil([this] { return checked(); });
    ASSERT_EQ(check()["success"], false);
    layer->onFailLayerPurchaseSelected();
    fireUp(GetParam().shots);
    // With bullets, 1 second covers the half second before the check. With time, 21 seconds
    // outlast the 20 that the continue gives.
    runFor(GetParam().wait);
    ASSERT_EQ(checks(), 2u) << GetParam().label;
    EXPECT_EQ(eventsOf("check")[1]["success"], false);
    EXPECT_EQ(eventsOf("check")[1]["reason"], "game_fail_score_below_bronze");
    EXPECT_NE(layer->failLayer, nullptr);
    EXPECT_FALSE(layer->isShootingEnabled());
}

// The timed row needs a bronze of 900000 because seconds left over become points: with 17 left the
// score is already 18000, which would pass a bronze of 5000.
INSTANTIATE_TEST_SUITE_P(Continues, SecondChance,
                         ::testing::Values(SecondChanceCase{"five bullets", normalLevel(1, 5000, 8000, 9000), 5, 1},
                                           SecondChanceCase{"twenty seconds", timedLevel(18, 900000), 0, 21}));

// ---- Why a play was lost ------------------------------------------------------------------

struct FailureCase {
    const char* label;
    std::string level;
    std::string devils;
    // Used twice: as the reason in the check event and as the key of the text on the panel.
    const char* key;
};

std::ostream& operator<<(std::ostream& out, const FailureCase& c) { return out << c.label; }

class Failures : public Scoring, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, TheFailurePanelSaysWhy) {
    // Gives each key a text of its own, so a panel that showed the wrong reason could not pass.
    // TearDown empties the table again.
    GameGlobal::stringConstants = {{"game_fail_out_of_bullets", "Bullets gone"},
                                   {"game_fail_out_of_time", "Time gone"},
                                   {"game_fail_score_below_bronze", "Points short"}};
    assets.write("panelkit/FailedUI/game over1_1/game over1_1.json",
                 R"({"root": {"type": "Layout", "name": "Panel_root", "children": [
                      {"type": "Layout", "name": "Panel_card", "width": 600, "height": 760}]}})");
    play(GetParam().level, GetParam().devils);
    fireAt(0);
    // On the timed level the shot misses and the full 18 seconds have to pass, hence the longer
    // limit.
    runUntil([this] { return checked(); }, 25);
    EXPECT_EQ(check()["success"], false);
    EXPECT_EQ(check()["reason"], GetParam().key);
    ASSERT_NE(layer->failLayer, nullptr);
    ASSERT_NE(layer->failLayer->getReasonLabel(), nullptr);
    EXPECT_EQ(layer->failLayer->getReasonLabel()->getString(), GameGlobal::getText(GetParam().key));
}

// The last argument names the tests. Cutting the 10 characters of "game_fail_" leaves names such
// as out_of_bullets, made of the letters and underscores that gtest accepts; the labels contain
// spaces and would not do.
INSTANTIATE_TEST_SUITE_P(
    Reasons, Failures,
    ::testing::Values(FailureCase{"out of bullets", normalLevel(1), kDevilAside, "game_fail_out_of_bullets"},
                      FailureCase{"out of time", timedLevel(18), kDevilAside, "game_fail_out_of_time"},
                      FailureCase{"below bronze", normalLevel(1, 5000, 8000, 9000), kDevilAbove,
                                  "game_fail_score_below_bronze"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.key).substr(10); });

// ---- The result panels' buttons ------------------------------------------------------

TEST_F(Scoring, RestartWithoutStrengthOpensTheStrengthHint) {
    play(normalLevel(1), kDevilAbove);
    fireAt(0);
    runUntil([this] { return layer->successLayer != nullptr; });
    // Takes away the strength a new play would cost, after the win has paid its point back. Both
    // buttons are then refused and leave the panel where it is.
    GameManager::sharedManager()->minusStrength(5);
    layer->onSuccessLayerSelectedRestartButton();
    EXPECT_NE(layer->successLayer, nullptr) << "the panel stays";
    EXPECT_FALSE(layer->isRestartPending());
    layer->onSuccessLayerSelectedNextLevelButton();
    EXPECT_NE(layer->successLayer, nullptr);
}

TEST_F(Scoring, NextLevelInTheSameWorldOpensItsInfoPanel) {
    play(normalLevel(1), kDevilAbove);
    fireAt(0);
    runUntil([this] { return layer->successLayer != nullptr; });
    // Level 3 follows in the same world, so the layer drops the panel and the finished play and
    // switches to next level mode.
    layer->onSuccessLayerSelectedNextLevelButton();
    EXPECT_EQ(layer->successLayer, nullptr);
    EXPECT_TRUE(layer->isNextLevelMode());
    EXPECT_EQ(layer->getBattery(), nullptr) << "the play was reset";
}

}  // namespace
}  // namespace zavro::test
