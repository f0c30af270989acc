// Scoring and the end of a play: kills carried as points by flying stars to
// the progress bar, evaluations of several devils hit at once, the three
// marks, the settlement of the bullets or seconds left, the countdown of
// time-limited levels and its bonus and penalty blocks, the final check
// (deferred while a bomb chain plays) and the result panels' answers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/effects/BezierStar.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/panels/GameFailLayer.h"
#include "battle/panels/GameSuccessLayer.h"
#include "data/GameLevelData.h"
#include "engine/actions/ShakeAction.h"
#include "engine/armature/Armature.h"
#include "engine/base/EngineEvents.h"
#include "engine/director/Director.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/LabelAtlas.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "progress/GameLevelManager.h"
#include "services/StatisticsManager.h"
#include "widgets/AnimatedMaskLayer.h"

namespace zavro {

namespace {

constexpr int kPanelZ = 10;
constexpr int kEvaluationZ = 10;
constexpr int kScoreEffectZ = 9;
constexpr int kEvaluationBonus = 1000;
constexpr int kBulletSettlementScore = 3000;
constexpr int kSecondSettlementScore = 1000;
// Caps the replays of the score effect during settlement, not the stars: 12 seconds left still
// send 12 stars, but the effect plays 5 times.
constexpr int kMostSettlementEffects = 5;
constexpr int kTimeBonusSeconds = 10;
constexpr int kTimePenaltySeconds = 5;
constexpr int kContinueSeconds = 20;
constexpr int kContinueBullets = 5;
constexpr float kCheckDelay = 0.5f;

bool isTimed(const GameLevelData* record) { return record && record->getLevelType() == LevelTypeTime; }

stage::Vec2 windowCentre() {
    const stage::Size size = stage::Director::getInstance().getWinSize();
    return {size.width / 2, size.height / 2};
}

// Expects a count of 2 or more. Anything but 2 or 3 falls through to "amazing", so
// playEvaluationAnimation turns smaller counts away first.
const char* evaluationName(int count) {
    if (count == 2) return "cool";
    if (count == 3) return "perfect";
    return "amazing";
}

// Tests from gold downwards, so the first match is the best one. Reaching a threshold exactly is
// enough, and 0 stars makes checkScore fail the play.
int starsFor(int score, const GameLevelData& record) {
    if (score >= record.getGoldScore()) return 3;
    if (score >= record.getSilverScore()) return 2;
    if (score >= record.getBronzeScore()) return 1;
    return 0;
}

// Just a test: it takes no strength away. The restart and next-level answers ask it before they
// close their panel.
bool hasStrength() { return GameManager::sharedManager()->getStrength() >= 1; }

AnimatedMaskLayer* animatedMask() { return GameManager::sharedManager()->getAnimatedMaskLayer(); }

// The test skips the event when nobody listens, but callers have already built the JSON fields by
// then.
void record(const char* kind, const nlohmann::json& fields) {
    if (stage::EngineEvents::isListening()) stage::EngineEvents::record(kind, fields);
}

}  // namespace

// ---- Hurts, kills and evaluations ------------------------------------------

void Box2dMainLayer::setScore(int value) {
    // The value is the new total, not an addition. The sound plays for any positive total, even an
    // unchanged one, while the event is recorded just for a change.
    if (value > 0) GameGlobal::playSound(kAddScoreSound);
    if (value != score) record("score", {{"score", value}});
    score = value;
}

void Box2dMainLayer::onDevilHurt(Box2dBullet*, Box2dDevil* devil) {
    GameGlobal::playSound(kDevilDeadSound);
    GameGlobal::playSound(kDevilDeadSound2);
    devil->playHurtAnimationWithDelay(0.1f);
}

void Box2dMainLayer::onDestroyDevils(Box2dObject* source, int count) {
    if (!source) return;
    playEvaluationAnimation(source->getPositionInBox2dWorld(), count);
}

// The bonus goes straight into the score without a star. The progress bar and the marks catch up
// when the next star lands, because handleStarEffect works from the whole score.
void Box2dMainLayer::playEvaluationAnimation(const stage::Vec2& position, int count) {
    // The first devil earns no bonus: a count of 3 adds 2 * 1000 = 2000. Counts of 0 and 1 add
    // nothing, as max keeps the factor from going negative.
    setScore(score + (std::max(count, 1) - 1) * kEvaluationBonus);
    if (count < 2) return;
    const char* name = evaluationName(count);
    record("evaluation", {{"name", name}, {"n", count}});
    if (stage::Armature* words = stage::Armature::create("meishuzi")) {
        words->setPosition(position);
        addChild(words, kEvaluationZ);
        words->getAnimation()->setMovementEventListener(
            [this](stage::Armature* armature, stage::MovementEventType type, const std::string&) {
                if (type == stage::MovementEventType::Complete) removeArmature(armature);
            });
        words->getAnimation()->play(name, 0);
    }
    if (count >= 4) runAction(stage::ShakeAction::actionWithDuration(0.2f, 10.0f, getPosition()));
}

// Every kill counted in devilsKilled must launch one star through addDevilStarEffect, since
// handleDevilDead waits until as many stars have landed as devils were counted. A new early return
// between the two would keep the play from being settled.
void Box2dMainLayer::onDevilDead(Box2dBullet* bullet, Box2dDevil* devil) {
    if (bullet && bullet->canAddEnergy() && devil->canAddEnergy()) addEnergy(1);
    const int value = devil->getValue();
    const int kind = devil->getType();
    // Speed-up devils send no star, so counting them here would leave devilsKilled ahead of
    // devilStarsArrived for good.
    if (kind != Box2dDevil::kSpeedUp) ++devilsKilled;
    record("kill", {{"kind", kind}, {"value", value}});
    GameGlobal::playSound(kDevilDeadSound);
    GameGlobal::playSound(kDevilDeadSound2);
    // Copied before the death animation starts, so the particles, the effect and the star share
    // one starting point whatever happens to the devil.
    const stage::Vec2 position = devil->getPositionInBox2dWorld();
    if (kind == Box2dDevil::kInk) {
        removeInkJetEffect(devil);
        // The set is keyed by the devil's pointer, which must not stay behind once the devil is
        // gone.
        inkJetDevils.erase(devil);
    }
    if (kind == Box2dDevil::kSpeedUp) return onSpeedUpDevilDead(devil);
    playDevilDeadAnimation(devil);
    addDevilDeadParticle(position);
    playScoreEffectAnimation(value, position);
    addDevilStarEffect(value, position);
}

void Box2dMainLayer::onSpeedUpDevilDead(Box2dDevil* devil) {
    if (rotateStep < 3.5f) {
        rotateStep += 1.0f;
        playSpeedupAnimation(devil->getPositionInBox2dWorld());
    }
    // Keeps the enum cast below at 1 or 2. A step of 1 rises to 2 and stays; a step of 2 rises to
    // 3 and is brought back to 2.
    rotateStep = std::clamp(rotateStep, 1.0f, 2.0f);
    if (battery) battery->setBatteryRotateSpeed(static_cast<BatteryRotateSpeed>(std::floor(rotateStep)));
    // No death animation: it leaves at once.
    onDevilDeadAnimationFinished(devil);
}

void Box2dMainLayer::onBlockDead(Box2dBullet*, Box2dBlock* block) {
    playBlockDeadAnimation(block);
    if (block->getParent() == this) removeChild(block);
    if (block->getType() == Box2dBlock::kTimeBonus) {
        // A clock that has reached zero stays there. Adding seconds now would revive a time limit
        // whose end onTimeRanOut has already handled.
        if (timeLeft <= 0) return;
        timeLeft += kTimeBonusSeconds;
        playPositiveTimeAnimation();
    } else if (block->getType() == Box2dBlock::kTimePenalty) {
        if (timeLeft <= 0) return;
        // The penalty may pass zero: 8 seconds become 3 and the play goes on, while 4 become -1
        // and end it exactly as a countdown tick would. Later code therefore has to accept a
        // negative timeLeft.
        timeLeft -= kTimePenaltySeconds;
        if (timeLeft > 0) {
            playNegativeTimeAnimation();
        } else {
            onTimeRanOut();
        }
    }
}

// ---- Stars -------------------------------------------------------------------

void Box2dMainLayer::addDevilStarEffect(int value, const stage::Vec2& from) {
    // Without a top bar the star still flies, so that the play can end.
    const stage::Vec2 target = progressBar ? progressBar->convertToWorldSpace({0, 0}) : stage::Vec2{};
    // The star carries the points, which join the score on landing in onStarReachDestination, not
    // at the kill.
    BezierStar* star = BezierStar::create(value, from, target, this, &Box2dMainLayer::onStarReachDestination);
    star->setPosition(from);
    star->setVisible(false);
    addChild(star);
    // Kept here while in flight; the landing callbacks take it out again.
    flyingStars.insert(star);
}

// The arrival is counted and its points added before handleDevilDead runs, because that call may
// find this was the last star and begin the settlement. The star leaves flyingStars last, after
// its score has been read.
void Box2dMainLayer::onStarReachDestination(BezierStar* star) {
    ++devilStarsArrived;
    handleStarEffect(star);
    handleDevilDead();
    flyingStars.erase(star);
}

// Shared by devil stars and settlement stars. Without level data there are no thresholds, and the
// star's points are not added either.
void Box2dMainLayer::handleStarEffect(BezierStar* star) {
    if (!levelData) return;
    setScore(score + star->getScore());
    const int gold = levelData->getGoldScore();
    // A gold score of zero would divide by zero below, so the bar is left alone.
    if (progressBar && gold != 0) {
        // Capping at gold stops the bar at 100. With gold at 30000 and a score of 20000 the share
        // is 66.67, and the bar is set to the whole percent 66; a negative score gives 0.
        const int reached = std::min(score, gold);
        const float percent = reached < 0 ? 0.0f : 100.0f * static_cast<float>(reached) / static_cast<float>(gold);
        if (percent != progressBar->getPercent()) progressBar->setPercent(static_cast<float>(static_cast<int>(percent)));
    }
    struct Mark {
        int threshold;
        // A reference, so that setting it in the loop writes the layer's own flag and the mark is
        // not loaded again by later stars.
        bool& reached;
        stage::ui::ImageView* image;
    };
    // The order must match kMarkPictures, which the loop reads with the same index.
    Mark marks[] = {{levelData->getBronzeScore(), bronzeReached, bronzeMark},
                    {levelData->getSilverScore(), silverReached, silverMark},
                    {gold, goldReached, goldMark}};
    // The loop does not stop at the first mark, as a single star can carry the score over several
    // thresholds at once.
    for (int i = 0; i < 3; ++i) {
        if (marks[i].reached || score < marks[i].threshold) continue;
        marks[i].reached = true;
        if (marks[i].image) marks[i].image->loadTexture(kMarkPictures[i]);
    }
}

// Called for each devil star that lands. With 6 devils to kill, the sixth kill alone is not
// enough: while 5 stars have landed it returns, and the sixth landing starts the settlement. Each
// unit left then becomes one star with a fixed score.
void Box2dMainLayer::handleDevilDead() {
    if (devilsKilled < devilsToKill || devilStarsArrived < devilsKilled) return;
    enableConfigMenu(false);
    const stage::Vec2 origin = progressBar ? progressBar->convertToWorldSpace({0, 0}) : stage::Vec2{};
    if (isTimed(levelData)) {
        // Each second left becomes a star of 1000 points, so 12 seconds are worth 12000. After a
        // penalty block this can be zero or negative, which the test for less than one star below
        // catches.
        settlementStars = timeLeft;
        settlementStarScore = kSecondSettlementScore;
    } else {
        settlementStars = totalBulletsCount();
        settlementStarScore = kBulletSettlementScore;
    }
    settlementEffects = std::min(settlementStars, kMostSettlementEffects);
    settlementOrigin = origin + stage::Vec2{100, 0};
    record("settlement", {{"stars", std::max(settlementStars, 0)}, {"points", settlementStarScore}});
    // With nothing left over no settlement star will land, so the check that the last of them
    // would request has to be requested here.
    if (settlementStars < 1) {
        readyToCheckScore(kScoreCheckingDelayed);
        return;
    }
    // The clock has to stand still from here on: its seconds are already turned into stars, and
    // the label now follows their landings.
    stopTimer();
    stopMultiBullet();
    stopCountDown();
    for (int i = 0; i < settlementStars; ++i) {
        BezierStar* star = BezierStar::create(settlementStarScore, settlementOrigin, origin, this,
                                              &Box2dMainLayer::onSettlementStarReachDestination);
        star->setPosition(settlementOrigin);
        star->setVisible(false);
        addChild(star);
        flyingStars.insert(star);
    }
    // Starts the first effect; onScoreEffectAnimationFinished chains the others one after another.
    if (settlementEffects > 0) playScoreEffectAnimation(settlementStarScore, settlementOrigin);
}

// The label counts down what is still in the air: with 12 stars the first landing shows 11. The
// points are added before the last landing requests the check, so the check sees the full score.
void Box2dMainLayer::onSettlementStarReachDestination(BezierStar* star) {
    ++settlementStarsArrived;
    handleStarEffect(star);
    const int remaining = std::max(settlementStars - settlementStarsArrived, 0);
    isTimed(levelData) ? showCountDownLabel(remaining) : showBulletsCountLabel(remaining);
    if (settlementStarsArrived >= settlementStars) readyToCheckScore(kScoreCheckingDelayed);
    flyingStars.erase(star);
}

// The movement is chosen by the number itself, "3000" for a settled bullet, so a new score value
// needs a movement of that name in the armature. Points do not depend on this effect; the stars
// carry them.
void Box2dMainLayer::playScoreEffectAnimation(int value, const stage::Vec2& point) {
    stage::Armature* effect = stage::Armature::create("tan200");
    if (!effect) return;
    effect->setPosition(point);
    addChild(effect, kScoreEffectZ);
    effect->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
            onScoreEffectAnimationFinished(armature, type, movement);
        });
    effect->getAnimation()->play(std::to_string(value), 0);
}

