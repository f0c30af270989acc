// The battle scene on the game's own levels and assets, headless at 60
// frames a second: the start sequence, pause and resume, restarts, the next
// level in the same layer, going home, the application going away and
// coming back, and the desktop keys.
#include "battle/main/Box2dMainLayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include "app/GameManager.h"
#include "app/GameSound.h"
#include "app/ResourceManager.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/BattleNavigation.h"
#include "battle/main/Box2dMainScene.h"
#include "battle/panels/GameSuccessLayer.h"
#include "battle/panels/LevelInfoLayer.h"
#include "data/GameLevelData.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineEvents.h"
#include "engine/base/RefPtr.h"
#include "engine/base/TypeName.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/sound/SoundEngine.h"
#include "engine/sprites/PictureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "progress/GameLevelManager.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/NotificationNames.h"
#include "support/EventRecord.h"
#include "widgets/MaskLayer.h"

namespace zavro {
namespace {

// The fixed length of a frame in seconds. Frame counts below follow from it: 60 frames are one
// second, 90 are one and a half.
constexpr float kFrame = 1.0f / 60;

// The layer's state in view.
class Battle : public Box2dMainLayer {
public:
    using Box2dMainLayer::configMenuBusy;
    using Box2dMainLayer::configWidget;
    using Box2dMainLayer::levelInfoLayer;
    using Box2dMainLayer::loseStrengthHintLayer;
    using Box2dMainLayer::rotateClockwise;
    using Box2dMainLayer::strengthHintLayer;
    using Box2dMainLayer::levelPopoutArmature;
    using Box2dMainLayer::successLayer;
    using Box2dMainLayer::topWidget;
};

// The texts of the top bar's digit labels in the small font of the level number.
std::vector<std::string> smallDigitsOnTopBar(Battle* layer) {
    // Stays empty when the layer has no top bar, so a caller comparing whole lists sees a missing
    // bar as a difference and not as a crash.
    std::vector<std::string> texts;
    if (!layer->topWidget) return texts;
    for (stage::Node* child : layer->topWidget->getChildren()) {
        auto* label = dynamic_cast<stage::LabelAtlas*>(child);
        // The font file tells the level number apart from other digit labels on the bar. Two
        // matching labels would give two entries, which exposes an old number left beside a new
        // one.
        if (label && label->getCharMapFile() == "GameImages/font/13x21.png") texts.push_back(label->getString());
    }
    return texts;
}

// Runs a battle on the built game assets, with the process-wide singletons cleared before and
// after each test. Tests drive the layer by taps, keys, notifications or direct calls to its panel
// callbacks, advance the backend by frames, and read the outcome from the layer, the store, the
// recorded events and the recorded sound calls.
class Box2dMainLayerTest : public ::testing::Test {
protected:
    // The store path and asset root are set before forget() drops the shared manager, so the
    // manager created next starts with both in place. The recording sound engine is installed
    // before GameSound::init, so that calls made from there on are recorded.
    void SetUp() override {
        stage::KeyValueStore::setPath(":memory:");
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        forget();
        auto recording = std::make_unique<stage::RecordingSoundEngine>();
        // The raw pointer is taken before the engine is moved away; after the move the unique_ptr
        // is empty and SoundEngine owns the object.
        sounds = recording.get();
        stage::SoundEngine::install(std::move(recording));
        events.listen();
        GameSound::init();
    }

    // The listener is removed first, so that clearing the scenes no longer records events into
    // this fixture. The scene makers, asset root and store path are static and would otherwise
    // carry over into the next test. Once the sound engine is replaced, the sounds pointer must
    // not be used again.
    void TearDown() override {
        stage::EngineEvents::setListener({});
        forget();
        BattleNavigation::setLevelSceneMaker(nullptr);
        BattleNavigation::setWorldSceneMaker(nullptr);
        stage::SoundEngine::install(nullptr);
        stage::FileUtils::setAssetRoot("");
        stage::KeyValueStore::setPath("");
    }

    // Drops the state that outlives a test: scenes, layout actions, pictures, armatures, key
    // handlers and the shared manager. One test also calls it between two levels, and pointers
    // into any of these are invalid afterwards.
    static void forget() {
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
        stage::PictureCache::getInstance().purge();
        stage::ArmatureDataManager::getInstance().purge();
        stage::KeyboardDispatcher::getInstance().removeAllHandlers();
        GameManager::purgeSharedManager();
    }

    // Fetches the shared manager on each call instead of keeping a pointer, because forget() and
    // one of the tests purge it and a kept one would dangle.
    GameManager& manager() { return *GameManager::sharedManager(); }
    UserDefaultsDataManager& store() { return *manager().getUserDefaultsDataManager(); }

    // The battle of a level, its resources loaded as the loading screen
    // does, on a scene of its own as Box2dMainScene puts it.
    Battle* enter(int world, int level, const std::vector<int>& items = {}) {
        manager().getResourceManager()->loadAllGameResources(false, world, level, std::function<void()>{});
        // Items go in before the layer is created, since they already affect its construction, for
        // instance the length of a timed level.
        for (int item : items) manager().addPurchasedItem(item);
        const GameLevelData* record = manager().getGameLevelManager()->getLevelData(world, level);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a pointer does not allow.
        EXPECT_NE(record, nullptr);
        return show(record);
    }

