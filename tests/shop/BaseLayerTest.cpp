/*
 * Drives the top bar as a player would: the tests tap its buttons, move a fake clock and change
 * strength or items, then read the hearts, the countdown, the gem count and the panels on the
 * scene. The bar reacts to strength changes at once, but to bag changes, check-in results and the
 * paid package only in the next frame, so the tests run frames between acting and checking. Its
 * menu and shop bar are real layouts whose animations also need frames to finish. Sound switches
 * live in GameGlobal and are therefore reset around each test.
 */
#include "shop/BaseLayer.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/GameGlobal.h"
#include "app/GameManager.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Scene.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/menus/Menu.h"
#include "engine/ui/progress/ProgressTimer.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutAction.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "progress/UserDefaultsDataManager.h"
#include "services/AccountManager.h"
#include "services/NotificationNames.h"
#include "shop/BaseLayerListener.h"
#include "shop/CheckinLayer.h"
#include "shop/ShopFixture.h"
#include "shop/ShopLayer.h"
#include "shop/UniqueItemPackageLayer.h"
#include "widgets/HelpLayer.h"
#include "widgets/MessageBoxLayer.h"
#include "widgets/PasterLayer.h"

namespace zavro {
namespace {

using test::kFrame;

// The bar shows a heart's state by its texture file, so these two paths tell full hearts from
// empty ones.
constexpr const char* kHeart = "GameImages/life_panel/life.png";
constexpr const char* kHeartDisabled = "GameImages/life_panel/life_disabled.png";
// The countdown ticks once a second; a little more than that.
constexpr int kSecondFrames = 70;

// The fixture is also the bar's listener, so that a tap on the strength counter can be counted.
class BaseLayerTest : public test::ShopFixture, public BaseLayerListener {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        stage::SoundEngine::install(std::make_unique<stage::RecordingSoundEngine>());
        // The engine was handed over to SoundEngine, and this pointer only looks at it; it is
        // valid as long as that engine stays installed.
        recorder = dynamic_cast<stage::RecordingSoundEngine*>(&stage::SoundEngine::getInstance());
        GameGlobal::soundOn = GameGlobal::musicOn = true;
        GameGlobal::musicUrl.clear();
        // The layouts are the real ones because the tests find buttons by their names in them. The
        // pictures are only blanks of a given size.
        copySourceAsset(BaseLayer::kMenuLayoutFile);
        copySourceAsset(BaseLayer::kShopBarLayoutFile);
        for (const char* picture :
             {"panelkit/ConfigMenu/gear.png", "panelkit/ConfigMenu/help.png", "panelkit/ConfigUI/sound.png",
              "panelkit/ConfigUI/music.png", "panelkit/ConfigUI/home.png",
              "panelkit/ShopUI/shangdiananjian_1/shop.png", "panelkit/ShopUI/shangdiananjian_1/checkin.png",
              "panelkit/ShopUI/shangdiananjian_1/sticker.png", "panelkit/ShopUI/shangdiananjian_1/package.png"}) {
            assets.writePng(picture, 84, 88);
        }
        // The widths of these two matter: the gem counter's expected place is worked out from 376
        // and 200.
        assets.writePng("GameImages/life_panel/life_background.png", 376, 84);
        assets.writePng("GameImages/life_panel/gem_background.png", 200, 64);
        GameGlobal::stringConstants["checkin_failed_title"] = "Check-in failed";
        GameGlobal::stringConstants["checkin_failed_message"] = "Try again";
    }
    void TearDown() override {
        // A maker set by a test may hold references to that test's local variables, so it must not
        // outlive the test.
        BaseLayer::setMainMenuSceneMaker({});
        GameGlobal::soundOn = GameGlobal::musicOn = true;
        GameGlobal::musicUrl.clear();
        ShopFixture::TearDown();
    }