void Box2dMainLayer::onScoreEffectAnimationFinished(stage::Armature*, stage::MovementEventType type,
                                                    const std::string&) {
    // The effect stays where it ended; the settlement plays it again and
    // again, once per settled star up to five.
    if (type != stage::MovementEventType::Complete || settlementEffects <= 0) return;
    // With 3 effects planned, the first and second completions each start another and the third
    // starts none.
    ++settlementEffectsPlayed;
    if (settlementEffectsPlayed < settlementEffects) playScoreEffectAnimation(settlementStarScore, settlementOrigin);
}

// ---- The countdown -------------------------------------------------------------

void Box2dMainLayer::startCountDown() {
    // Unscheduling first keeps a repeated start from leaving the old schedule in place.
    stopCountDown();
    schedule(&Box2dMainLayer::countDown, 1.0f);
}

void Box2dMainLayer::stopCountDown() { unschedule(&Box2dMainLayer::countDown); }

// Runs once a second. From 1 second left it shows 00:00 first and then ends the play.
void Box2dMainLayer::countDown(float) {
    --timeLeft;
    showCountDownLabel(timeLeft);
    record("countdown", {{"seconds", timeLeft}});
    if (timeLeft <= 0) onTimeRanOut();
}

// Reached from the last tick and from a penalty block that uses up the clock, so it stops the
// countdown itself.
void Box2dMainLayer::onTimeRanOut() {
    stopCountDown();
    // The last devil died in time: its star settles the play with the
    // seconds that were left, and that check counts the star's points.
    if (isSettling()) return;
    readyToCheckScore(kScoreCheckingImmediate);
}