    // Puts a new battle on a plain scene of its own and runs one frame to get it started. Tests
    // with a hand-written level record call this directly instead of going through enter().
    Battle* show(const GameLevelData* record) {
        stage::Scene* scene = stage::Scene::create();
        layer = stage::createAutoreleased<Battle>(1.0f, record);
        scene->addChild(layer);
        stage::Director::getInstance().runWithScene(scene);
        backend.runFrames(1);
        return layer;
    }

    // A level whose introduction was seen, played up to its first shot.
    Battle* play(int world, int level, const std::vector<int>& items = {}) {
        // The tag marks the introduction as seen and has to be stored before enter(), or the level
        // would open with its panel and stay halted.
        store().setTutorialTag(world, level);
        enter(world, level, items);
        // The layer is halted until ready-go is over, so the end of the halt is the moment when
        // the first shot becomes possible.
        runUntil([this] { return !layer->isHalted(); });
        return layer;
    }

    // Asks done() before each frame, so a condition that already holds runs no frame at all. The
    // default of 1200 frames is 20 seconds of play. done() is asked once more at the end and must
    // therefore have no side effects. A failed ASSERT leaves this helper only; the calling test
    // carries on.
    void runUntil(const std::function<bool()>& done, int most = 1200) {
        for (int frame = 0; frame < most && !done(); ++frame) backend.runFrames(1);
        ASSERT_TRUE(done()) << "not within " << most << " frames";
    }

    // A button tapped where the player sees it; the touch arrives with the next frame.
    void tap(stage::Node* button) {
        // The middle of the button's own box, turned into world coordinates, so the tap lands
        // correctly wherever the button's parents have moved it.
        const stage::Size size = button->getContentSize();
        backend.tap(button->convertToWorldSpace({size.width / 2, size.height / 2}));
        backend.runFrames(1);
    }
    void tapPause() { tap(layer->getPauseButton()); }
    // The topmost button of that name on the screen, as a script taps it.
    bool tapNamed(const std::string& name) {
        // Needs a running scene, as it is dereferenced at once. A name that is not found gives
        // false without tapping, which callers turn into a failure with ASSERT_TRUE.
        stage::Node* button = stage::findTouchable(*stage::Director::getInstance().getRunningScene(), {name, {}});
        if (!button) return false;
        backend.tap(stage::touchCentre(*button));
        backend.runFrames(1);
        return true;
    }
    // Both conditions are needed before the pause button can be tapped again: the button is
    // disabled while the menu comes in, and configMenuBusy marks the menu's movement.
    bool menuReady() { return layer->getPauseButton()->isEnabled() && !layer->configMenuBusy; }

    std::vector<nlohmann::json> eventsOf(const std::string& kind) const { return events.of(kind); }

    // "Class shown" / "Class removed", in order.
    std::vector<std::string> panelEvents() const {
        std::vector<std::string> found;
        // Keeps the order of the events, so back() is the latest change; an opened dialog reads
        // "DialogLayer shown".
        for (const nlohmann::json& panel : eventsOf("panel")) {
            found.push_back(panel["class"].get<std::string>() + " " + panel["state"].get<std::string>());
        }
        return found;
    }

    // Counts played effects only: a preload of the same file does not make this true.
    bool played(const std::string& sound) const {
        for (const stage::SoundCall& call : sounds->calls()) {
            if (call.path == sound && call.op == "playEffect") return true;
        }
        return false;
    }

