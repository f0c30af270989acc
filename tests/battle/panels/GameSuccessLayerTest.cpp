/*
 * Checks what GameSuccessLayer shows for a level result and how it plays out over time. The
 * fixture writes small armature and particle files with known durations, so a test can run a fixed
 * number of frames and know which movement must have ended. The stars of this result and the stars
 * held before decide between an owned sticker, a locked one and a chest that releases it. Further
 * tests cover the buttons, the lifetime of the armature files, broken layouts and touches that
 * must not pass through the panel.
 */
#include "battle/panels/GameSuccessLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/panels/PanelFixture.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/text/LabelAtlas.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"

namespace zavro {
namespace {

// Movements of the fixture's armatures: the star drop's "A" 0.5 s and
// "1".."3" 0.25 s, the chest's "1" 0.5 s and "2" 0.25 s.
constexpr int kDropFrames = 31;
// At sixty frames a second 0.25 s is 15 frames, and one more lets the end of the movement take
// effect. The drop's 0.5 s gives 30 + 1 = 31 in the same way.
constexpr int kStarsFrames = 16;

// Builds the JSON of one armature without bones. For "baoxianglizi" with {"1", 0.5f} the
// animations list holds {"name": "1", "duration": 0.500000}. Names are pasted in unescaped, so
// they must not contain quotes or backslashes.
std::string armature(const std::string& name, const std::vector<std::pair<std::string, float>>& movements) {
    std::string text = R"({"armatures": [{"name": ")" + name + R"(", "bones": [], "animations": [)";
    for (std::size_t i = 0; i < movements.size(); ++i) {
        // The comma goes before each entry but the first, as JSON allows none after the last.
        if (i) text += ",";
        text += R"({"name": ")" + movements[i].first + R"(", "duration": )" + std::to_string(movements[i].second) + "}";
    }
    return text + "]}]}";
}

// Emits for 0.2 s with particles that live 0.3 s, so the system is still there when a test looks
// for it just after it starts.
const std::string kParticles = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><real>10</real><key>duration</key><real>0.2</real>
  <key>particleLifespan</key><real>0.3</real><key>speed</key><real>40</real>
</dict></plist>)";

// Keeps one word per callback in order of arrival, so a test can see both a wrong call and a
// repeated one.
struct Heard : GameSuccessLayerListener {
    void onSuccessLayerSelectedGoHomeButton() override { said.push_back("home"); }
    void onSuccessLayerSelectedRestartButton() override { said.push_back("restart"); }
    void onSuccessLayerSelectedNextLevelButton() override { said.push_back("next"); }
    std::vector<std::string> said;
};

class GameSuccessLayerTest : public test::PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // These files have to exist before a panel is made, because create() already registers the
        // armatures. The durations must agree with kDropFrames and kStarsFrames.
        assets.write("panelkit/SuccessUI/tanxing/tanxing.ExportJson",
                     armature("tanxing", {{"A", 0.5f}, {"1", 0.25f}, {"2", 0.25f}, {"3", 0.25f}}));
        assets.write("panelkit/SuccessUI/baoxiang1/baoxiang1.ExportJson",
                     armature("baoxiang1", {{"1", 0.5f}, {"2", 0.25f}}));
        assets.write("panelkit/SuccessUI/baoxianglizi/baoxianglizi.ExportJson",
                     armature("baoxianglizi", {{"1", 0.5f}}));
        assets.write("panelkit/SuccessUI/stars/diaoluoxing.ExportJson", armature("diaoluoxing", {{"1", 1.0f}}));
        assets.write("panelkit/SuccessUI/Stars/xing.plist", kParticles);
    }
    // Unlike a helper that waits, this runs no frames, so a test can still see the first
    // movements. Tests that tap a button run frames themselves first.
    GameSuccessLayer* open(int world, int level, int score, int stars, int previous, bool next = true,
                           bool listen = true) {
        GameSuccessLayer* panel = GameSuccessLayer::create(world, level, score, stars, previous, next);
        if (listen) panel->registerListener(&heard);
        scene->addChild(panel, 5);
        return panel;
    }
    // Searches the panel's widget tree by name, not the scene's nodes.
    static stage::ui::Widget* widget(GameSuccessLayer* panel, const std::string& name) {
        return stage::ui::UIHelper::seekWidgetByName(panel->getTouchGroup()->getRootWidget(), name);
    }
    // Collects the matching direct children; deeper descendants are not searched.
    template <class T>
    static std::vector<T*> childrenOf(stage::Node* node) {
        std::vector<T*> found;
        for (stage::Node* child : node->getChildren()) {
            if (auto* match = dynamic_cast<T*>(child)) found.push_back(match);
        }
        return found;
    }
    std::vector<std::string> soundCalls() const {
        std::vector<std::string> calls;
        // A call without a path keeps the joining space, which is why an expected entry reads
        // "stopAllEffects " with a space at its end.
        for (const stage::SoundCall& call : sound->calls()) calls.push_back(call.op + " " + call.path);
        return calls;
    }
    static stage::Vec2 windowCentre() { return {320, 480}; }

    Heard heard;
};