// True while the devils are all killed but points are still under way, either from devil stars or
// from settlement stars. With 6 of 6 killed and 5 stars landed, a clock reaching zero must not cut
// off the sixth star's points.
bool Box2dMainLayer::isSettling() const {
    if (devilsKilled < devilsToKill) return false;
    return devilStarsArrived < devilsKilled || settlementStarsArrived < settlementStars;
}

// Does nothing in levels without a time limit. 75 seconds read as 01:15. The label is made on the
// first call that finds sceneUI and reused afterwards.
void Box2dMainLayer::showCountDownLabel(int seconds) {
    if (!isTimed(levelData)) return;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", seconds / 60, seconds % 60);
    // The label takes at most nine characters.
    const std::string text = std::string(buffer).substr(0, 9);
    if (countDownLabel) {
        countDownLabel->setString(text);
        return;
    }
    if (!sceneUI) return;
    countDownLabel = stage::ui::LabelAtlas::create();
    // The glyph strip starts at '-', and by character order it runs on through the digits to the
    // ':' that the text needs.
    countDownLabel->setProperty(text, kCountDownFont, 17, 29, '-');
    countDownLabel->setPosition(108.8f, 907.2f + topOffset);
    sceneUI->addWidget(countDownLabel);
}

// ---- The final check -------------------------------------------------------------

