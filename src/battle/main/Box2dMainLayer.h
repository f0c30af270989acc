#pragma once
// Box2dMainLayer: the battle screen and its main loop while a level is
// played. It owns the physics controller and steps it every frame (at most
// 0.1 s at a time), hears its reports, drives the cannon, keeps the bullet
// supply and the score, decides success or failure and shows every panel
// over the battle: the start sequence (story dialog, tutorials, ready-go),
// the pause menu, the result panels, the level info, strength and ending
// panels. One layer serves restarts and the next levels of its world.
//
// Its operations live in five files: lifecycle, start sequence and desktop
// keys (Box2dMainLayer.cpp), presentation (Box2dMainLayerPresentation.cpp),
// the panels over the battle (Box2dMainLayerOverlays.cpp), shooting and the
// bullet supply (Box2dMainLayerShooting.cpp), scoring and the end of a play
// (Box2dMainLayerScoring.cpp). Children are owned by the scene graph; the
// layer keeps plain pointers that it clears when it removes the node.
//
// At the desktop: Space is the attack button (also dashing or detonating a
// flying bullet), Tab the direction button, P or the back key (Escape)
// opens and closes the pause menu; each is ignored exactly when the button
// it stands for is.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "battle/cannon/ArtilleryBatteryLayerListener.h"
#include "battle/panels/EndingAnimationLayerObserver.h"
#include "battle/panels/GameFailLayerListener.h"
#include "battle/panels/GameSuccessLayerListener.h"
#include "battle/panels/LevelInfoLayerListener.h"
#include "battle/story/DialogLayerObserver.h"
#include "battle/tutorial/DevilTutorialLayerObserver.h"
#include "battle/tutorial/TutorialLayerObserver.h"
#include "data/Box2dBulletType.h"
#include "engine/armature/MovementEvent.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"
#include "engine/ui/widgets/Widget.h"
#include "physics/Box2dControllerObserver.h"
#include "physics/Box2dObject.h"
#include "shop/LoseStrengthHintLayerObserver.h"
#include "shop/StrengthHintLayerObserver.h"

namespace stage {
class Armature;
class ParticleSystem;
namespace ui {
class Button;
class ImageView;
class LabelAtlas;
class LayoutAction;
class LoadingBar;
class TouchGroup;
}  // namespace ui
}  // namespace stage