// One result and the sticker it must lead to; stars is what was just won, previous what was held
// before.
struct PasterCase {
    int stars;
    int previous;
    const char* image;  // null: no sticker image
    bool chest;
};

class StickerOfTheResult : public GameSuccessLayerTest, public ::testing::WithParamInterface<PasterCase> {};

TEST_P(StickerOfTheResult, IsOwnedLockedOrInTheChest) {
    const PasterCase& c = GetParam();
    // World 1 and level 4 are what the expected file name paster_1_4.png is made of.
    GameSuccessLayer* panel = open(1, 4, 1000, c.stars, c.previous);
    if (c.image) {
        ASSERT_NE(panel->getPasterImage(), nullptr);
        EXPECT_EQ(panel->getPasterImage()->getTexture(), c.image);
        EXPECT_EQ(panel->getPasterImage()->getPosition(), (stage::Vec2{320, 560}));
    } else {
        EXPECT_EQ(panel->getPasterImage(), nullptr);
    }
    // Compares presence with the expectation, so a chest that should not be there fails as well as
    // a missing one.
    EXPECT_EQ(panel->getChestArmature() != nullptr, c.chest);
}

// Three stars held before mean the sticker is owned, whatever the new result. Otherwise fewer than
// three new stars show the locked picture, and a first three-star result shows no picture but the
// chest.
INSTANTIATE_TEST_SUITE_P(
    Results, StickerOfTheResult,
    ::testing::Values(PasterCase{3, 3, "GameImages/pasters/paster_1_4.png", false},
                      PasterCase{2, 3, "GameImages/pasters/paster_1_4.png", false},
                      PasterCase{1, 3, "GameImages/pasters/paster_1_4.png", false},
                      PasterCase{1, 0, "GameImages/pasters/unlock_paster.png", false},
                      PasterCase{2, 2, "GameImages/pasters/unlock_paster.png", false},
                      PasterCase{3, 0, nullptr, true}, PasterCase{3, 2, nullptr, true}));

TEST_F(GameSuccessLayerTest, AWorldBeyondTheFifthShowsTheDefaultSticker) {
    // Three previous stars make the sticker owned, so the default picture here comes from the
    // world number and not from a lock.
    GameSuccessLayer* panel = open(6, 1, 10, 2, 3);
    EXPECT_EQ(panel->getPasterImage()->getTexture(), "GameImages/pasters/paster_default.png");
}

TEST_F(GameSuccessLayerTest, ShowsTheScoreInGoldDigits) {
    GameSuccessLayer* panel = open(1, 1, 12345, 2, 0);
    ASSERT_NE(panel->getScoreLabel(), nullptr);
    EXPECT_EQ(panel->getScoreLabel()->getString(), "12345");
    EXPECT_EQ(panel->getScoreLabel()->getCharMapFile(), "GameImages/font/16x23.png");
    EXPECT_EQ(panel->getScoreLabel()->getPosition(), (stage::Vec2{320, 380}));
    EXPECT_EQ(panel->getOpacity(), 0) << "the panel itself is clear";
}