void Box2dMainLayer::readyToCheckScore(ScoreCheckingStatus status) {
    // Two ends of one play (the clock and the settlement, say) ask for one check.
    if (scoreCheckRequested) return;
    scoreCheckRequested = true;
    scoreCheckingStatus = status;
    // The end of the chain decides.
    if (controller->isBombChainPlaying()) return;
    // Asked and answered: a later chain's end has nothing left to check.
    scoreCheckingStatus = kScoreCheckingNone;
    if (status == kScoreCheckingDelayed) {
        delayToCheckScore();
    } else if (status == kScoreCheckingImmediate) {
        checkScore(0);
    }
}

// The schedule repeats, so checkScore must unschedule itself to run once.
void Box2dMainLayer::delayToCheckScore() { schedule(&Box2dMainLayer::checkScore, kCheckDelay); }

// If no check was requested during the chain the status is none and nothing happens. Otherwise the
// postponed check runs now, delayed or at once as first asked.
void Box2dMainLayer::onBombChainFinished() {
    if (scoreCheckingStatus == kScoreCheckingDelayed) {
        delayToCheckScore();
    } else if (scoreCheckingStatus == kScoreCheckingImmediate) {
        checkScore(0);
    }
    scoreCheckingStatus = kScoreCheckingNone;
}