    void copySourceAsset(const std::string& file) {
        std::ifstream in(std::string(ZAVRO_TEST_SOURCE_ASSETS) + "/" + file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Catches a missing source file here, where its name can be shown. The failure leaves only
        // this helper, not the calling SetUp().
        ASSERT_FALSE(text.str().empty()) << file;
        assets.write(file, text.str());
    }

    // A bar on the running scene, past its shop bar's opening.
    BaseLayer* showBar(bool withMenu) {
        BaseLayer* bar = BaseLayer::create(withMenu);
        bar->registerListener(this);
        scene->addChild(bar);
        runFrames(90);
        return bar;
    }

    void onBaseLayerStrengthSelected() override { ++strengthSelected; }

    // Finds the first direct child of the scene with this type, or null. Deeper children are not
    // searched, so a panel must be added to the scene itself to be found.
    template <class T>
    T* onScene() const {
        for (stage::Node* child : scene->getChildren()) {
            if (auto* found = dynamic_cast<T*>(child)) return found;
        }
        return nullptr;
    }

    static int hearts(const BaseLayer& bar) {
        int full = 0;
        // A comparison adds 1 for a full heart and 0 for any other.
        for (int i = 0; i < 5; ++i) full += bar.getHeart(i)->getTextureFile() == kHeart;
        return full;
    }

    // Moving the clock alone changes nothing on screen. The frames afterwards let the countdown
    // tick and read the new time.
    void advanceClock(long seconds) {
        now += seconds;
        runFrames(kSecondFrames);
    }

    void unfold(BaseLayer& bar) {
        tap(bar.getFoldButton());
        runFrames(40);
        // These checks need the 40 frames above, as the menu counts as folding until its animation
        // has ended. A failure returns from this helper only.
        ASSERT_FALSE(bar.isFolded());
        ASSERT_FALSE(bar.isFolding());
    }

    stage::RecordingSoundEngine* recorder = nullptr;
    int strengthSelected = 0;
};

TEST_F(BaseLayerTest, ShowsTheStoredStrengthAndTheGems) {
    giveItems(kStoneItemId, 25);
    BaseLayer* bar = showBar(false);
    EXPECT_EQ(hearts(*bar), 5);
    // The hearts stand 52 apart from 118 on, so the last one is at 326.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->getHeart(i)->getPosition(), (stage::Vec2{118.0f + 52 * i, 42}));
    EXPECT_EQ(bar->getProgressTimer(), nullptr);
    EXPECT_EQ(bar->getCountdownLabel()->getString(), "");
    ASSERT_NE(bar->getGemLabel(), nullptr);
    EXPECT_EQ(bar->getGemLabel()->getString(), "25");
    EXPECT_EQ(bar->getTouchMenu()->getTouchPriority(), 0);
    // The gem counter stands 10 right of the life background, on its line.
    const auto& items = bar->getTouchMenu()->getChildren();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->getPosition(), (stage::Vec2{190, 900}));
    // Half of the 376 wide life background, half of the 200 wide gem background and the gap of 10
    // are added to 190, which puts the gem counter at x 488.
    EXPECT_EQ(items[1]->getPosition(), (stage::Vec2{190 + 188 + 100 + 10, 900}));
}

// A point takes 1800 seconds to come back. After 600 of them 1200 remain, shown as 20:00 with the
// ring at a third; after 1799 the label shows 00:01 and the ring 99.94 percent.
TEST_F(BaseLayerTest, StartsWithTheRingOnTheFirstEmptyHeart) {
    struct Case {
        int spent;
        long elapsed;  // since the last point
        std::string countdown;
        float percent;
    };
    for (const Case& c :
         {Case{1, 0, "30:00", 0.0f}, Case{3, 600, "20:00", 100.0f / 3}, Case{5, 1799, "00:01", 99.94f}}) {
        SCOPED_TRACE(c.spent);
        GameManager::sharedManager()->minusStrength(c.spent);
        now += c.elapsed;
        BaseLayer* bar = BaseLayer::create(false);
        EXPECT_EQ(hearts(*bar), 5 - c.spent);
        ASSERT_NE(bar->getProgressTimer(), nullptr);
        // Hearts count from 0, so with three points spent heart 2 is the first empty one and
        // carries the ring.
        EXPECT_EQ(bar->getProgressTimer()->getPosition(), bar->getHeart(5 - c.spent)->getPosition());
        EXPECT_NEAR(bar->getProgressTimer()->getPercentage(), c.percent, 0.05);
        EXPECT_EQ(bar->getProgressTimer()->getType(), stage::ProgressTimerType::Bar);
        EXPECT_EQ(bar->getProgressTimer()->getRotation(), 270);
        EXPECT_EQ(bar->getCountdownLabel()->getString(), c.countdown);
        // Strength goes back to full and the clock moves on, so that the next case starts its own
        // wait from the beginning.
        GameManager::sharedManager()->addStrength(5);
        now += 10'000;
    }
}

TEST_F(BaseLayerTest, FollowsStrengthSpentAndRegained) {
    BaseLayer* bar = showBar(false);
    GameManager::sharedManager()->minusStrength(1);
    // No frame has run since the point was spent: the bar follows strength changes directly.
    EXPECT_EQ(hearts(*bar), 4);
    ASSERT_NE(bar->getProgressTimer(), nullptr);
    EXPECT_EQ(bar->getProgressTimer()->getPosition(), bar->getHeart(4)->getPosition());
    EXPECT_EQ(bar->getCountdownLabel()->getString(), "30:00");

    GameManager::sharedManager()->minusStrength(1);
    EXPECT_EQ(hearts(*bar), 3);
    // The ring moves down with the first empty heart, from heart 4 to heart 3.
    EXPECT_EQ(bar->getProgressTimer()->getPosition(), bar->getHeart(3)->getPosition());

    advanceClock(600);
    EXPECT_EQ(bar->getCountdownLabel()->getString(), "20:00");
    EXPECT_NEAR(bar->getProgressTimer()->getPercentage(), 100.0f / 3, 0.1);

    // Together with the 600 seconds before, this completes 1800, so one heart returns and the wait
    // for the next point starts again at 30:00.
    advanceClock(1200);  // a point back
    EXPECT_EQ(hearts(*bar), 4);
    EXPECT_EQ(bar->getProgressTimer()->getPosition(), bar->getHeart(4)->getPosition());
    EXPECT_EQ(bar->getCountdownLabel()->getString(), "30:00");

    advanceClock(1800);
    EXPECT_EQ(hearts(*bar), 5);
    EXPECT_EQ(bar->getProgressTimer(), nullptr);
    EXPECT_EQ(bar->getCountdownLabel()->getString(), "");

    const auto seen = events("strength");
    // One event on entering and one for each of the four changes in strength. The countdown's
    // ticks in between add none.
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], (nlohmann::json{{"value", 5}, {"next", 0}})) << "what the bar shows on entering";
    EXPECT_EQ(seen[1], (nlohmann::json{{"value", 4}, {"next", 1800}}));
    EXPECT_EQ(seen[2], (nlohmann::json{{"value", 3}, {"next", 1800}}));
    EXPECT_EQ(seen[3], (nlohmann::json{{"value", 4}, {"next", 1800}}));
    EXPECT_EQ(seen[4], (nlohmann::json{{"value", 5}, {"next", 0}}));
}