TEST_F(GameSuccessLayerTest, TheStarsDropThenTheResultLandsThenStarsFall) {
    for (int stars : {1, 2, 3}) {
        // With three stars held before there is no chest, so the sounds heard below belong to the
        // stars alone.
        GameSuccessLayer* panel = open(1, 1, 100, stars, 3);
        stage::Armature* drop = panel->getStarArmature();
        ASSERT_NE(drop, nullptr);
        EXPECT_EQ(drop->getArmatureName(), "tanxing");
        EXPECT_EQ(drop->getPosition(), windowCentre());
        EXPECT_EQ(drop->getAnimation()->getCurrentMovementID(), "A");
        EXPECT_EQ(panel->getStarCount(), stars);

        // Drops the sounds made while opening; what follows is only what the end of the drop sets
        // off.
        sound->clear();
        backend.runFrames(kDropFrames);
        // The movement after the drop is named by the star count, so 2 stars play "2" and the
        // sound star_2.mp3.
        EXPECT_EQ(drop->getAnimation()->getCurrentMovementID(), std::to_string(stars));
        EXPECT_EQ(soundCalls(), (std::vector<std::string>{"stopAllEffects ",
                                                          "playEffect GameSound/star_" + std::to_string(stars) +
                                                              ".mp3"}));
        // Falling stars must wait for the result movement to end, which takes another
        // kStarsFrames.
        EXPECT_TRUE(childrenOf<stage::ParticleSystem>(panel).empty());

        backend.runFrames(kStarsFrames);
        std::vector<stage::ParticleSystem*> particles = childrenOf<stage::ParticleSystem>(panel);
        ASSERT_EQ(particles.size(), 1u) << stars;
        EXPECT_EQ(particles[0]->getPosition(), (stage::Vec2{320, 731}));
        // The particle system takes itself away when finished, so the panel need not keep track of
        // it.
        EXPECT_TRUE(particles[0]->isAutoRemoveOnFinish());
        panel->removeFromParent();
    }
}

TEST_F(GameSuccessLayerTest, AFirstThreeStarResultOpensTheChestAndPopsTheSticker) {
    // Cleared before opening, because the chest's sound is played while the panel opens.
    sound->clear();
    GameSuccessLayer* panel = open(2, 7, 5000, 3, 1);
    // Only the first call is pinned down; others may follow it.
    EXPECT_EQ(soundCalls().front(), "playEffect GameSound/chest_open.mp3");
    stage::Armature* chest = panel->getChestArmature();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->getArmatureName(), "baoxiang1");
    // The centre (320, 480) raised by 80 is (320, 560), the same spot where the sticker picture
    // sits in results without a chest.
    EXPECT_EQ(chest->getPosition(), windowCentre() + stage::Vec2({0, 80}));
    EXPECT_EQ(chest->getAnimation()->getCurrentMovementID(), "1");
    EXPECT_EQ(panel->getPasterPopup(), nullptr);

    // The chest's "1" lasts 0.5 s like the star drop, so the same frame count takes it to its end.
    backend.runFrames(kDropFrames);
    EXPECT_EQ(chest->getAnimation()->getCurrentMovementID(), "2");
    // Asks the panel afresh on each call, and filters by name because the panel's children can
    // include other armatures.
    auto bursts = [&] {
        std::vector<stage::Armature*> found;
        for (stage::Armature* armature : childrenOf<stage::Armature>(panel)) {
            if (armature->getArmatureName() == "baoxianglizi") found.push_back(armature);
        }
        return found;
    };
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->getPosition(), chest->getPosition());
    EXPECT_EQ(bursts()[0]->getAnimation()->getCurrentMovementID(), "1");
    stage::ui::Widget* popup = panel->getPasterPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), panel);
    // With the chest at (320, 560) this puts the pop-up at (265, 544).
    EXPECT_EQ(popup->getPosition(), chest->getPosition() - stage::Vec2({55, 16}));
    auto* sticker = stage::ui::UIHelper::seekWidget<stage::ui::ImageView>(popup, "Image_1");
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(sticker->getTexture(), "GameImages/pasters/paster_2_7.png");

    // A full second, well past the 0.25 s of "2": a burst or pop-up repeated at the end of that
    // movement would show up here.
    backend.runFrames(60);
    EXPECT_EQ(bursts().size(), 1u) << "the chest opens once";
    EXPECT_EQ(panel->getPasterPopup(), popup);
}

// A button's widget name and the word its callback leaves in Heard.
struct ButtonCase {
    const char* widget;
    const char* heard;
};

class SuccessButtons : public GameSuccessLayerTest, public ::testing::WithParamInterface<ButtonCase> {};