// Decides the play from the kill counters and the score. It first stops shooting and the timers,
// so neither value is moved by them while the result is shown. The float is unused, which lets
// onBombChainFinished and readyToCheckScore call it directly with 0.
void Box2dMainLayer::checkScore(float) {
    shootingEnabled = false;
    unschedule(&Box2dMainLayer::checkScore);
    stopTimer();
    stopMultiBullet();
    stopCountDown();
    // The cannon's buttons no longer answer: no hand points at them over the panels.
    hideHintArrow();
    GameManager* manager = GameManager::sharedManager();
    // Read before storeSuccess writes the new stars, as the success panel receives both the old
    // and the new number.
    previousStars = manager->getStar(worldId, levelId);
    stars = levelData ? starsFor(score, *levelData) : 0;
    enableConfigMenu(false);
    // Killing the devils is not enough: a score below bronze gives 0 stars and fails the play.
    // Missing level data also gives 0.
    const bool success = devilsKilled == devilsToKill && stars > 0;
    nlohmann::json fields{{"success", success}, {"score", score}, {"stars", stars}, {"previous", previousStars}};
    if (!success) fields["reason"] = GameFailLayer::reasonKey(failReason());
    record("check", fields);
    if (!success) {
        showGameFailedLayer();
        // The purchase answer of the fail panel resumes the controller.
        controller->pause();
        StatisticsManager::sharedManager()->onFailed(worldId, levelId, nullptr);
        return;
    }
    storeSuccess();
}