TEST_F(BaseLayerTest, StopsFollowingWhenItLeaves) {
    BaseLayer* bar = showBar(false);
    // Removal drops the scene's reference, and the bar must survive it to be examined. The
    // release() at the end balances this call.
    bar->retain();
    bar->removeFromParent();
    const std::size_t entering = events("strength").size();
    GameManager::sharedManager()->minusStrength(2);
    giveItems(kStoneItemId, 7);
    runFrames(2);
    // The old values are the proof: two points were spent and seven gems given, yet the removed
    // bar still shows five hearts and no gems.
    EXPECT_EQ(hearts(*bar), 5);
    EXPECT_EQ(bar->getGemLabel()->getString(), "0");
    EXPECT_EQ(events("strength").size(), entering);
    bar->release();
}

// The strength is passed in directly, past the manager, to reach values outside 0 to 5. Below the
// range the ring goes to heart 0; above it there is no empty heart and so no ring.
TEST_F(BaseLayerTest, UpdateStrengthClampsAndPlacesTheRing) {
    BaseLayer* bar = BaseLayer::create(false);
    bar->updateStrength(-3);
    EXPECT_EQ(hearts(*bar), 0);
    EXPECT_EQ(bar->getHeart(0)->getTextureFile(), kHeartDisabled);
    EXPECT_EQ(bar->getProgressTimer()->getPosition(), bar->getHeart(0)->getPosition());
    bar->updateStrength(9);
    EXPECT_EQ(hearts(*bar), 5);
    EXPECT_EQ(bar->getProgressTimer(), nullptr);
}