// The same button is tried twice, first with a listener and then on a second panel without one.
TEST_P(SuccessButtons, TellTheListenerOrRemoveThePanel) {
    open(1, 1, 100, 2, 0);
    backend.runFrames(60);
    tap(GetParam().widget);
    EXPECT_EQ(heard.said, std::vector<std::string>{GetParam().heard});

    // The reference keeps this panel readable after the tap has removed it from the scene.
    stage::RefPtr<GameSuccessLayer> alone(open(1, 1, 100, 2, 0, true, false));
    backend.runFrames(60);
    tap(GetParam().widget);
    EXPECT_EQ(alone->getParent(), nullptr);
    // Still the one word from the first half, so the tap on the second panel did not reach the
    // first panel's listener.
    EXPECT_EQ(heard.said.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, SuccessButtons,
                         ::testing::Values(ButtonCase{"Button_13", "restart"}, ButtonCase{"Button_11", "home"},
                                           ButtonCase{"Button_12", "next"}));

TEST_F(GameSuccessLayerTest, ShareIsHiddenAndSoIsNextWithoutANextLevel) {
    // The final argument says there is no next level, which must hide Button_12.
    GameSuccessLayer* last = open(5, 20, 100, 2, 0, false);
    backend.runFrames(60);
    EXPECT_FALSE(widget(last, "Button_9")->isVisible());
    EXPECT_FALSE(widget(last, "Button_12")->isVisible());
    EXPECT_FALSE(canTap("Button_12"));
    EXPECT_FALSE(canTap("Button_9"));
    // A control: this button can be tapped, so the refusals above come from hiding and not from a
    // panel that takes no taps yet.
    EXPECT_TRUE(canTap("Button_13"));
    last->removeFromParent();

    GameSuccessLayer* other = open(5, 19, 100, 2, 0, true);
    EXPECT_TRUE(widget(other, "Button_12")->isVisible());
}

TEST_F(GameSuccessLayerTest, ItsArmatureFilesLiveWithThePanel) {
    auto& armatures = stage::ArmatureDataManager::getInstance();
    const char* files[] = {"panelkit/SuccessUI/tanxing/tanxing.ExportJson", "panelkit/SuccessUI/stars/diaoluoxing.ExportJson",
                           "panelkit/SuccessUI/baoxiang1/baoxiang1.ExportJson",
                           "panelkit/SuccessUI/baoxianglizi/baoxianglizi.ExportJson"};
    {
        // The panel is not added to the scene, so closing this block gives up the reference that
        // the test holds.
        stage::RefPtr<GameSuccessLayer> panel(GameSuccessLayer::create(1, 1, 1, 1, 0, true));
        for (const char* file : files) EXPECT_TRUE(armatures.isRegistered(file)) << file;
    }
    // One frame runs before the check, so that a release put off to the end of a frame is done
    // too.
    backend.runFrames(1);
    for (const char* file : files) EXPECT_FALSE(armatures.isRegistered(file)) << file;
}

TEST_F(GameSuccessLayerTest, AnUnreadableLayoutStillShowsTheResult) {
    // A JSON array that breaks off in the middle, so it cannot be parsed. It is written before the
    // panel is created.
    assets.write(GameSuccessLayer::kLayoutFile, "[1, 2");
    assets.write(GameSuccessLayer::kPasterLayoutFile, "");
    // A first three-star result would normally pop the sticker out of the chest, so the missing
    // pop-up below is down to its layout.
    GameSuccessLayer* panel = open(1, 1, 900, 3, 0);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getScoreLabel()->getString(), "900");
    // Together 47 frames: the drop and the result movement both run to their end without the
    // panel's layout.
    backend.runFrames(kDropFrames + kStarsFrames);
    EXPECT_EQ(panel->getStarArmature()->getAnimation()->getCurrentMovementID(), "3");
    EXPECT_EQ(panel->getPasterPopup(), nullptr) << "no sticker pop-up without its layout";
}

TEST_F(GameSuccessLayerTest, NothingBelowThePanelHearsATouch) {
    struct Below : stage::TouchHandler {
        // Claims the touch it counts, so a touch that slipped through the panel would be seen
        // here.
        bool onTouchBegan(stage::Touch&) override { return ++began, true; }
        int began = 0;
    } below;
    auto& dispatcher = stage::Director::getInstance().getTouchDispatcher();
    dispatcher.addTargetedHandler(&below, 0, true);
    open(1, 1, 100, 2, 0);
    backend.tap({10, 950});
    backend.runFrames(1);
    EXPECT_EQ(below.began, 0);
    // The dispatcher was given the address of a local, so the handler has to go before the scope
    // ends.
    dispatcher.removeHandler(&below);
}

}  // namespace
}  // namespace zavro