// Saves the result at once, while the success panel waits for the end of the animation started
// here. Leaving during the animation therefore does not lose the stars.
void Box2dMainLayer::storeSuccess() {
    GameManager* manager = GameManager::sharedManager();
    manager->setStar(worldId, levelId, stars);
    playGameSetAnimation();
    manager->setScore(worldId, levelId, score);
    int nextWorld = 0, nextLevel = 0;
    getNextLevel(nextWorld, nextLevel);
    // The first level of the next world opens with the stars, not here.
    if (GameLevelManager* levels = manager->getGameLevelManager();
        levels && nextWorld == worldId && !levels->isLevelUnlocked(nextWorld, nextLevel)) {
        levels->unlockLevel(nextWorld, nextLevel);
    }
    manager->addStrength(1);
    StatisticsManager::sharedManager()->onCompleted(worldId, levelId);
}

// Worked out from the live counters, for the check event and again for the fail panel, so
// devilsKilled must not be reset between the two. With enough kills only the score can be at
// fault.
GameFailReason Box2dMainLayer::failReason() const {
    if (devilsKilled >= devilsToKill) return GameFailReason::kScoreBelowBronze;
    return isTimed(levelData) ? GameFailReason::kOutOfTime : GameFailReason::kOutOfBullets;
}

void Box2dMainLayer::playGameSetAnimation() {
    // The member doubles as the "already playing" mark and is cleared when the animation
    // completes.
    if (gameSetArmature) return;
    gameSetArmature = stage::Armature::create("gameset");
    if (!gameSetArmature) return;
    gameSetArmature->setPosition(windowCentre());
    addChild(gameSetArmature);
    gameSetArmature->getAnimation()->setMovementEventListener(
        [this](stage::Armature* armature, stage::MovementEventType type, const std::string& movement) {
            onGameSetAnimationFinished(armature, type, movement);
        });
    gameSetArmature->getAnimation()->play("gameset", 0);
}

void Box2dMainLayer::onGameSetAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                                const std::string&) {
    if (type != stage::MovementEventType::Complete) return;
    removeArmature(armature);
    gameSetArmature = nullptr;
    // Passes on what checkScore left in the members, so score, stars and previousStars have to
    // survive until the animation ends.
    showGameSuccessLayer(score, stars, previousStars);
}

// ---- The result panels -------------------------------------------------------------

void Box2dMainLayer::showGameSuccessLayer(int finalScore, int finalStars, int storedStars) {
    // A panel still attached to this layer is kept as it is; one that has lost its parent is
    // cleaned up and built anew.
    if (successLayer) {
        if (successLayer->getParent() == this) return;
        removeGameSuccessLayer();
    }
    GameGlobal::playSound(kPopoutSound);
    successLightArmature = stage::Armature::create("xuanzhuanguang");
    if (successLightArmature) {
        addChild(successLightArmature);
        successLightArmature->setPosition(windowCentre());
        successLightArmature->getAnimation()->play("Animation1");
    }
    animatedMask()->show(this, GameGlobal::zeroPoint, kPanelZ);
    int nextWorld = 0, nextLevel = 0;
    getNextLevel(nextWorld, nextLevel);
    // A zero world or level stands for no next level, and the panel is told so.
    const bool hasNext = nextWorld > 0 && nextLevel > 0;
    successLayer = GameSuccessLayer::create(worldId, levelId, finalScore, finalStars, storedStars, hasNext);
    if (successLayer) {
        successLayer->registerListener(this);
        addPanel(successLayer, kPanelZ);
    }
    playLevelPopoutAnimation();
}