TEST_F(BaseLayerTest, GemCountFollowsTheBagAlsoAfterACheckin) {
    loadCatalogue();
    BaseLayer* bar = showBar(false);
    // A gem pack of 20 as the host credits it once paid.
    AccountManager::sharedInstance()->addLucky2Bag(17);
    EXPECT_EQ(bar->getGemLabel()->getString(), "0") << "acted on in the next frame";
    runFrames(1);
    EXPECT_EQ(bar->getGemLabel()->getString(), "20");

    tap("Button_9");
    runFrames(2);
    // The check-in may itself have changed the gems, so the amount is read here instead of being
    // assumed.
    const std::int64_t gems = count(kStoneItemId);
    int requestId = 0;
    // This entry is paid with gems from the bag and needs no host, so the purchase succeeds at
    // once; the label follows a frame later.
    ASSERT_TRUE(AccountManager::sharedInstance()->buyLucky(13, requestId));  // 10 gems
    runFrames(1);
    EXPECT_EQ(bar->getGemLabel()->getString(), std::to_string(gems - 10));
}

TEST_F(BaseLayerTest, EachShopBarButtonReachesItsPanel) {
    loadCatalogue();
    BaseLayer* bar = showBar(false);
    tap("Button_6");
    EXPECT_NE(onScene<ShopLayer>(), nullptr);
    // The panel has to go before the next tap, or the following search would find this one and
    // pass without a new panel.
    onScene<ShopLayer>()->removeFromParent();

    tap("gem");
    EXPECT_NE(onScene<ShopLayer>(), nullptr);
    onScene<ShopLayer>()->removeFromParent();

    tap("Button_11");
    EXPECT_NE(onScene<UniqueItemPackageLayer>(), nullptr);
    onScene<UniqueItemPackageLayer>()->removeFromParent();

    tap("Button_5");
    auto* album = onScene<PasterLayer>();
    ASSERT_NE(album, nullptr);
    EXPECT_EQ(bar->getPasterLayer(), album);
    // Called in place of the album, which reports its closing to the bar. The bar then takes it
    // off the scene and forgets its pointer.
    bar->onPasterLayerClosed();
    EXPECT_EQ(onScene<PasterLayer>(), nullptr);
    EXPECT_EQ(bar->getPasterLayer(), nullptr);

    tap("strength");
    EXPECT_EQ(strengthSelected, 1);

    size_t clicks = 0;
    // Four of the five taps are expected to play this file: the shop, package and album buttons
    // and the strength counter.
    for (const auto& call : recorder->calls()) clicks += call.path == "GameSound/ui_dianji.mp3";
    EXPECT_EQ(clicks, 4u) << "every button but the gem counter clicks";
}

TEST_F(BaseLayerTest, CheckinOpensThePanelWithTheGetButtonOncePerDay) {
    loadCatalogue();
    BaseLayer* bar = showBar(false);
    bar->checkIn();
    // The result is known as soon as the call returns, but the bar handles it in the next frame.
    // Until then the progress layer is shown; afterwards the state is back to none and the
    // check-in panel has replaced it.
    EXPECT_EQ(bar->getCheckinState(), BaseLayer::kCheckinSucceeded);
    ASSERT_NE(bar->getProgressLayer(), nullptr);
    runFrames(1);
    EXPECT_EQ(bar->getCheckinState(), BaseLayer::kCheckinNone);
    EXPECT_EQ(bar->getProgressLayer(), nullptr);
    CheckinLayer* first = onScene<CheckinLayer>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(AccountManager::sharedInstance()->getCheckinData()->getSuccess());
    first->removeFromParent();

    tap("Button_9");
    runFrames(1);
    ASSERT_NE(onScene<CheckinLayer>(), nullptr);
    // The panel opens again on the same day, but the check-in data must then report no success.
    EXPECT_FALSE(AccountManager::sharedInstance()->getCheckinData()->getSuccess()) << "no second reward a day";
}