namespace zavro {

class ArtilleryBatteryLayer;
class BezierStar;
class Box2dController;
class DevilTutorialLayer;
class DialogLayer;
class EndingAnimationLayer;
class GameFailLayer;
enum class GameFailReason;
class GameLevelData;
class GameSuccessLayer;
class LevelInfoLayer;
class LoseStrengthHintLayer;
class StrengthHintLayer;
class TutorialLayer;

enum ScoreCheckingStatus : int {
    kScoreCheckingNone = 0,
    kScoreCheckingDelayed = 1,    // check 0.5 s later
    kScoreCheckingImmediate = 2,  // check at once
};

enum MultiBulletStatus : int {
    kMultiBulletNone = 0,
    kMultiBulletReady = 1,
    kMultiBulletFiring = 2,
    kMultiBulletFinished = 3,
};

// A callback handed to a layout action. The layer holds the only strong
// reference; releasing it (or replacing it) means a later end of that
// action calls nothing.
using RetainedCallback = std::shared_ptr<std::function<void()>>;

class Box2dMainLayer : public stage::ColorLayer,
                       public Box2dControllerObserver,
                       public ArtilleryBatteryLayerListener,
                       public GameSuccessLayerListener,
                       public GameFailLayerListener,
                       public LevelInfoLayerListener,
                       public TutorialLayerObserver,
                       public DevilTutorialLayerObserver,
                       public DialogLayerObserver,
                       public StrengthHintLayerObserver,
                       public LoseStrengthHintLayerObserver,
                       public EndingAnimationLayerObserver,
                       public stage::TouchHandler,
                       public stage::KeyboardHandler {
public:
    // The top bar's layout and the height its anchor stands at, above
    // topOffset.
    static constexpr const char* kTopBarLayout = "panelkit/BatteryTopUI/NewUipaibu_1.json";
    static constexpr float kTopBarY = 750;
    // The battle's music: musicFileOf(world) in kMusicFolder.
    static constexpr const char* kMusicFolder = "GameSound/music/";
    static std::string musicFileOf(int world);
    // The pictures the change-bullet panel plays: a power bullet of a kind,
    // the machine gun's start and end.
    static std::string changeBulletPictureOf(Box2dBulletType kind);
    static constexpr const char* kMultiBulletEnterPicture = "GameImages/cannon/change_bullet_effect/7_enter.png";
    static constexpr const char* kMultiBulletFinishPicture = "GameImages/cannon/change_bullet_effect/7_finish.png";
    // The battle's sounds; the first of them, kBattleSounds, the loading
    // screen loads before a play and the battle again after a stay in the
    // background.
    static constexpr const char* kBulletExplodeSound = "GameSound/bullet_explode.mp3";
    static constexpr const char* kBulletChangeSound = "GameSound/bullet_change.mp3";
    static constexpr const char* kDevilDeadSound = "GameSound/devil_dead.mp3";
    static constexpr const char* kDevilDeadSound2 = "GameSound/devil_dead2.mp3";
    static constexpr const char* kBombSound = "GameSound/zhadan.mp3";
    static constexpr const char* kReadyGoSound = "GameSound/ready_go.mp3";
    static constexpr const char* kShootSound = "GameSound/shoot.mp3";
    static constexpr const char* kHitWallSound = "GameSound/hit_wall.mp3";
    static constexpr const char* kRotateSound = "GameSound/xuanzhuan.mp3";
    static constexpr const char* kPopoutSound = "GameSound/ui_popout.mp3";
    static constexpr const char* kCloseSound = "GameSound/ui_close.mp3";
    static constexpr const char* kClickSound = "GameSound/ui_dianji.mp3";
    static constexpr const char* kBulletDeadSound = "GameSound/bullet_dead.mp3";
    static constexpr const char* kIncreaseTimeSound = "GameSound/increase_time.mp3";
    static constexpr const char* kDecreaseTimeSound = "GameSound/decrease_time.mp3";
    static constexpr const char* kSpeedupSound = "GameSound/speedup.mp3";
    static constexpr const char* kAddScoreSound = "GameSound/add_score.mp3";
    static constexpr const char* kGameOverSound = "GameSound/gameover.mp3";
    static constexpr const char* kBattleSounds[] = {
        kBulletExplodeSound, kBulletChangeSound, kDevilDeadSound, kDevilDeadSound2, kBombSound,
        kReadyGoSound, kShootSound, kHitWallSound, kRotateSound,
    };
    // Every sound the battle plays.
    static constexpr const char* kSounds[] = {
        kBulletExplodeSound, kBulletChangeSound, kDevilDeadSound, kDevilDeadSound2, kBombSound,
        kReadyGoSound, kShootSound, kHitWallSound, kRotateSound, kPopoutSound,
        kCloseSound, kClickSound, kBulletDeadSound, kIncreaseTimeSound, kDecreaseTimeSound,
        kSpeedupSound, kAddScoreSound, kGameOverSound,
    };
    // The top bar's marks of the score thresholds reached, its last mark
    // and the timed levels' clock, and its digit fonts.
    static constexpr const char* kLastMarkPicture = "panelkit/BatteryTopUI/zhandoubanUI/0 (7).png";
    static constexpr const char* kClockPicture = "panelkit/BatteryTopUI/zhandoubanUI/0 (1)_time.png";
    static constexpr const char* kCountDownFont = "GameImages/font/17x19.png";
    static constexpr const char* kBulletsFont = "GameImages/font/23x32_Green.png";
    static constexpr const char* kMarkPictures[] = {
        "panelkit/BatteryTopUI/zhandoubanUI/0 (4).png",  // bronze
        "panelkit/BatteryTopUI/zhandoubanUI/0 (5).png",  // silver
        "panelkit/BatteryTopUI/zhandoubanUI/0 (6).png",  // gold
    };
    // The battle's other layouts, its effects and its backdrop.
    static constexpr const char* kReadyGoLayout = "panelkit/ReadyGo/NewUIpao.json";
    static constexpr const char* kConfigLayout = "panelkit/ConfigUI/ConfigUI.json";
    static constexpr const char* kChangeBulletLayout = "panelkit/ChangeBullet/NewUitihuang1.00_1.json";
    static constexpr const char* kDevilDeadParticles = "armature/cannon/diaoluo/fangyuan/fang_B.plist";
    static constexpr const char* kDevilDeadTexture = "armature/cannon/diaoluo/fangyuan/xing1.png";
    static constexpr const char* kSpeedupSmoke = "armature/speedup/ziyan1/14.plist";
    static constexpr const char* kSpeedupSmokeTexture = "armature/speedup/ziyan1/yanyun1.png";
    static constexpr const char* kBulletTrailTexture = "armature/bullet_moving_effect/ssdss1.png";
    static constexpr const char* kBackgroundExtension = "GameImages/background_extension/ex_down.png";
    // The particle file of a kind's trail; empty for a kind without one.
    static std::string bulletTrailFileOf(Box2dBulletType kind);
    // The backdrop armature of a world and its file.
    static std::string backgroundNameOf(int world);
    static std::string backgroundFileOf(int world);
    // The world's backdrop playing at the window's centre, its file
    // registered; null without it. The level editor shows the same one.
    static stage::Armature* createBackground(int world);

    // Null when init fails.
    static Box2dMainLayer* create(float scale, const GameLevelData* levelData);
    Box2dMainLayer();
    ~Box2dMainLayer() override;

    // ---- Lifecycle (Box2dMainLayer.cpp) --------------------------------
    bool init() override;
    bool init(float scale, const GameLevelData* levelData);
    void onEnter() override;
    void onExit() override;
    void draw(stage::Renderer& renderer) override;
    bool onTouchBegan(stage::Touch& touch) override;
    void onTouchMoved(stage::Touch& touch) override;
    void onTouchEnded(stage::Touch& touch) override;
    void registerWithTouchDispatcher();
    bool onKeyPressed(const std::string& key) override;

    void initLevel(const GameLevelData* levelData);
    void initLabel(const GameLevelData* levelData);
    void start();
    void tick(float dt);
    // The play's pause and resume, with the pause menu's animation; they
    // stand in for the engine's node pause and resume, which they use.
    void pause();
    void resume();
    void reset();
    void readyToRestart();
    // The level after (worldId, levelId); (0, 0) after the last one.
    void getNextLevel(int& world, int& level) const;
    void goBackHome();
    void gotoWorldScene(int world);

    void playReadyGoAnimation();
    void onReadyGoAnimationFinished();
    void updateUIAfterTutorial();
    void showTutorialLayer(const GameLevelData* record);
    void removeTutorialLayer();
    void showDevilTutorialLayer(const GameLevelData* record);
    void removeDevilTutorialLayer();
    void showHintArrowOnTutorialLayer();

    void handleApplicationDidEnterBackgroundNotification();
    void handleApplicationWillEnterForegroundNotification();

    // Box2dControllerObserver
    void onHitWall(const stage::Vec2& point) override;                   // presentation
    void onCreateDevil(Box2dDevil* devil) override;                      // lifecycle
    void onCreateBlock(Box2dBlock* block) override;                      // lifecycle
    void onCreateBullet(Box2dBullet* bullet) override;                   // shooting
    void onAllObjectsCreated() override;                                 // lifecycle
    void onDestroyDevils(Box2dObject* source, int count) override;       // scoring
    void onDevilHurt(Box2dBullet* bullet, Box2dDevil* devil) override;   // scoring
    void onDevilDead(Box2dBullet* bullet, Box2dDevil* devil) override;   // scoring
    void onBlockDead(Box2dBullet* bullet, Box2dBlock* block) override;   // scoring
    void onBulletExplode(Box2dBullet* bullet) override;                  // shooting
    void onBulletDead(Box2dBullet* bullet, bool killed) override;        // shooting
    void onBombChainFinished() override;                                 // scoring

    // TutorialLayerObserver, DevilTutorialLayerObserver, DialogLayerObserver
    void onTutorialLayerClosed() override;
    void onDevilTutorialLayerClosed() override;
    void onDialogLayerClosed() override;

    // ---- Shooting, aiming and bullet supply (Box2dMainLayerShooting.cpp) ----
    // ArtilleryBatteryLayerListener
    void onAttack() override;
    void onChangeDirection() override;

    void controlBullet(bool& handled);
    void rotateArtilleryBattery(float dt);
    void initBulletType();
    void loadBullets(const GameLevelData* levelData);
    void initBombShelf();
    void initMultiStatus();
    void stopMultiBullet();
    void onMultiBulletTimeup(float dt);
    bool hasDefaultBullet() const;
    int getDefaultBulletsCount() const;
    void useDefaultBullet();
    bool hasPowerBullet() const;
    int getPowerBulletsCount() const;
    void useDefaultPowerBullet(Box2dBulletType& kind, bool restore);
    int totalBulletsCount() const;
    Box2dBulletType generateRandomBullet() const;
    void generatePowerBullet(Box2dBulletType kind);
    void setEnergy(int value);
    void addEnergy(int amount);
    void handleBulletDead();
    void removeBulletResource(Box2dBullet* bullet);
    void showBulletsCountLabel(int count);
    void addChangeBulletWidget();
    void playChangeBulletAnimation(const std::string& image);
    void onChangeBulletAnimationFinished();
    void onBulletExplosionAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                            const std::string& movement);
    void onBulletDeadAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                       const std::string& movement);
    void showHintArrowOnAttackMenu();
    void showHintArrowOnChangeMenu();
    void hideHintArrow();
    // An attack that fires: the shot along the cannon, and the kind it takes
    // from the supply (a pending power bullet first).
    void fireShot();
    Box2dBulletType takeShotKind();
    // ---- end of shooting ----------------------------------------------

    // ---- Scoring, evaluation and settlement (Box2dMainLayerScoring.cpp) ----
    // GameSuccessLayerListener
    void onSuccessLayerSelectedGoHomeButton() override;
    void onSuccessLayerSelectedRestartButton() override;
    void onSuccessLayerSelectedNextLevelButton() override;
    // GameFailLayerListener
    void onFailLayerLeaveSelected() override;
    void onFailLayerPurchaseSelected() override;
    void onFailLayerRestartSelected() override;

    void setScore(int value);
    void playEvaluationAnimation(const stage::Vec2& position, int count);
    void addDevilStarEffect(int value, const stage::Vec2& from);
    void onStarReachDestination(BezierStar* star);
    void handleStarEffect(BezierStar* star);
    void handleDevilDead();
    void onSettlementStarReachDestination(BezierStar* star);
    void playScoreEffectAnimation(int value, const stage::Vec2& point);
    void onScoreEffectAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                        const std::string& movement);
    void startCountDown();
    void stopCountDown();
    void countDown(float dt);
    void showCountDownLabel(int seconds);
    void readyToCheckScore(ScoreCheckingStatus status);
    void delayToCheckScore();
    void checkScore(float dt);
    void playGameSetAnimation();
    void onGameSetAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                    const std::string& movement);
    void showGameSuccessLayer(int score, int stars, int previousStars);
    void removeGameSuccessLayer();
    void showGameFailedLayer();
    void removeGameFailedLayer();
    // A speed-up devil's death quickens the sweep and scores nothing; a won
    // check stores the result, unlocks the next level and pays back.
    void onSpeedUpDevilDead(Box2dDevil* devil);
    void storeSuccess();
    // Every devil is dead and the stars that end the play still fly: the
    // last of them asks for the check.
    bool isSettling() const;
    // The countdown or a penalty block took the last second.
    void onTimeRanOut();
    GameFailReason failReason() const;
    // ---- end of scoring -----------------------------------------------

    // ---- Presentation (Box2dMainLayerPresentation.cpp) -----------------
    void initSceneUI(int world, const std::string& music);
    void initBackground(int world);
    void initProgressUI(int levelType);
    void initConfigUI();
    void enableConfigMenu(bool on);
    void playConfigMenuUnfoldAnimation();
    void playConfigMenuFoldAnimation();
    void onConfigMenuAnimationFinished();
    void touchEvent(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void onItemSelected(stage::ui::Widget* sender, stage::ui::TouchEventType type);
    void playBackgroundMusic(const std::string& name);
    void playBulletDeadSoundEffect();
    void startTimer(float dt);
    void stopTimer();
    void onReadyToPlayDevilAnimation(float dt);
    void randomPlayingDevilAnimation();
    void onReadyToPlayDevilSpecialAnimation(float dt);
    void randomPlayingDevilSpecialAnimation();
    void generateRandomNumbers(int count, int howMany, std::vector<int>& out) const;
    void playAllInkJetEffect(float dt);
    void onInkJetShowEvent(stage::Armature* armature, stage::MovementEventType type, const std::string& movement);
    void removeInkJetEffect(Box2dDevil* devil);
    void removeAllInkJetEffect();
    void playDevilDeadAnimation(Box2dDevil* devil);
    void onDevilDeadAnimationFinished(Box2dDevil* devil);
    void playBlockDeadAnimation(Box2dBlock* block);
    // The two bullet effects end in onBulletDeadAnimationFinished and
    // onBulletExplosionAnimationFinished (shooting), which remove them.
    void playBulletDeadAnimation(Box2dBullet* bullet);
    void playBulletExplosionAnimation(Box2dBullet* bullet);
    void addDevilDeadParticle(const stage::Vec2& position);
    void playPositiveTimeAnimation();
    void playNegativeTimeAnimation();
    void playSpeedupAnimation(const stage::Vec2& position);
    void removeArmature(stage::Armature* armature);
    void playLevelPopoutAnimation();
    void onLevelPopoutAnimationFinished(stage::Armature* armature, stage::MovementEventType type,
                                        const std::string& movement);
    void removeLevelPopoutArmature();
    void addBulletMovingParticle(Box2dBullet* bullet);
    void updateBulletsParticle();

    // ---- Overlays (Box2dMainLayerOverlays.cpp) -------------------------
    // LevelInfoLayerListener
    void onLevelInfoLayerAnimationFinished(int world, int level) override;
    void onLevelInfoLayerClosed() override;
    void onLevelInfoLayerDealloced() override;
    void onLevelInfoLayerSelectedPlayButton(int world, int level) override;
    // StrengthHintLayerObserver, LoseStrengthHintLayerObserver
    void onStrengthHintLayerClosed() override;
    void onStrengthHintLayerPurchaseSelected() override;
    void onLoseStrengthHintLayerCancelSelected() override;
    void onLoseStrengthHintLayerConfirmSelected(LoseStrengthHintLayerType type) override;
    // EndingAnimationLayerObserver
    void onEndingAnimationLayerClosed() override;

    void showLevelInfoLayer(bool next);
    void removeLevelInfoLayer();
    void showStrengthHintLayer();
    void showLackStrengthLayer();
    void removeStrengthHintLayer();
    void showLoseStrengthHintLayer(LoseStrengthHintLayerType type);
    void removeLoseStrengthHintLayer();
    void showEndingAnimationLayer(int world);
    void removeEndingAnimationLayer();

    // ---- What tests and the desktop look at ----------------------------
    Box2dController* getController() const { return controller; }
    ArtilleryBatteryLayer* getBattery() const { return battery; }
    bool isHalted() const { return halted; }
    bool isShootingEnabled() const { return shootingEnabled; }
    bool isNextLevelMode() const { return nextLevelMode; }
    bool isRestartPending() const { return restartPending; }
    int getWorldId() const { return worldId; }
    int getLevelId() const { return levelId; }
    int getScore() const { return score; }
    int getStars() const { return stars; }
    int getDevilsToKill() const { return devilsToKill; }
    int getDevilsKilled() const { return devilsKilled; }
    int getGameTime() const { return gameTime; }
    int getTimeLeft() const { return timeLeft; }
    float getRotateStep() const { return rotateStep; }
    float getTopOffset() const { return topOffset; }
    const GameLevelData* getLevelData() const { return levelData; }
    stage::ui::Button* getPauseButton() const { return pauseButton; }

protected:
    // Every panel over the battle comes and goes through these two, which
    // report it as a "panel" event (class, "shown" or "removed"); showing one
    // hides the pointing hand of the play.
    void addPanel(stage::Node* panel, int zOrder);
    void removePanel(stage::Node* panel);

    Box2dController* controller = nullptr;  // owned
    ArtilleryBatteryLayer* battery = nullptr;
    GameSuccessLayer* successLayer = nullptr;
    GameFailLayer* failLayer = nullptr;
    LevelInfoLayer* levelInfoLayer = nullptr;
    TutorialLayer* tutorialLayer = nullptr;
    DevilTutorialLayer* devilTutorialLayer = nullptr;
    DialogLayer* dialogLayer = nullptr;
    StrengthHintLayer* strengthHintLayer = nullptr;
    LoseStrengthHintLayer* loseStrengthHintLayer = nullptr;
    EndingAnimationLayer* endingAnimationLayer = nullptr;
    stage::ui::TouchGroup* sceneUI = nullptr;   // z 9
    stage::ui::TouchGroup* configUI = nullptr;  // z 13
    stage::ui::LoadingBar* progressBar = nullptr;
    stage::ui::Widget* readyGoWidget = nullptr;  // z 1
    stage::ui::Widget* topWidget = nullptr;
    stage::ui::Widget* configWidget = nullptr;
    stage::ui::Widget* changeBulletWidget = nullptr;
    stage::ui::Button* pauseButton = nullptr;
    stage::ui::ImageView* bronzeMark = nullptr;
    stage::ui::ImageView* silverMark = nullptr;
    stage::ui::ImageView* goldMark = nullptr;
    stage::ui::LabelAtlas* bulletsLabel = nullptr;
    stage::ui::LabelAtlas* countDownLabel = nullptr;
    stage::Armature* backgroundArmature = nullptr;     // z -1
    stage::ui::ImageView* backgroundExtension = nullptr;  // z 9
    stage::Armature* gameSetArmature = nullptr;
    stage::Armature* successLightArmature = nullptr;
    stage::Armature* positiveTimeArmature = nullptr;
    stage::Armature* negativeTimeArmature = nullptr;
    stage::Armature* speedupArmature = nullptr;
    stage::Armature* levelPopoutArmature = nullptr;
    // Walked in the objects' creation order, so that a run replays exactly.
    std::map<Box2dBullet*, stage::ParticleSystem*, ByCreation> bulletParticles;
    stage::ui::LayoutAction* readyGoAction = nullptr;
    RetainedCallback readyGoCallback;
    stage::ui::LayoutAction* changeBulletAction = nullptr;
    RetainedCallback changeBulletCallback;
    stage::ui::LayoutAction* configMenuAction = nullptr;
    RetainedCallback configMenuCallback;
    bool halted = true;
    bool bronzeReached = false;
    bool silverReached = false;
    bool goldReached = false;
    bool rotateClockwise = true;
    bool nextLevelMode = false;
    bool restartPending = false;
    bool changeBulletAnimating = false;
    bool shootingEnabled = true;
    bool configMenuBusy = false;
    bool randomBulletMode = false;
    ScoreCheckingStatus scoreCheckingStatus = kScoreCheckingNone;
    // This chance's check was asked for: it is pending or has run. A play is
    // checked once; a continue or a reset gives the next chance its own.
    bool scoreCheckRequested = false;
    int worldId = 1;
    int levelId = 1;
    int maxEnergy = 2;
    int energy = 0;
    int devilsToKill = 0;
    int devilsKilled = 0;
    int score = 0;
    int stars = 0;
    int previousStars = 0;
    int gameTime = 0;
    int timeLeft = 0;
    int devilStarsArrived = 0;
    int settlementStars = 0;
    int settlementStarsArrived = 0;
    int settlementEffects = 0;
    int settlementEffectsPlayed = 0;
    int settlementStarScore = 0;
    float rotateStep = 0.0f;
    float topOffset = 0.0f;
    std::string backgroundFile;
    std::string musicFile;
    std::map<Box2dBulletType, int> defaultBullets;
    std::map<Box2dBulletType, int> powerBullets;
    const GameLevelData* levelData = nullptr;
    stage::Vec2 settlementOrigin;
    ObjectSet<Box2dDevil> inkJetDevils;
    std::set<BezierStar*> flyingStars;
    std::map<Box2dDevil*, stage::Armature*, ByCreation> inkJetEffects;
    const std::set<int>* purchasedItems = nullptr;
    MultiBulletStatus multiBulletStatus = kMultiBulletNone;
    Box2dBulletType defaultBulletType = kBulletLvse;
    Box2dBulletType batteryBulletType = kBulletLvse;

private:
    void onBackgroundNotification(stage::Ref*);
    void onForegroundNotification(stage::Ref*);
    bool isConfigMenuAnimating() const;
    // Blocks stop or go on moving; bullets and flying stars with them.
    void setMovingObjectsPaused(bool paused);
    // reset(): the devils, blocks and bullets leave the layer; then every
    // child but the background; then the pointers to what left.
    void removePlayObjects();
    void removePanelsAndEffects();
    void clearPlayPointers();
    std::vector<stage::Node*> panelsShown() const;
    void unregisterFromPanels();
    // Whether a tap would reach the cannon's buttons, or the pause button.
    bool batteryAnswers() const;
    bool pauseButtonAnswers() const;
    // Presentation helpers.
    void placeScoreMarks();
    void addItemIcon(int item, int n);
    void togglePause();
    void toggleMusic(stage::ui::Button* button);
    void toggleSound(stage::ui::Button* button);
    // A one-shot armature on the layer; without `finished` it is removed
    // when it completes.
    stage::Armature* playEffect(const std::string& name, const std::string& animation, const stage::Vec2& position,
                                int zOrder, stage::MovementEventListener finished = {});
    stage::Vec2 timeEffectPosition() const;
    // Plays `action` of `file` once and calls through `callback` at its end
    // unless the callback was released by then.
    stage::ui::LayoutAction* playRetained(const std::string& file, const std::string& action,
                                          RetainedCallback& callback, void (Box2dMainLayer::*method)());
    // (worldId, levelId), or the next level in next-level mode.
    void introLevel(int& world, int& level) const;
    void setTutorialTagOfIntroLevel();
    const GameLevelData* introRecord() const;
};

}  // namespace zavro