// Panel and light are tested separately, because either may have failed to be created. The
// listener is taken off before the panel goes, so it no longer reports to this layer.
void Box2dMainLayer::removeGameSuccessLayer() {
    if (successLayer) {
        successLayer->unregisterListener();
        removePanel(successLayer);
        successLayer = nullptr;
    }
    if (successLightArmature) {
        successLightArmature->getAnimation()->stop();
        successLightArmature->removeFromParent();
        successLightArmature = nullptr;
    }
    removeLevelPopoutArmature();
}

void Box2dMainLayer::showGameFailedLayer() {
    if (failLayer) {
        if (failLayer->getParent() == this) return;
        removeGameFailedLayer();
    }
    GameGlobal::playSound(kGameOverSound);
    GameGlobal::playSound(kPopoutSound);
    animatedMask()->show(this, GameGlobal::zeroPoint, kPanelZ);
    failLayer = GameFailLayer::create(worldId, levelId, failReason());
    if (!failLayer) return;
    failLayer->registerListener(this);
    addPanel(failLayer, kPanelZ);
}

void Box2dMainLayer::removeGameFailedLayer() {
    if (!failLayer) return;
    failLayer->unregisterListener();
    removePanel(failLayer);
    failLayer = nullptr;
}

void Box2dMainLayer::onSuccessLayerSelectedGoHomeButton() {
    GameGlobal::playSound(kCloseSound);
    animatedMask()->hide(false);
    removeGameSuccessLayer();
    goBackHome();
}

void Box2dMainLayer::onSuccessLayerSelectedRestartButton() {
    GameGlobal::playSound(kClickSound);
    // Tested before anything is closed: without strength the success panel stays in place and can
    // still be answered.
    if (!hasStrength()) {
        showLackStrengthLayer();
        return;
    }
    animatedMask()->hide(true);
    removeGameSuccessLayer();
    readyToRestart();
}

void Box2dMainLayer::onSuccessLayerSelectedNextLevelButton() {
    GameGlobal::playSound(kClickSound);
    if (!hasStrength()) {
        showLackStrengthLayer();
        return;
    }
    removeGameSuccessLayer();
    // The world comparison below comes after this call, so reset has to leave worldId at the level
    // just finished.
    reset();
    int nextWorld = 0, nextLevel = 0;
    getNextLevel(nextWorld, nextLevel);
    // Within the same world the next level's info is shown; when the next level belongs to another
    // world, the ending animation of the finished one plays instead.
    if (nextWorld == worldId) {
        showLevelInfoLayer(true);
        nextLevelMode = true;
    } else {
        showEndingAnimationLayer(worldId);
    }
}

void Box2dMainLayer::onFailLayerLeaveSelected() {
    GameGlobal::playSound(kCloseSound);
    animatedMask()->hide(false);
    removeGameFailedLayer();
    goBackHome();
}

// Continues the same play: score, kills and landed stars are kept, and what checkScore shut down
// is opened again. In a timed level the clock restarts at 20 seconds; otherwise 5 bullets of the
// default type are given.
void Box2dMainLayer::onFailLayerPurchaseSelected() {
    GameGlobal::playSound(kClickSound);
    animatedMask()->hide(false);
    removeGameFailedLayer();
    // A new chance: its end is checked again.
    scoreCheckRequested = false;
    shootingEnabled = true;
    enableConfigMenu(true);
    controller->resume();
    if (!levelData) return;
    if (isTimed(levelData)) {
        // The total time is set along with the time left, and the countdown has to be started
        // again because checkScore stopped it.
        gameTime = timeLeft = kContinueSeconds;
        showCountDownLabel(timeLeft);
        startCountDown();
        return;
    }
    // Cleared first, so the 5 bullets replace whatever the map held instead of adding to it.
    defaultBullets.clear();
    defaultBullets[defaultBulletType] = kContinueBullets;
    showBulletsCountLabel(getDefaultBulletsCount());
}

void Box2dMainLayer::onFailLayerRestartSelected() {
    GameGlobal::playSound(kClickSound);
    if (!hasStrength()) {
        showLackStrengthLayer();
        return;
    }
    animatedMask()->hide(true);
    removeGameFailedLayer();
    readyToRestart();
}

}  // namespace zavro