    // Members are built in this order and destroyed in reverse, so the backend exists before the
    // others and outlives them.
    stage::HeadlessBackend backend{kFrame};
    // Not owned: it points into the engine installed by SetUp and is valid until TearDown replaces
    // that engine.
    stage::RecordingSoundEngine* sounds = nullptr;
    test::EventRecord events;
    // The battle last put on the screen by show(); the fixture does not own it.
    Battle* layer = nullptr;
};

TEST_F(Box2dMainLayerTest, TheSceneHoldsOneBattleAndUnloadsTheLevelWhenItGoes) {
    manager().getResourceManager()->loadAllGameResources(false, 1, 1, std::function<void()>{});
    // One of the common battle files serves as the sign that the level's resources are loaded; the
    // ASSERT below makes sure it was registered to begin with, or its absence at the end would
    // prove nothing.
    const std::string common = ResourceManager::commonBattleFiles().front();
    ASSERT_TRUE(stage::ArmatureDataManager::getInstance().isRegistered(common));
    {
        // The inner block limits the life of this reference, so that the scene can go before the
        // last check.
        stage::RefPtr<Box2dMainScene> scene(Box2dMainScene::create(manager().getGameLevelManager()->getLevelData(1, 1)));
        ASSERT_NE(scene.get(), nullptr);
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        EXPECT_EQ(scene->getChildren().front(), scene->getMainLayer());
        EXPECT_EQ(scene->getMainLayer()->getWorldId(), 1);
        EXPECT_TRUE(stage::ArmatureDataManager::getInstance().isRegistered(common));
    }
    // The end of the block drops the test's own reference; draining the pool lets go of the one
    // still held there, and with the scene gone the common file must be unregistered.
    stage::AutoreleasePool::current().drain();
    EXPECT_FALSE(stage::ArmatureDataManager::getInstance().isRegistered(common));
}

// ---- The start sequence ----------------------------------------------

struct Intro {
    int world, level;
    bool seen;               // the level's tutorial tag was set before
    std::string firstPanel;  // the panel that opens first; empty: straight to ready-go
};

class StartSequence : public Box2dMainLayerTest, public ::testing::WithParamInterface<Intro> {};

// Follows the start from the first frame to the first possible shot. An unseen level waits behind
// its panel, a seen one goes straight on, and both must end with the tag stored, one "ready"
// event, a battery and an enabled pause button.
TEST_P(StartSequence, OpensTheIntroductionOnceThenPlaysReadyGo) {
    const Intro intro = GetParam();
    if (intro.seen) store().setTutorialTag(intro.world, intro.level);
    enter(intro.world, intro.level);
    EXPECT_TRUE(layer->isHalted());
    // The battery is made on the way out of the start sequence, so code running during the
    // introduction must expect null here.
    EXPECT_EQ(layer->getBattery(), nullptr);
    // Ten frames give the panel time to open; for a seen level the same ten frames show that none
    // does.
    backend.runFrames(10);
    std::vector<std::string> panels = panelEvents();
    if (intro.firstPanel.empty()) {
        EXPECT_TRUE(panels.empty());
    } else {
        ASSERT_EQ(panels.size(), 1u);
        EXPECT_EQ(panels[0], intro.firstPanel + " shown");
        EXPECT_TRUE(layer->isHalted()) << "the panel holds the play";
        // The panels answer as when the player closes them.
        if (intro.firstPanel == "DialogLayer") layer->onDialogLayerClosed();
        if (intro.firstPanel == "TutorialLayer") layer->onTutorialLayerClosed();
        if (intro.firstPanel == "DevilTutorialLayer") layer->onDevilTutorialLayerClosed();
        backend.runFrames(1);
    }
    // Both paths meet here: whether or not a panel was closed, the halt has to end by itself once
    // ready-go has played.
    runUntil([this] { return !layer->isHalted(); });
    EXPECT_TRUE(store().getTutorialTag(intro.world, intro.level));
    ASSERT_EQ(eventsOf("ready").size(), 1u);
    EXPECT_EQ(eventsOf("ready")[0], (nlohmann::json{{"world", intro.world}, {"level", intro.level}}));
    EXPECT_NE(layer->getBattery(), nullptr);
    EXPECT_TRUE(layer->getPauseButton()->isEnabled());
    EXPECT_TRUE(played("GameSound/ready_go.mp3"));
}

// Levels 1-1 and 1-2 appear both unseen and seen, which ties the skipped panel to the stored tag
// and not to the level. The three unseen rows cover the three kinds of first panel.
INSTANTIATE_TEST_SUITE_P(Levels, StartSequence,
                         ::testing::Values(Intro{1, 1, false, "DialogLayer"}, Intro{1, 1, true, ""},
                                           Intro{1, 2, false, "TutorialLayer"}, Intro{1, 2, true, ""},
                                           Intro{1, 3, false, "DevilTutorialLayer"}));

TEST_F(Box2dMainLayerTest, TheDialogLeadsToTheLevelsTutorialThenReadyGo) {
    // This level has two panels in a row. The tag must wait for the second one to close, so that
    // leaving in between shows the introduction again.
    enter(2, 1);
    backend.runFrames(2);
    layer->onDialogLayerClosed();
    backend.runFrames(2);
    EXPECT_EQ(panelEvents(),
              (std::vector<std::string>{"DialogLayer shown", "DialogLayer removed", "DevilTutorialLayer shown"}));
    EXPECT_FALSE(store().getTutorialTag(2, 1)) << "set when the tutorial closes";
    layer->onDevilTutorialLayerClosed();
    runUntil([this] { return !layer->isHalted(); });
    EXPECT_TRUE(store().getTutorialTag(2, 1));
}

TEST_F(Box2dMainLayerTest, PlayCostsOneStrengthAndTheLevelIsBuilt) {
    // Read before play(), because the strength is taken on the way to the first shot.
    const int before = manager().getStrength();
    play(1, 1);
    EXPECT_EQ(manager().getStrength(), before - 1);
    EXPECT_EQ(layer->getDevilsToKill(), 2);
    EXPECT_TRUE(layer->isShootingEnabled());
    EXPECT_EQ(layer->getWorldId(), 1);
    EXPECT_EQ(layer->getLevelId(), 1);
}

// ---- Pause and resume ----------------------------------------------------

TEST_F(Box2dMainLayerTest, ThePauseButtonHaltsThePlayUnderTheMenuAndBringsItBack) {
    play(1, 1);
    // Follows the halt through the layer, the physics controller and the battery, which each keep
    // a paused state of their own and must agree in both directions.
    tapPause();
    EXPECT_TRUE(layer->isHalted());
    EXPECT_TRUE(layer->getController()->isPaused());
    EXPECT_TRUE(layer->getBattery()->isBatteryPaused());
    EXPECT_EQ(manager().getMaskLayer()->getParent(), layer);
    EXPECT_FALSE(layer->getPauseButton()->isEnabled()) << "until the level panel has dropped";
    tapPause();  // during the menu's animation: nothing
    EXPECT_TRUE(layer->isHalted());
    // Without this wait the next tap would be swallowed like the one during the animation, and the
    // battle would stay paused.
    runUntil([this] { return menuReady(); });
    tapPause();
    EXPECT_FALSE(layer->isHalted());
    EXPECT_FALSE(layer->getController()->isPaused());
    EXPECT_FALSE(layer->getBattery()->isBatteryPaused());
    // The one shared mask has to be taken off the layer again on resume, or it would keep covering
    // the play.
    EXPECT_EQ(manager().getMaskLayer()->getParent(), nullptr);
    EXPECT_FALSE(layer->getPauseButton()->isSelected());
}

TEST_F(Box2dMainLayerTest, TheMusicAndSoundSwitchesAreStored) {
    play(1, 1);
    tapPause();
    runUntil([this] { return menuReady(); });
    // Button_15 switches the music and Button_14 the sound. Their selected state is the reverse of
    // the setting, so one tap selects the button and turns the setting off.
    auto* music = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layer->configWidget, "Button_15");
    auto* sound = stage::ui::UIHelper::seekWidget<stage::ui::Button>(layer->configWidget, "Button_14");
    ASSERT_TRUE(music && sound);
    for (stage::ui::Button* button : {music, sound}) tap(button);
    EXPECT_FALSE(GameSound::musicOn);
    EXPECT_FALSE(GameSound::soundOn);
    EXPECT_FALSE(store().getMusicOn());
    EXPECT_FALSE(store().getSoundOn());
    EXPECT_TRUE(music->isSelected()) << "a selected switch reads off";
    // Accepts a paused track as well as one that is not playing at all, as either is silent.
    EXPECT_TRUE(sounds->isBackgroundMusicPaused() || !sounds->isBackgroundMusicPlaying());
    // The second tap has to bring back all three together: the setting, the look of the button and
    // the music itself.
    tap(music);
    EXPECT_TRUE(GameSound::musicOn);
    EXPECT_FALSE(music->isSelected());
    EXPECT_TRUE(sounds->isBackgroundMusicPlaying());
}

// ---- The application going away -------------------------------------------

TEST_F(Box2dMainLayerTest, GoingToTheBackgroundOpensThePauseMenu) {
    play(1, 1);
    // The notification has the same effect as a tap on the pause button, down to the button's
    // selected state.
    stage::NotificationCenter::getInstance().postNotification(kApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(layer->isHalted());
    EXPECT_TRUE(layer->getPauseButton()->isSelected());
    runUntil([this] { return !layer->configMenuBusy; });
    // Already paused: a second trip changes nothing.
    stage::NotificationCenter::getInstance().postNotification(kApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(layer->isHalted());
    // Coming back must have the sound effects preloaded but must not end the pause; that is left
    // to the player.
    stage::NotificationCenter::getInstance().postNotification(kApplicationWillEnterForegroundNotification);
    bool preloaded = false;
    for (const stage::SoundCall& call : sounds->calls()) {
        preloaded |= call.op == "preloadEffect" && call.path == "GameSound/xuanzhuan.mp3";
    }
    EXPECT_TRUE(preloaded);
    EXPECT_TRUE(layer->isHalted()) << "the player resumes";
}

TEST_F(Box2dMainLayerTest, TheBackgroundDuringTheIntroLeavesItAlone) {
    enter(1, 1);
    // The layer is already halted by its introduction, so a halt alone says nothing here. The mask
    // without a parent is what shows that no pause menu was opened.
    stage::NotificationCenter::getInstance().postNotification(kApplicationDidEnterBackgroundNotification);
    EXPECT_TRUE(layer->isHalted());
    EXPECT_EQ(manager().getMaskLayer()->getParent(), nullptr);
}

// ---- Restart, next level, home ----------------------------------------------

TEST_F(Box2dMainLayerTest, RestartingFromThePauseMenuGoesThroughTheLevelInfoPanel) {
    play(1, 1);
    // Read after the first play has been paid for, so the value expected at the end is one less:
    // the restarted play costs its own strength.
    const int strength = manager().getStrength();
    tapPause();
    runUntil([this] { return menuReady(); });
    ASSERT_TRUE(tapNamed("Button_13"));  // the menu's restart
    ASSERT_NE(layer->loseStrengthHintLayer, nullptr);
    EXPECT_TRUE(layer->isHalted()) << "halted behind the confirmation";
    backend.runFrames(60);              // the confirmation pops up
    ASSERT_TRUE(tapNamed("Button_5"));  // and its yes
    EXPECT_EQ(layer->loseStrengthHintLayer, nullptr);
    ASSERT_NE(layer->levelInfoLayer, nullptr);
    // After the yes the old play is taken down at once, battery and devils included, but the new
    // one waits for the level info panel. In between, getBattery() is null and the layer stays
    // halted.
    EXPECT_TRUE(layer->isRestartPending());
    EXPECT_TRUE(layer->isHalted());
    EXPECT_EQ(layer->getBattery(), nullptr);
    EXPECT_EQ(layer->getDevilsToKill(), 0);
    // Only the background, its extension, the masks and the panel are left.
    for (stage::Node* child : layer->getChildren()) {
        EXPECT_TRUE(child->getZOrder() == -1 || child->getZOrder() == 9 || child->getZOrder() == 10)
            << stage::typeName(typeid(*child)) << " at z " << child->getZOrder();
    }
    backend.runFrames(90);  // the panel's entrance, then play answers
    ASSERT_TRUE(tapNamed("Button_11"));
    runUntil([this] { return !layer->isHalted(); });
    // One "ready" from the first play and one from the restart. The devil count is checked both in
    // the layer and in the controller, since devils left from the first play would make it more
    // than 2.
    EXPECT_EQ(eventsOf("ready").size(), 2u);
    EXPECT_EQ(layer->getDevilsToKill(), 2);
    EXPECT_EQ(layer->getController()->allDevils()->size(), 2u);
    EXPECT_EQ(manager().getStrength(), strength - 1);
    EXPECT_FALSE(layer->isRestartPending());
}

TEST_F(Box2dMainLayerTest, RestartingWithoutStrengthShowsTheStrengthHintAndKeepsThePause) {
    play(1, 1);
    // Uses up all remaining strength, so the confirmed restart cannot be paid for. It must then
    // open the strength hint and leave the paused battle standing, which the battery that is still
    // there shows.
    manager().minusStrength(manager().getStrength());
    tapPause();
    runUntil([this] { return menuReady(); });
    ASSERT_TRUE(tapNamed("Button_13"));
    backend.runFrames(60);
    ASSERT_TRUE(tapNamed("Button_5"));
    EXPECT_NE(layer->strengthHintLayer, nullptr);
    EXPECT_EQ(layer->levelInfoLayer, nullptr);
    EXPECT_TRUE(layer->isHalted());
    EXPECT_NE(layer->getBattery(), nullptr);
    // Buying brings the strength from 0 to 5. Closing the hint afterwards returns to the pause
    // menu and does not start the restart by itself.
    layer->onStrengthHintLayerPurchaseSelected();
    EXPECT_EQ(manager().getStrength(), 5);
    layer->onStrengthHintLayerClosed();
    EXPECT_EQ(layer->strengthHintLayer, nullptr);
    EXPECT_TRUE(layer->isHalted()) << "the pause menu is still open";
}

TEST_F(Box2dMainLayerTest, TheNextLevelIsPlayedInTheSameLayer) {
    play(1, 1);
    // Remembered to prove at the end that the scene still holds the very same layer object,
    // refilled with the next level.
    Battle* first = layer;
    layer->onSuccessLayerSelectedNextLevelButton();
    ASSERT_NE(layer->levelInfoLayer, nullptr);
    EXPECT_TRUE(layer->isNextLevelMode());
    // Calls the panel's answer directly, with world 1 and level 2 as its play button would report
    // them.
    layer->onLevelInfoLayerSelectedPlayButton(1, 2);
    backend.runFrames(2);
    // Level 1-2 introduces its bullet first.
    EXPECT_EQ(panelEvents().back(), "TutorialLayer shown");
    layer->onTutorialLayerClosed();
    runUntil([this] { return !layer->isHalted(); });
    EXPECT_EQ(stage::Director::getInstance().getRunningScene()->getChildren().front(), first);
    EXPECT_EQ(layer->getWorldId(), 1);
    EXPECT_EQ(layer->getLevelId(), 2);
    // The layer's own ids and its level record are updated separately, so both have to name the
    // new level.
    EXPECT_EQ(layer->getLevelData()->getLevelId(), 2);
    EXPECT_TRUE(store().getTutorialTag(1, 2));
    EXPECT_EQ(eventsOf("ready").back(), (nlohmann::json{{"world", 1}, {"level", 2}}));
    EXPECT_EQ(layer->getDevilsToKill(), static_cast<int>(layer->getController()->allDevils()->size()));
}

TEST_F(Box2dMainLayerTest, TheTopBarNamesTheLevelAndTheNextOneOnceItIsPlayed) {
    play(1, 1);
    // Compared as a whole list: a "1-1" left beside the new "1-2" would fail the second check.
    EXPECT_EQ(smallDigitsOnTopBar(layer), std::vector<std::string>{"1-1"});
    layer->onSuccessLayerSelectedNextLevelButton();
    layer->onLevelInfoLayerSelectedPlayButton(1, 2);
    backend.runFrames(2);
    layer->onTutorialLayerClosed();
    runUntil([this] { return !layer->isHalted(); });
    EXPECT_EQ(smallDigitsOnTopBar(layer), std::vector<std::string>{"1-2"});
}

TEST_F(Box2dMainLayerTest, GoingHomeReplacesTheBattleWithTheHomeScene) {
    // A plain scene is enough here, so the real home scene need not be built. TearDown takes the
    // maker away again.
    BattleNavigation::setLevelSceneMaker([](int) { return stage::Scene::create(); });
    play(1, 1);
    tapPause();
    runUntil([this] { return !layer->configMenuBusy; });
    layer->showLoseStrengthHintLayer(LoseStrengthHintHome);
    layer->onLoseStrengthHintLayerConfirmSelected(LoseStrengthHintHome);
    // Confirming the way home gives up the items bought for this play, so the list must be empty
    // straight away.
    EXPECT_TRUE(manager().getPurchasedItems().empty());
    runUntil(
        [] {
            const stage::Scene* running = stage::Director::getInstance().getRunningScene();
            return stage::typeName(typeid(*running)) == "Scene";
        },
        200);
}

// ---- Whole plays ------------------------------------------------------------

// On level 1-1 these two rotations hit the two devils past the wall.
constexpr float kLeftDevil = -11, kRightDevil = 11;

TEST_F(Box2dMainLayerTest, ALevelWonWithBulletsToSpareIsSettledStoredAndUnlocksTheNext) {
    play(1, 1);
    const int strength = manager().getStrength();
    for (float rotation : {kLeftDevil, kRightDevil}) {
        // A press with a bullet still in the air would not fire, so the field has to be empty
        // first.
        runUntil([this] { return layer->getController()->allBullets()->empty(); });
        // Aim and shot follow each other with no frame between them, because the sweeping cannon
        // would turn on by a degree in every frame.
        layer->getBattery()->cannonRotate(rotation);
        layer->onAttack();
    }
    runUntil([this] { return !eventsOf("check").empty(); });
    const nlohmann::json check = eventsOf("check").front();
    EXPECT_EQ(check["success"], true);
    ASSERT_EQ(eventsOf("settlement").size(), 1u);
    EXPECT_EQ(eventsOf("settlement")[0], (nlohmann::json{{"stars", 3}, {"points", 3000}}));
    EXPECT_EQ(check["score"], layer->getScore());
    // A lower bound: 2 devils at 1000 plus 3 times the 3000 points of the settlement make 11000.
    // The play itself may have earned more.
    EXPECT_GE(layer->getScore(), 2 * 1000 + 3 * 3000);
    EXPECT_EQ(manager().getStar(1, 1), 3);
    EXPECT_EQ(manager().getScore(1, 1), layer->getScore());
    // The unlocked levels of world 1 are read again from what was just stored before asking about
    // level 1-2.
    manager().getGameLevelManager()->parseUnlockedLevelsInfo(1);
    EXPECT_TRUE(manager().getGameLevelManager()->isLevelUnlocked(1, 2));
    EXPECT_EQ(manager().getStrength(), strength + 1) << "the play's strength comes back";
    bool completed = false;
    // Other analytics calls may be recorded as well, so the list is searched for one "completed"
    // instead of checking a fixed place.
    for (const nlohmann::json& call : eventsOf("analytics")) completed |= call["call"] == "completed";
    EXPECT_TRUE(completed);
    runUntil([this] { return !panelEvents().empty() && panelEvents().back() == "GameSuccessLayer shown"; });
    // On to the next level from the success panel, in this same layer.
    layer->onSuccessLayerSelectedNextLevelButton();
    EXPECT_EQ(panelEvents().back(), "LevelInfoLayer shown");
    EXPECT_TRUE(layer->isNextLevelMode());
}

TEST_F(Box2dMainLayerTest, TheLevelSignOfAWonLevelHangsAboveTheSuccessPanel) {
    play(1, 1);
    for (float rotation : {kLeftDevil, kRightDevil}) {
        runUntil([this] { return layer->getController()->allBullets()->empty(); });
        layer->getBattery()->cannonRotate(rotation);
        layer->onAttack();
    }
    // Waits until the sign exists, carries its children and has stopped moving; measured during
    // the animation, its position would mean nothing.
    runUntil([this] {
        return layer->levelPopoutArmature && !layer->levelPopoutArmature->getChildren().empty() &&
               !layer->levelPopoutArmature->getAnimation()->isPlaying();
    });
    ASSERT_NE(layer->successLayer, nullptr);
    stage::Node* digits = nullptr;
    for (stage::Node* child : layer->levelPopoutArmature->getChildren()) {
        if (dynamic_cast<stage::LabelAtlas*>(child)) digits = child;
    }
    ASSERT_NE(digits, nullptr);
    auto* card = stage::ui::UIHelper::seekWidgetByName(layer->successLayer->getTouchGroup()->getRootWidget(), "Panel_card");
    // This pointer comes from a search by name and is null when the panel's layout has no such
    // widget, so it is checked before its size is used.
    ASSERT_NE(card, nullptr);
    // The card's top edge is where its "STAGE CLEAR" ribbon begins.
    const float cardTop = card->convertToWorldSpace({0, card->getContentSize().height}).y;
    // Both edges are taken in world coordinates, since the digits and the card hang under
    // different parents. Larger y is higher, so the digits' lower edge must exceed the card's top.
    const float digitsBottom = digits->convertToWorldSpace({0, 0}).y;
    EXPECT_GT(digitsBottom, cardTop) << "the sign's number stands clear of the ribbon";
}

TEST_F(Box2dMainLayerTest, ALevelLostIsContinuedWithFiveBulletsAndTheScoreKept) {
    play(1, 1);
    // Read after the play was paid for. An unchanged value at the fail panel means a lost play
    // does not give its strength back, unlike a won one.
    const int strength = manager().getStrength();
    layer->getBattery()->cannonRotate(kLeftDevil);
    layer->onAttack();
    // The other four go straight up into the wall and back out of the field.
    for (int shot = 0; shot < 4; ++shot) {
        runUntil([this] { return layer->getController()->allBullets()->empty(); });
        layer->getBattery()->cannonRotate(0);
        layer->onAttack();
    }
    runUntil([this] { return !eventsOf("check").empty(); });
    EXPECT_EQ(eventsOf("check").front()["success"], false);
    EXPECT_FALSE(layer->isShootingEnabled());
    runUntil([this] { return !panelEvents().empty() && panelEvents().back() == "GameFailLayer shown"; });
    EXPECT_EQ(manager().getStrength(), strength);
    const int score = layer->getScore();
    // The panel reports a continue once it is paid for.
    layer->onFailLayerPurchaseSelected();
    EXPECT_EQ(panelEvents().back(), "GameFailLayer removed");
    EXPECT_TRUE(layer->isShootingEnabled());
    EXPECT_EQ(layer->getDefaultBulletsCount(), 5);
    EXPECT_EQ(layer->getScore(), score);
    EXPECT_EQ(layer->getDevilsKilled(), 1);
    layer->getBattery()->cannonRotate(kRightDevil);
    layer->onAttack();
    // The first check was the lost one; the continued play has to settle a second time, now with
    // success.
    runUntil([this] { return eventsOf("check").size() == 2; });
    EXPECT_EQ(eventsOf("check").back()["success"], true);
}

TEST_F(Box2dMainLayerTest, AfterAWorldsLastLevelTheEndingPlaysThenTheWorldMapComes) {
    BattleNavigation::setWorldSceneMaker([](int) { return stage::Scene::create(); });
    tinyxml2::XMLDocument document;
    // The level is described in place because its number is what matters: 20 is the last level of
    // a world, where the next-level button leads to the ending instead of the level info panel.
    document.Parse(R"(<level world_id="1" level_id="20" level_type="1" bullets="3" gold_score="3000"/>)");
    auto record = GameLevelData::createWithXMLItem(document.FirstChildElement());
    // Marked as seen, so the level starts without an introduction panel.
    store().setTutorialTag(1, 20);
    show(record.get());
    runUntil([this] { return !layer->isHalted(); });
    layer->onSuccessLayerSelectedNextLevelButton();
    EXPECT_EQ(panelEvents().back(), "EndingAnimationLayer shown");
    // No level follows in this layer, so it must not be left in the mode that waits for one.
    EXPECT_FALSE(layer->isNextLevelMode());
    layer->onEndingAnimationLayerClosed();
    EXPECT_EQ(panelEvents().back(), "EndingAnimationLayer removed");
    runUntil(
        [] {
            const stage::Scene* running = stage::Director::getInstance().getRunningScene();
            return stage::typeName(typeid(*running)) == "Scene";
        },
        200);
}

// Every picture, armature and layout action a play shows is in the assets.
TEST_F(Box2dMainLayerTest, EverythingAPlayShowsIsDrawn) {
    for (int level : {1, 2}) {
        // Clears the caches between the levels, so that what is missing from one level is not
        // reported again under the other.
        forget();
        GameSound::init();
        play(2, level, {10001, 10002, 10003, 10004});
        // The pause menu is opened and closed as well, so its pictures and layout actions are part
        // of the check.
        tapPause();
        runUntil([this] { return menuReady(); });
        tapPause();
        backend.runFrames(400);  // the devils' idle and ink animations
        // Three shots in different directions with two seconds of play after each, to bring up the
        // pictures and animations that come with shooting.
        for (float rotation : {-30.0f, 0.0f, 30.0f}) {
            layer->getBattery()->cannonRotate(rotation);
            layer->onAttack();
            backend.runFrames(120);
        }
        // Compared with an empty list instead of asking empty(), so that a failure prints the
        // names of the missing files.
        EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{}) << "2-" << level;
        EXPECT_EQ(stage::ArmatureDataManager::getInstance().undefinedArmatures(), std::vector<std::string>{});
        EXPECT_EQ(stage::ArmatureDataManager::getInstance().unreadableFiles(), std::vector<std::string>{});
        EXPECT_EQ(stage::ui::LayoutActionManager::getInstance().missingActions(), std::vector<std::string>{});
    }
}

// ---- Rules of the lifecycle ------------------------------------------------

struct Follows {
    // The level asked about and the one expected after it; 0 and 0 mean that none follows.
    int world, level, nextWorld, nextLevel;
};

TEST_F(Box2dMainLayerTest, EveryLevelHasTheNextOneOfItsWorldOrTheFirstOfTheNext) {
    // Within a world the level number goes up by one, and level 20 leads to level 1 of the next
    // world, as 1-20 does to 2-1. After 5-20 nothing follows, which reads 0-0. For 7-3, beyond the
    // five worlds, the level itself comes back.
    const Follows table[] = {{1, 1, 1, 2}, {1, 20, 2, 1}, {4, 20, 5, 1}, {5, 3, 5, 4}, {5, 20, 0, 0}, {7, 3, 7, 3}};
    for (const Follows& f : table) {
        tinyxml2::XMLDocument document;
        document.Parse(("<level world_id=\"" + std::to_string(f.world) + "\" level_id=\"" + std::to_string(f.level) +
                        "\"/>")
                           .c_str());
        auto record = GameLevelData::createWithXMLItem(document.FirstChildElement());
        Box2dMainLayer* battle = Box2dMainLayer::create(1.0f, record.get());
        // Starting at -1 makes sure that getNextLevel really writes both values; even the answer
        // "none" is a written 0.
        int world = -1, level = -1;
        battle->getNextLevel(world, level);
        EXPECT_EQ(world, f.nextWorld) << f.world << "-" << f.level;
        EXPECT_EQ(level, f.nextLevel) << f.world << "-" << f.level;
    }
}

struct Timed {
    // Goes into level_type, which for a timed level holds its length in seconds.
    int seconds;
    std::vector<int> items;
    int expected;
};

TEST_F(Box2dMainLayerTest, ATimedLevelLastsAtLeast18SecondsAnd30MoreWithExtraSupply) {
    // The length is raised to at least 18 first, and item 10002 then adds 30: 10 becomes 18 and
    // then 48, 60 becomes 90. Item 10003 in the last row adds nothing.
    const Timed table[] = {{10, {}, 18}, {10, {10002}, 48}, {18, {}, 18}, {60, {}, 60}, {60, {10002, 10003}, 90}};
    for (const Timed& t : table) {
        // Purging drops the items of the previous row, which would otherwise lengthen the next
        // level too.
        GameManager::purgeSharedManager();
        for (int item : t.items) manager().addPurchasedItem(item);
        tinyxml2::XMLDocument document;
        document.Parse(("<level world_id=\"2\" level_id=\"1\" level_type=\"" + std::to_string(t.seconds) + "\"/>").c_str());
        auto record = GameLevelData::createWithXMLItem(document.FirstChildElement());
        Box2dMainLayer* battle = Box2dMainLayer::create(1.0f, record.get());
        EXPECT_EQ(battle->getGameTime(), t.expected) << t.seconds;
        // Before any frame has run, the time left must equal the full length, bonus included.
        EXPECT_EQ(battle->getTimeLeft(), t.expected) << t.seconds;
    }
}

// The frame lasts 0.5 s, but a bullet at speed 1 may move 0.1 units only. Without the cap it would
// move 0.5.
TEST_F(Box2dMainLayerTest, ALongFrameStepsTheWorldByATenthOfASecond) {
    play(1, 1);
    layer->getBattery()->cannonRotate(0);
    layer->onAttack();
    backend.runFrames(1);
    ASSERT_EQ(layer->getController()->allBullets()->size(), 1u);
    // Slow enough that no step limit of the world's own hides the cap.
    b2Body* body = layer->getController()->allBullets()->front()->getBody();
    body->SetLinearVelocity({0, 1});
    const float before = body->GetPosition().y;
    // The long frame is set after the bullet was fired and its position read, so exactly one such
    // frame lies between the two readings.
    backend.setFixedDt(0.5f);
    backend.runFrames(1);
    EXPECT_NEAR(body->GetPosition().y - before, 0.1f, 0.001f);
}

// ---- The keys of the desktop ------------------------------------------------

TEST_F(Box2dMainLayerTest, KeysDoWhatTheButtonsDo) {
    // Tab turns the cannon, Space fires, P pauses and Back resumes. dispatch() returning true
    // means the key was taken, and the checks after each key show that it had the effect of its
    // button.
    play(1, 1);
    stage::KeyboardDispatcher& keys = stage::KeyboardDispatcher::getInstance();
    const bool clockwise = layer->rotateClockwise;
    EXPECT_TRUE(keys.dispatch("Tab"));
    EXPECT_NE(layer->rotateClockwise, clockwise);
    EXPECT_TRUE(keys.dispatch("Space"));
    EXPECT_EQ(eventsOf("shot").size(), 1u);
    EXPECT_TRUE(keys.dispatch("P"));
    EXPECT_TRUE(layer->isHalted());
    EXPECT_TRUE(layer->getPauseButton()->isSelected());
    // Back is refused no less than a tap would be ignored while the menu still moves, so the test
    // waits for it to settle.
    runUntil([this] { return menuReady(); });
    EXPECT_TRUE(keys.dispatch("Back"));
    EXPECT_FALSE(layer->isHalted());
}

TEST_F(Box2dMainLayerTest, KeysAreIgnoredWhenTheButtonsAre) {
    // Goes through three states in which the cannon's keys must be refused: an open introduction,
    // a menu on its way in, and a panel lying over the menu. dispatch() has to return false there,
    // and no shot may have been recorded by the end.
    stage::KeyboardDispatcher& keys = stage::KeyboardDispatcher::getInstance();
    enter(1, 1);  // the story dialog is up, the play halted
    for (const char* key : {"Space", "Tab", "P", "Back"}) EXPECT_FALSE(keys.dispatch(key)) << key << " in the intro";
    layer->onDialogLayerClosed();
    runUntil([this] { return !layer->isHalted(); });
    tapPause();
    // Paused: the cannon's buttons take nothing, the menu is still dropping.
    for (const char* key : {"Space", "Tab", "P"}) EXPECT_FALSE(keys.dispatch(key)) << key << " while pausing";
    runUntil([this] { return menuReady(); });
    // Opens the confirmation over a menu that is ready, so what refuses P now is the panel and no
    // longer the menu's movement.
    layer->showLoseStrengthHintLayer(LoseStrengthHintHome);
    EXPECT_FALSE(keys.dispatch("P")) << "a panel covers the menu";
    EXPECT_FALSE(keys.dispatch("Space"));
    EXPECT_TRUE(eventsOf("shot").empty());
}

TEST_F(Box2dMainLayerTest, BackClosesThePanelOverThePauseMenuBeforeItResumesThePlay) {
    play(1, 1);
    stage::KeyboardDispatcher& keys = stage::KeyboardDispatcher::getInstance();
    tapPause();
    runUntil([this] { return menuReady(); });
    // Back works from the top down: the first press cancels this panel and leaves the battle
    // halted, and the second one, with the menu on top again, resumes the play.
    layer->showLoseStrengthHintLayer(LoseStrengthHintRestart);
    ASSERT_NE(layer->loseStrengthHintLayer, nullptr);
    backend.runFrames(90);  // the panel has come in
    EXPECT_TRUE(keys.dispatch("Back"));
    EXPECT_EQ(layer->loseStrengthHintLayer, nullptr) << "cancelled, as its cross would";
    EXPECT_TRUE(layer->isHalted()) << "the pause menu is still up";
    // The menu must be ready again before the second press, which goes to the pause button's own
    // action.
    runUntil([this] { return menuReady(); });
    EXPECT_TRUE(keys.dispatch("Back"));
    EXPECT_FALSE(layer->isHalted());
}

}  // namespace
}  // namespace zavro