TEST_F(BaseLayerTest, APaidUniquePackageTakesTheButtonAway) {
    BaseLayer* bar = showBar(false);
    ASSERT_NE(bar->getUniquePackageButton(), nullptr);
    EXPECT_TRUE(bar->getUniquePackageButton()->isVisible());
    auto& actions = stage::ui::LayoutActionManager::getInstance();
    EXPECT_TRUE(actions.playAction(BaseLayer::kShopBarLayoutFile, "Animation1", true, {})->isLooping());

    stage::NotificationCenter::getInstance().postNotification(kUniquePackagePaidNotification);
    // Still visible because the notification is only noted now; the button goes in the next frame.
    EXPECT_TRUE(bar->getUniquePackageButton()->isVisible());
    runFrames(1);
    EXPECT_FALSE(bar->getUniquePackageButton()->isVisible());
    EXPECT_FALSE(canTap("Button_11"));
    // Without the package button, the bar loops another animation of the same layout, "Animation3"
    // instead of "Animation1".
    EXPECT_TRUE(actions.getAction(BaseLayer::kShopBarLayoutFile, "Animation3")->isLooping());

    // The notification reaches only bars that already exist. A later bar learns of the purchase
    // from this stored flag and hides the button from the start.
    GameManager::sharedManager()->getUserDefaultsDataManager()->setUniquePackagePaid();
    BaseLayer* later = BaseLayer::create(false);
    scene->addChild(later);
    EXPECT_FALSE(later->getUniquePackageButton()->isVisible());
    runFrames(90);
    EXPECT_TRUE(actions.getAction(BaseLayer::kShopBarLayoutFile, "Animation3")->isLooping());
}

// Without the menu its buttons are null, so code that uses them must know how the bar was created.
TEST_F(BaseLayerTest, TheLevelSelectBarHasNoFunctionMenu) {
    BaseLayer* bar = showBar(false);
    EXPECT_EQ(bar->getFoldButton(), nullptr);
    EXPECT_EQ(bar->getSoundButton(), nullptr);
    EXPECT_FALSE(canTap("Button_1"));
}

TEST_F(BaseLayerTest, TheFunctionMenuFoldsAndUnfolds) {
    BaseLayer* bar = showBar(true);
    EXPECT_TRUE(bar->isFolded());
    EXPECT_FALSE(bar->getSoundButton()->isTouchable()) << "folded away";

    tap(bar->getFoldButton());
    // isFolded() names the state the menu is heading for and flips with the tap, while isFolding()
    // stays true until the animation has ended.
    EXPECT_FALSE(bar->isFolded());
    EXPECT_TRUE(bar->isFolding());
    tap(bar->getFoldButton());  // ignored while it unfolds
    EXPECT_FALSE(bar->isFolded());
    runFrames(40);
    EXPECT_FALSE(bar->isFolding());
    EXPECT_TRUE(bar->getSoundButton()->isTouchable());
    EXPECT_TRUE(bar->getMusicButton()->isTouchable());
    auto& actions = stage::ui::LayoutActionManager::getInstance();
    // Action "3" loops only while the menu is open; folding must stop it, as checked below.
    EXPECT_TRUE(actions.getAction(BaseLayer::kMenuLayoutFile, "3")->isLooping());

    tap(bar->getFoldButton());
    EXPECT_TRUE(bar->isFolded());
    runFrames(40);
    EXPECT_FALSE(bar->isFolding());
    EXPECT_FALSE(actions.getAction(BaseLayer::kMenuLayoutFile, "3")->isPlaying());
    EXPECT_FALSE(bar->getSoundButton()->isTouchable());
}

TEST_F(BaseLayerTest, LeavingTheSceneStopsAFoldUnderWay) {
    BaseLayer* bar = showBar(true);
    // Holds the bar after it leaves the scene, so that its state can still be read.
    stage::RefPtr<BaseLayer> kept(bar);
    tap(bar->getFoldButton());
    bar->removeFromParent();
    runFrames(40);
    // The flag is cleared by the animation's end. Leaving stops the animation first, so even 40
    // frames later that end has not come.
    EXPECT_TRUE(bar->isFolding()) << "its end was not heard";
    EXPECT_FALSE(stage::ui::LayoutActionManager::getInstance().getAction(BaseLayer::kMenuLayoutFile, "1")->isPlaying());
}

TEST_F(BaseLayerTest, SoundAndMusicSwitchesAreStoredAndKept) {
    // Gives the game a current tune, so that switching music back on has something to resume.
    GameGlobal::playMusic("GameSound/music/level_scene.mp3");
    BaseLayer* bar = showBar(true);
    unfold(*bar);
    tap(bar->getSoundButton());
    EXPECT_FALSE(GameGlobal::soundOn);
    EXPECT_TRUE(bar->getSoundButton()->isSelected());
    tap(bar->getMusicButton());
    EXPECT_FALSE(GameGlobal::musicOn);
    EXPECT_TRUE(bar->getMusicButton()->isSelected());
    EXPECT_EQ(recorder->backgroundMusic(), "");

    // A new start: the store gives both switches back, and the new bar
    // shows them.
    stage::Director::getInstance().purge();
    // The scene is taken down first, then the layouts' actions and the manager, so that the new
    // bar finds nothing left in memory from the old one.
    stage::ui::LayoutActionManager::getInstance().releaseActions();
    GameManager::purgeSharedManager();
    // Both switches are set to on first, so the checks below can pass only if init() reads the
    // stored values.
    GameGlobal::soundOn = GameGlobal::musicOn = true;
    GameGlobal::init();
    EXPECT_FALSE(GameGlobal::soundOn);
    EXPECT_FALSE(GameGlobal::musicOn);
    // The old scene went with the purge, so the fixture needs a new running scene before it can
    // show a bar or run frames.
    scene = stage::Scene::create();
    stage::Director::getInstance().runWithScene(scene);
    runFrames(1);
    bar = showBar(true);
    EXPECT_TRUE(bar->getSoundButton()->isSelected());
    EXPECT_TRUE(bar->getMusicButton()->isSelected());

    unfold(*bar);
    tap(bar->getMusicButton());
    EXPECT_TRUE(GameGlobal::musicOn);
    EXPECT_FALSE(bar->getMusicButton()->isSelected());
    EXPECT_EQ(recorder->backgroundMusic(), "GameSound/music/level_scene.mp3") << "the current music starts over";
    tap(bar->getSoundButton());
    EXPECT_TRUE(GameGlobal::soundOn);
    EXPECT_TRUE(GameManager::sharedManager()->getUserDefaultsDataManager()->getSoundOn());
    EXPECT_TRUE(GameManager::sharedManager()->getUserDefaultsDataManager()->getMusicOn());
}

TEST_F(BaseLayerTest, MusicTurnedOnWithoutATunePlaysTheWorldMusic) {
    BaseLayer* bar = showBar(true);
    unfold(*bar);
    // The first tap turns the music off and the second turns it on again. SetUp() cleared the
    // current tune, so the bar falls back to its own.
    tap(bar->getMusicButton());
    tap(bar->getMusicButton());
    EXPECT_EQ(recorder->backgroundMusic(), BaseLayer::kWorldMusic);
}

TEST_F(BaseLayerTest, TheMenuOpensTheHelpPagesAndGoesBackToTheMainMenu) {
    BaseLayer* bar = showBar(true);
    unfold(*bar);
    // Looked up within the menu's own touch group because the shop bar also has a Button_5, which
    // opens the album.
    tap(bar->getTouchGroup()->findWidget("Button_5"));
    auto* help = onScene<HelpLayer>();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(bar->getHelpLayer(), help);
    bar->onHelpLayerClosed();
    EXPECT_EQ(onScene<HelpLayer>(), nullptr);

    stage::Scene* mainMenu = nullptr;
    // The bar gets its target scene from this maker, so the test can keep the pointer and compare
    // it with the running scene after the fade.
    BaseLayer::setMainMenuSceneMaker([&mainMenu] { return mainMenu = stage::Scene::create(); });
    tap(bar->getTouchGroup()->findWidget("Button_6"));
    ASSERT_NE(mainMenu, nullptr);
    runFrames(90);  // the fade
    EXPECT_EQ(stage::Director::getInstance().getRunningScene(), mainMenu);
}

}  // namespace
}  // namespace zavro
