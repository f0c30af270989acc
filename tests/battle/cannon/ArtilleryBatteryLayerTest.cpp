/*
 * Drives the cannon battery layer headless at a fixed 60 frames a second and checks what a player
 * would see: its armatures, buttons, guide marks, bullet changes, shots, energy and hints. Most
 * cases use a fixture that writes a tiny set of assets to a temporary root, puts a battery in a
 * running scene, taps its buttons through real touch events and then counts or inspects the
 * battery's children after a set number of frames. Frame counts follow from the durations in the
 * fixture's assets, so the two must change together. A last fixture loads the built game assets
 * instead and checks that whatever the battery asks for exists.
 */
#include "battle/cannon/ArtilleryBatteryLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/ui/particles/ParticleSystem.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

constexpr float kFrame = 1.0f / 60;
// The fixture's loaded-bullet movements: appear 0.5 s, attack 0.25 s,
// disappear 0.4 s, idle looped.
constexpr int kAppearFrames = 31;
// The three counts are the movement's length at 60 frames a second plus one frame, so that the
// movement has surely ended: 0.5 s is 30 + 1, 0.25 s is 15 + 1 and 0.4 s is 24 + 1. Change them
// with the durations in bulletArmature.
constexpr int kAttackFrames = 16;
constexpr int kDisappearFrames = 25;

// The smallest layout with the three widgets the battery looks for. The bar is written at 70
// percent on purpose, so the check that it starts at 0 shows the layer resets it.
const std::string kPanel = R"({
  "root": {"type": "Layout", "name": "Panel_battery", "width": 640, "height": 960, "children": [
    {"type": "Button", "name": "Button_3_0", "normal": "direction.png", "x": 150, "y": 90, "anchorX": 0.5, "anchorY": 0.5},
    {"type": "Button", "name": "Button_3", "normal": "attack.png", "x": 500, "y": 90, "anchorX": 0.5, "anchorY": 0.5},
    {"type": "LoadingBar", "name": "ProgressBar_6", "picture": "energy.png", "percent": 70, "x": 200, "y": 10}
  ]}
})";

// The JSON of one armature without bones, since the tests look at movements and not at drawing.
// The raw string is cut in two to let the name in. Movement 1 loops and is the idle; 2, 3 and 4
// play once, and their ends are what moves the battery to its next step.
std::string bulletArmature(const std::string& name) {
    return R"({"name": ")" + name + R"(", "bones": [], "animations": [
        {"name": "1", "duration": 1.0, "loop": true}, {"name": "2", "duration": 0.25},
        {"name": "3", "duration": 0.5}, {"name": "4", "duration": 0.4}]})";
}

// Emission lasts 0.3 s and a particle lives 0.5 s, so the smoke is gone about 0.8 s, or 48 frames,
// after a shot. The shot test waits 70 frames on the strength of that. No texture is named here.
const std::string kSmoke = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><real>20</real><key>duration</key><real>0.3</real>
  <key>particleLifespan</key><real>0.5</real><key>speed</key><real>40</real>
  <key>startParticleSize</key><real>16</real>
</dict></plist>)";

// Both kinds of press go into one list, so a test can check their order and number as well as that
// they came.
struct Presses : ArtilleryBatteryLayerListener {
    void onAttack() override { heard.push_back("attack"); }
    void onChangeDirection() override { heard.push_back("direction"); }
    std::vector<std::string> heard;
};

// The members are destroyed in reverse order after TearDown has purged the director, so the
// listener, the backend and the temporary files outlast the scene that uses them.
class BatteryTest : public ::testing::Test {
protected:
    // The files have to be written before the armature file is registered and before a battery is
    // created, because both read them from the temporary root.
    void SetUp() override {
        assets.write(ArtilleryBatteryLayer::kLayoutFile, kPanel);
        for (const char* picture : {"direction.png", "attack.png", "energy.png"}) {
            assets.writePng(std::string("panelkit/BatteryButton/") + picture, 120, 120);
        }
        // The attack button changes its two pictures with the bullet kind, so a pair is written
        // for each kind a test may load.
        for (int kind = 0; kind < kBulletKindCount; ++kind) {
            std::string prefix = "GameImages/cannon/bullet_click_effect/" + std::to_string(kind);
            assets.writePng(prefix + "_normal.png", 130, 130);
            assets.writePng(prefix + "_selected.png", 130, 130);
        }
        assets.writePng("GameImages/bullets/tishi.png", 44, 60);
        // The height of 40 sets the half height of 20 by which the guide and smoke tests find the
        // ends of a mark.
        assets.writePng("GameImages/cannon/navigation.png", 70, 40);
        // Just 2A and 2E get movements. The other armatures the battery makes, such as guang or
        // batteryghost, have no data here, and the tests rely on their still reporting the name
        // they were made with.
        assets.write("armature/bullets.ExportJson",
                     R"({"armatures": [)" + bulletArmature("2A") + "," + bulletArmature("2E") + "]}");
        assets.write("armature/cannon/paotaiyanwu/paoyun/1.plist", kSmoke);
        assets.write("armature/cannon/paotaiyanwu/paouyun2/paoyun2.plist", kSmoke);
        stage::ArmatureDataManager::getInstance().addArmatureFileInfo("armature/bullets.ExportJson");

        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
        backend.runFrames(1);
    }
    void TearDown() override {
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
    }

    // The scene holds the battery afterwards, so the returned pointer must not be used once a test
    // has called removeFromParent. The listener is in place before the battery enters the scene.
    ArtilleryBatteryLayer* makeBattery(bool showGuides = true, Box2dBulletType kind = kBulletLvse) {
        ArtilleryBatteryLayer* battery = ArtilleryBatteryLayer::create(showGuides, kind);
        battery->registerListener(&presses);
        scene->addChild(battery, 1);
        return battery;
    }
    // A finger on the named widget, through the battery's touch group.
    void tap(const std::string& name) {
        // The widget is found by name and touched at its centre, so the press takes the same way
        // as a finger's. One frame runs afterwards, which the movement checks have to allow for.
        // The ASSERT leaves just this helper: the calling test goes on after a failure.
        stage::Node* node = stage::findTouchable(*scene, stage::NodeRef{name, {}});
        ASSERT_NE(node, nullptr) << name;
        backend.tap(stage::touchCentre(*node));
        backend.runFrames(1);
    }
    static std::string movementOf(stage::Armature* armature) {
        return armature->getAnimation()->getCurrentMovementID();
    }
    // Looks at direct children and no deeper, so anything hung on the cannon, such as the smoke,
    // is not among the names.
    std::vector<std::string> armatureNames(const stage::Node& parent) const {
        std::vector<std::string> names;
        for (stage::Node* child : parent.getChildren()) {
            if (auto* armature = dynamic_cast<stage::Armature*>(child)) names.push_back(armature->getArmatureName());
        }
        return names;
    }
    // Counting, rather than asking whether one is there, is what catches an old armature left
    // beside its replacement.
    std::size_t countOf(const stage::Node& parent, const std::string& armature) const {
        std::vector<std::string> names = armatureNames(parent);
        return static_cast<std::size_t>(std::count(names.begin(), names.end(), armature));
    }

    test::TempAssetRoot assets;
    stage::HeadlessBackend backend{kFrame};
    stage::Scene* scene = nullptr;
    Presses presses;
};

TEST_F(BatteryTest, LaysOutItsArmaturesPanelAndButtons) {
    ArtilleryBatteryLayer* battery = makeBattery();
    std::vector<std::string> names = armatureNames(*battery);
    // Exactly one of each is wanted, so a part added twice fails as well as a missing one.
    for (const char* name : {"8", "6", "5", "4", "3", "1.1", "tishi", "fanzhuantishi", "2A"}) {
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    }
    EXPECT_EQ(battery->getCannon()->getPosition(), (stage::Vec2{320, 88}));
    EXPECT_EQ(battery->getCannonPosition(), (stage::Vec2{320, 88}));
    EXPECT_EQ(battery->getCannon()->getZOrder(), 3);
    EXPECT_EQ(battery->getTouchGroup()->getZOrder(), 2);
    EXPECT_EQ(battery->getBatteryRotateSpeed(), 1);

    for (stage::ui::Button* button : {battery->getAttackButton(), battery->getDirectionButton()}) {
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isPressedActionEnabled());
        EXPECT_TRUE(button->isBright());
        EXPECT_FALSE(button->isSelected());
    }
    ASSERT_NE(battery->getEnergyBar(), nullptr);
    EXPECT_EQ(battery->getEnergyBar()->getPercent(), 0) << "the bar starts empty whatever the file says";
}

// The kind's number picks the pictures: kind 1 gives 1.png and 1_normal.png. The icon files are
// not written by the fixture, so this checks the path asked for and not the picture; the shipped
// test covers the files.
TEST_F(BatteryTest, ShowsTheLoadedKindsIconAndAttackPictures) {
    ArtilleryBatteryLayer* battery = makeBattery(true, kBulletHaiyu);
    EXPECT_EQ(battery->getBulletType(), kBulletHaiyu);
    EXPECT_EQ(battery->getBulletIcon()->getTextureFile(), "GameImages/cannon/bullet_icon/1.png");
    EXPECT_EQ(battery->getBulletIcon()->getPosition(), battery->getCannonPosition());
    EXPECT_EQ(battery->getBulletIcon()->getZOrder(), 3);
    EXPECT_EQ(battery->getAttackButton()->getTextureNormal(), "GameImages/cannon/bullet_click_effect/1_normal.png");
    EXPECT_EQ(battery->getAttackButton()->getTexturePressed(), "GameImages/cannon/bullet_click_effect/1_selected.png");
    EXPECT_EQ(battery->getBulletArmature()->getArmatureName(), "2E");

    battery->setBulletType(kBulletLianshe, false);
    EXPECT_EQ(battery->getBulletIcon()->getTextureFile(), "GameImages/cannon/bullet_icon/7.png");
    EXPECT_EQ(battery->getBulletArmature()->getArmatureName(), "2H");
    EXPECT_EQ(countOf(*battery, "2E"), 0u) << "without animation the old bullet goes at once";
}

TEST(BulletArmatureName, FollowsTheKindTable) {
    // The letters do not follow the numbers: 2 is 2B, 3 is 2D and 4 is 2C. Numbers outside 0 to 7,
    // such as 8, 9 and -1, fall back to 2A.
    const std::pair<int, const char*> table[] = {{0, "2A"}, {1, "2E"}, {2, "2B"}, {3, "2D"}, {4, "2C"}, {5, "2F"},
                                                 {6, "2G"}, {7, "2H"}, {8, "2A"}, {9, "2A"}, {-1, "2A"}};
    for (auto [kind, name] : table) {
        EXPECT_EQ(ArtilleryBatteryLayer::getBulletArmatureName(static_cast<Box2dBulletType>(kind)), name) << kind;
    }
}

// One rotation and the marks it should show. Both are false where the barrel lies too near the
// horizontal for either end to count as up.
struct MarkCase {
    float degrees;
    bool upperVisible;
    bool yinVisible;
};

class GuideMarks : public BatteryTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(GuideMarks, TheMarkOfTheEndThatPointsUpShows) {
    // Visibility must follow the rotation even when the battery was made without guides, because
    // the marks also tell which end is up.
    for (bool showGuides : {true, false}) {
        ArtilleryBatteryLayer* battery = makeBattery(showGuides);
        battery->cannonRotate(GetParam().degrees);
        // The rotation is kept as given and not wrapped into one turn: 900 reads back as 900
        // although the marks treat it as 180.
        EXPECT_EQ(battery->getCannonRotation(), GetParam().degrees);
        EXPECT_EQ(battery->getYangMarker()->isVisible(), GetParam().upperVisible) << showGuides;
        EXPECT_EQ(battery->getYinMarker()->isVisible(), GetParam().yinVisible) << showGuides;
        // Takes the first battery out before the second is made, so the scene never holds two.
        battery->removeFromParent();
    }
}

// The values sit on both sides of the limits: 67.9 still shows a mark and 68 does not, 112 shows
// none and 113 shows the other. Turns beyond one circle must come out the same: 900 less 720 is
// 180, and -600 plus 720 is 120, both in the yin range.
INSTANTIATE_TEST_SUITE_P(Rotations, GuideMarks,
                         ::testing::Values(MarkCase{-30, true, false}, MarkCase{0, true, false},
                                           MarkCase{67.9f, true, false}, MarkCase{68, false, false},
                                           MarkCase{90, false, false}, MarkCase{112, false, false},
                                           MarkCase{113, false, true}, MarkCase{180, false, true},
                                           MarkCase{247, false, true}, MarkCase{248, false, false},
                                           MarkCase{292, false, false}, MarkCase{293, true, false},
                                           MarkCase{359.5f, true, false}, MarkCase{900, false, true},
                                           MarkCase{-180, false, true}, MarkCase{-600, false, true}));

TEST_P(GuideMarks, TheShownGuideRunsOnFromTheBarrelAlongTheShotsLine) {
    const MarkCase& c = GetParam();
    // Rotations that show no mark have no guide to measure, so those parameters pass without a
    // check.
    if (!c.upperVisible && !c.yinVisible) return;
    ArtilleryBatteryLayer* battery = makeBattery();
    battery->cannonRotate(c.degrees);
    stage::Sprite* guide = c.upperVisible ? battery->getYangMarker() : battery->getYinMarker();
    // The shot's direction as the battle fires it.
    const int a = (270 - static_cast<int>(std::ceil(c.degrees)) % 180) % 180;
    // The formula gives whole degrees from 0 to 179, counted from the right, so the line points up
    // or level. At 0 it is 270 % 180 = 90, straight up; at 67.9 the ceiling is 68 and 202 % 180 =
    // 22; at -30 it is 300 % 180 = 120.
    const float radians = static_cast<float>(a) * std::numbers::pi_v<float> / 180;
    const stage::Vec2 along{std::cos(radians), std::sin(radians)};
    const stage::Vec2 pivot = battery->getCannonPosition();
    const float half = guide->getContentSize().height / 2;
    // Both ends of the guide's picture, where the layer draws them.
    for (float end : {-half, half}) {
        // The yin mark lies on the opposite side of the cannon, so the sign is turned and the
        // first pass measures the end nearer the barrel for both marks.
        const stage::Vec2 local = guide->getPosition() + stage::Vec2{0, c.upperVisible ? end : -end};
        const stage::Vec2 at = battery->getCannon()->convertToWorldSpace(local) - pivot;
        // The dot product with the unit direction is the distance along the shot, and the cross
        // product is the distance to its side. The side may be off by 2 percent of the distance, a
        // little over one degree, because the shot's angle is rounded up: 359.5 fires as 360, half
        // a degree away.
        const float distance = at.x * along.x + at.y * along.y;
        const float aside = at.x * along.y - at.y * along.x;
        EXPECT_GT(distance, 120) << "past the end of the barrel";
        EXPECT_NEAR(aside, 0, 0.02f * distance) << "on the line the shot takes";
    }
}

// Which end is up has to be known without the guides too, so the yin mark exists then with no
// picture and is still flipped. Turns are reduced first: 540 counts as 180 and -170 as 190.
TEST_F(BatteryTest, TheYinEndIsUpWhenTurnedOverWithOrWithoutGuides) {
    const std::pair<float, bool> turns[] = {{0, false}, {-30, false}, {45, false}, {180, true}, {150, true},
                                            {-170, true}, {360, false}, {540, true}};
    for (bool showGuides : {true, false}) {
        ArtilleryBatteryLayer* battery = makeBattery(showGuides);
        EXPECT_EQ(battery->getYinMarker()->isFlippedY(), true);
        EXPECT_EQ(battery->getYinMarker()->getTextureFile(), showGuides ? "GameImages/cannon/navigation.png" : "");
        for (auto [degrees, yin] : turns) {
            battery->cannonRotate(degrees);
            EXPECT_EQ(battery->isYin(), yin) << degrees << " guides " << showGuides;
        }
        battery->removeFromParent();
    }
}

TEST_F(BatteryTest, TheCannonSweepsFrameByFrameAsTheBattleTurnsIt) {
    ArtilleryBatteryLayer* battery = makeBattery();
    std::vector<bool> yinSeen;
    for (int frame = 0; frame < 360; ++frame) {
        // Adds to the rotation read back, as a running battle would, so an error in storing it
        // would build up over the 360 steps and show in the final value.
        battery->cannonRotate(battery->getCannonRotation() + 1);
        backend.runFrames(1);
        yinSeen.push_back(battery->isYin());
    }
    EXPECT_EQ(battery->getCannonRotation(), 360);
    // Frame i has turned the cannon to i + 1 degrees: the yin end is up
    // from a quarter to three quarters of the turn.
    for (int i : {0, 45, 87, 272, 300, 358}) EXPECT_FALSE(yinSeen[i]) << i + 1;
    // The samples stay clear of the quarter turns: nothing is asked of 89 to 91 degrees or of 269
    // to 272, so the exact frame of the change is left open.
    for (int i : {91, 140, 179, 220, 267}) EXPECT_TRUE(yinSeen[i]) << i + 1;
}

TEST_F(BatteryTest, TheLoadedBulletAppearsIdlesAttacksAndIdlesAgain) {
    ArtilleryBatteryLayer* battery = makeBattery();
    stage::Armature* bullet = battery->getBulletArmature();
    EXPECT_EQ(movementOf(bullet), "3");
    // The bullet starts in movement 3, and its end must lead to the looping movement 1 without any
    // call from outside.
    backend.runFrames(kAppearFrames);
    EXPECT_EQ(movementOf(bullet), "1");
    EXPECT_TRUE(bullet->getAnimation()->isPlaying());

    tap("Button_3");
    EXPECT_EQ(movementOf(bullet), "2");
    // One press starts three armatures, each with its own movement number for a shot, so the
    // bullet's 2 is not to be expected of the spring or the cannon.
    EXPECT_EQ(movementOf(battery->getSpring()), "3");
    EXPECT_EQ(movementOf(battery->getCannon()), "1");
    // The attack plays once and has to hand back to the idle movement, or the bullet would stand
    // still on its last frame.
    backend.runFrames(kAttackFrames);
    EXPECT_EQ(movementOf(bullet), "1");
    EXPECT_EQ(presses.heard, std::vector<std::string>{"attack"});
}

TEST_F(BatteryTest, AnAnimatedChangeDisappearsThenShowsTheHintAndTheNewKind) {
    ArtilleryBatteryLayer* battery = makeBattery();
    backend.runFrames(kAppearFrames);
    stage::Armature* old = battery->getBulletArmature();
    battery->setBulletType(kBulletHaiyu, true);
    EXPECT_EQ(battery->getBulletType(), kBulletHaiyu);
    EXPECT_EQ(battery->getBulletIcon()->getTextureFile(), "GameImages/cannon/bullet_icon/1.png");
    // The kind and the icon change at once, but the old armature stays the current one until its
    // disappearing movement ends. Code that reads the armature during a change therefore sees the
    // old kind.
    EXPECT_EQ(battery->getBulletArmature(), old);
    EXPECT_EQ(movementOf(old), "4");

    // The end of movement 4 removes the old bullet, starts the hint and brings in the new bullet
    // at its appearing movement, all within these 25 frames.
    backend.runFrames(kDisappearFrames);
    EXPECT_EQ(countOf(*battery, "2A"), 0u);
    EXPECT_EQ(countOf(*battery, "guang"), 1u);
    ASSERT_NE(battery->getBulletArmature(), nullptr);
    EXPECT_EQ(battery->getBulletArmature()->getArmatureName(), "2E");
    EXPECT_EQ(movementOf(battery->getBulletArmature()), "3");
    backend.runFrames(70);  // the hint plays once and goes
    EXPECT_EQ(countOf(*battery, "guang"), 0u);
}

TEST_F(BatteryTest, AttackDuringAChangeCompletesTheChangeFirst) {
    ArtilleryBatteryLayer* battery = makeBattery();
    backend.runFrames(kAppearFrames);
    battery->setBulletType(kBulletHaiyu, true);
    // Three frames into a movement of 24, the old bullet is still disappearing when the press
    // comes.
    backend.runFrames(3);
    tap("Button_3");
    EXPECT_EQ(countOf(*battery, "2A"), 0u);
    EXPECT_EQ(countOf(*battery, "2E"), 1u);
    EXPECT_EQ(countOf(*battery, "guang"), 1u);
    // The new bullet goes straight to its attack and skips the appearing movement, so the press is
    // neither lost nor played on the old kind.
    EXPECT_EQ(movementOf(battery->getBulletArmature()), "2");
    // A second press must find the change finished. Completing it again would leave two 2E
    // armatures.
    tap("Button_3");
    EXPECT_EQ(countOf(*battery, "2E"), 1u);
    EXPECT_EQ(movementOf(battery->getBulletArmature()), "2");
    EXPECT_EQ(presses.heard, (std::vector<std::string>{"attack", "attack"}));
}

TEST_F(BatteryTest, ButtonsReportToTheListenerUnlessPaused) {
    ArtilleryBatteryLayer* battery = makeBattery();
    tap("Button_3_0");
    tap("Button_3");
    EXPECT_EQ(presses.heard, (std::vector<std::string>{"direction", "attack"}));

    // Pausing has to reach the children as well, since the armatures and buttons would otherwise
    // run on by themselves.
    battery->pause();
    EXPECT_TRUE(battery->isBatteryPaused());
    EXPECT_TRUE(battery->getCannon()->isPaused());
    EXPECT_TRUE(battery->getBulletArmature()->isPaused());
    EXPECT_TRUE(battery->getAttackButton()->isPaused());
    tap("Button_3_0");
    tap("Button_3");
    // Presses made during the pause are dropped and not kept for later: after resuming, one more
    // press brings the count to 3, not 5.
    EXPECT_EQ(presses.heard.size(), 2u);

    battery->resume();
    EXPECT_FALSE(battery->getCannon()->isPaused());
    tap("Button_3");
    EXPECT_EQ(presses.heard.back(), "attack");
    EXPECT_EQ(presses.heard.size(), 3u);

    battery->unregisterListener();
    tap("Button_3");
    EXPECT_EQ(presses.heard.size(), 3u);
    EXPECT_EQ(movementOf(battery->getBulletArmature()), "2") << "without a listener the shot still animates";
}

TEST_F(BatteryTest, ATouchThatLeavesTheButtonIsNoPress) {
    makeBattery();
    stage::Node* attack = stage::findTouchable(*scene, stage::NodeRef{"Button_3", {}});
    ASSERT_NE(attack, nullptr);
    backend.touchBegan(0, stage::touchCentre(*attack));
    // The button is 120 wide around x = 500, y = 90, so (320, 700) is well outside it, and lifting
    // the finger there must cancel the press.
    backend.touchMoved(0, {320, 700});
    backend.touchEnded(0, {320, 700});
    backend.runFrames(1);
    EXPECT_TRUE(presses.heard.empty());
}

TEST_F(BatteryTest, AShotSmokesAtTheUpperEndAndLeavesAGhost) {
    ArtilleryBatteryLayer* battery = makeBattery();
    battery->cannonRotate(180);  // yin end up
    tap("Button_3");
    std::vector<stage::ParticleSystem*> smoke;
    for (stage::Node* child : battery->getCannon()->getChildren()) {
        if (auto* system = dynamic_cast<stage::ParticleSystem*>(child)) smoke.push_back(system);
    }
    // A shot adds two particle systems to the cannon itself, so they turn with it. They are told
    // apart by their order among the children.
    ASSERT_EQ(smoke.size(), 2u);
    stage::Vec2 yin = battery->getYinMarker()->getPosition();
    float half = battery->getYinMarker()->getContentSize().height / 2;
    // The yin mark hangs below the cannon's centre in the cannon's own space, so its end nearer
    // the barrel is at plus half its height, 20 here.
    EXPECT_EQ(smoke[0]->getPosition(), (stage::Vec2{yin.x, yin.y + half}));
    // kSmoke names no texture, so this path cannot have come from the particle file.
    EXPECT_EQ(smoke[1]->getTextureFile(), "armature/cannon/paotaiyanwu/paouyun2/sdsd1.png");

    stage::Armature* ghost = battery->getBatteryGhost();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->getPosition(), battery->getCannonPosition());
    // The ghost takes the cannon's rotation at the shot, so it stands as the cannon did when it
    // fired.
    EXPECT_EQ(ghost->getRotation(), 180);
    tap("Button_3");
    EXPECT_EQ(countOf(*battery, "batteryghost"), 1u) << "a new shot replaces the ghost";

    backend.runFrames(70);  // the smoke dies out and the ghost plays once
    EXPECT_EQ(countOf(*battery, "batteryghost"), 0u);
    // The battery must forget the ghost once it has played, since a pointer kept after its removal
    // would dangle.
    EXPECT_EQ(battery->getBatteryGhost(), nullptr);
    for (stage::Node* child : battery->getCannon()->getChildren()) {
        EXPECT_EQ(dynamic_cast<stage::ParticleSystem*>(child), nullptr);
    }
}

TEST_F(BatteryTest, WithTheOtherEndUpTheSmokeGoesToItsMark) {
    ArtilleryBatteryLayer* battery = makeBattery();
    battery->cannonRotate(10);
    tap("Button_3");
    stage::Vec2 upper = battery->getYangMarker()->getPosition();
    float half = battery->getYinMarker()->getContentSize().height / 2;
    bool found = false;
    for (stage::Node* child : battery->getCannon()->getChildren()) {
        if (dynamic_cast<stage::ParticleSystem*>(child)) {
            // The mirror case of the yin end: this mark lies above the centre, so its near end is
            // at minus half its height. Both marks use the same picture, so either gives the
            // height.
            EXPECT_EQ(child->getPosition(), (stage::Vec2{upper.x, upper.y - half}));
            found = true;
        }
    }
    // Without this the test would pass when no smoke was made at all, as the loop would check
    // nothing.
    EXPECT_TRUE(found);
}

TEST_F(BatteryTest, EnergyFillsTheBarAndShowsTheHintFromOnePercent) {
    ArtilleryBatteryLayer* battery = makeBattery();
    battery->setEnergy(1, 2);
    EXPECT_EQ(battery->getEnergyBar()->getPercent(), 50);
    ASSERT_NE(battery->getEnergyHint(), nullptr);
    EXPECT_EQ(battery->getEnergyHint()->getArmatureName(), "nengliangtishi");
    EXPECT_EQ(movementOf(battery->getEnergyHint()), "5_1");
    // The hint already on show is kept or replaced, but there must not be a second one beside it.
    battery->setEnergy(2, 2);
    EXPECT_EQ(battery->getEnergyBar()->getPercent(), 100);
    EXPECT_EQ(countOf(*battery, "nengliangtishi"), 1u);
    battery->setEnergy(0, 2);
    EXPECT_EQ(battery->getEnergyBar()->getPercent(), 0);
    EXPECT_EQ(battery->getEnergyHint(), nullptr);
    EXPECT_EQ(countOf(*battery, "nengliangtishi"), 0u);
    battery->setEnergy(1, 200);  // half a percent rounds down to nothing
    EXPECT_EQ(battery->getEnergyHint(), nullptr);
    // A maximum of 0 must give 0 percent without a division by zero.
    battery->setEnergy(1, 0);
    EXPECT_EQ(battery->getEnergyBar()->getPercent(), 0) << "no maximum reads as no energy";
    // The bar stops at 100 however far the energy exceeds its maximum. The value is also large
    // enough that multiplying it by 100 would not fit in 32 bits.
    battery->setEnergy(2'000'000'000, 1);
    EXPECT_EQ(battery->getEnergyBar()->getPercent(), 100);
}

TEST_F(BatteryTest, TheLastShotArrowPointsWhereTheShotWent) {
    ArtilleryBatteryLayer* battery = makeBattery();
    // The angle is the one the shot takes: 45.2 rounds up to 46 and 224 % 180 = 44, and 100 gives
    // 170. The same battery serves all four shots, so the count at the end shows whether the arrow
    // is reused.
    const std::pair<float, int> shots[] = {{45.2f, 44}, {0, 90}, {-30, 120}, {100, 170}};
    for (auto [rotation, a] : shots) {
        battery->cannonRotate(rotation);
        battery->showLastShotDirection();
        stage::Sprite* arrow = battery->getLastShotArrow();
        ASSERT_NE(arrow, nullptr);
        // Node rotation runs clockwise from upright, while the shot's angle runs the other way
        // from the right, hence 90 - a: an angle of 44 is a rotation of 46, and 170 is -80.
        EXPECT_EQ(arrow->getRotation(), 90 - a) << rotation;
        float radians = static_cast<float>(a) * std::numbers::pi_v<float> / 180;
        stage::Vec2 expected = battery->getBulletIcon()->getPosition() +
                               stage::Vec2{48 * std::cos(radians), 48 * std::sin(radians)};
        EXPECT_NEAR(arrow->getPosition().x, expected.x, 1e-3) << rotation;
        EXPECT_NEAR(arrow->getPosition().y, expected.y, 1e-3) << rotation;
    }
    // The armature called tishi and the arrow's tishi.png are different children. Showing the
    // arrow must not add another of the armature.
    EXPECT_EQ(countOf(*battery, "tishi"), 1u);
    std::size_t arrows = 0;
    for (stage::Node* child : battery->getChildren()) {
        auto* sprite = dynamic_cast<stage::Sprite*>(child);
        if (sprite && sprite->getTextureFile() == "GameImages/bullets/tishi.png") ++arrows;
    }
    EXPECT_EQ(arrows, 1u) << "one arrow, made on first use";
}

TEST_F(BatteryTest, SpeedupAndMultiBulletHintsAreMadeOnceUntilStopped) {
    ArtilleryBatteryLayer* battery = makeBattery();
    battery->playSpeedupAnimation();
    battery->playSpeedupAnimation();
    EXPECT_EQ(countOf(*battery, "ziyan2"), 1u);
    EXPECT_EQ(battery->getSpeedupArmature()->getPosition(), battery->getCannonPosition());
    battery->stopSpeedupAnimation();
    EXPECT_EQ(countOf(*battery, "ziyan2"), 0u);
    // Stopping when nothing plays has to do no harm, so callers need not keep track.
    battery->stopSpeedupAnimation();

    battery->playMultiBulletHintAnimation();
    battery->playMultiBulletHintAnimation();
    EXPECT_EQ(countOf(*battery, "liandian"), 1u);
    stage::Vec2 button = battery->getAttackButton()->convertToWorldSpaceAR({});
    // Compares a position inside the battery with a point in world space, which holds as long as
    // the battery stands at the scene's origin.
    EXPECT_EQ(battery->getMultiBulletHint()->getPosition(), button);
    EXPECT_EQ(movementOf(battery->getMultiBulletHint()), "Animation1");
    battery->stopMultiBulletHintAnimation();
    EXPECT_EQ(countOf(*battery, "liandian"), 0u);
}

TEST_F(BatteryTest, WithoutItsLayoutTheBatteryStillTurnsAndLoads) {
    // Half a JSON object, written before the battery is made, so the layout cannot be read and the
    // battery has no panel widgets.
    assets.write(ArtilleryBatteryLayer::kLayoutFile, "{");
    ArtilleryBatteryLayer* battery = makeBattery(false, kBulletHua);
    EXPECT_EQ(battery->getAttackButton(), nullptr);
    battery->cannonRotate(180);
    EXPECT_TRUE(battery->isYin());
    // The energy bar and the attack button are missing here, so these calls have to cope with null
    // widgets. The bullet change must still run to its end, which the 90 frames leave time for.
    battery->setEnergy(1, 1);
    battery->setBulletType(kBulletMifeng, true);
    battery->playMultiBulletHintAnimation();
    backend.runFrames(90);
    EXPECT_EQ(battery->getBulletArmature()->getArmatureName(), "2C");
}

// The battery as the game ships it: its layout, armatures and pictures.
class ShippedBatteryTest : public ::testing::Test {
protected:
    // The root is set before the caches are emptied and refilled, so pictures and armatures left
    // by earlier tests cannot answer for the shipped ones.
    void SetUp() override {
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        stage::PictureCache::getInstance().purge();
        stage::ArmatureDataManager::getInstance().purge();
        for (const char* name : {"1.1", "2A", "2B", "2C", "2D", "2E", "2F", "2G", "2H", "3", "4", "5", "6", "8",
                                 "guang", "nengliangtishi", "tishi", "batteryghost"}) {
            std::string file = std::string("armature/cannon/") + name + "/" + name + ".ExportJson";
            stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
        }
        for (const char* file : {"armature/lianshe/liandian.ExportJson", "armature/speedup/ziyan2/ziyan2.ExportJson",
                                 "armature/rotate_hint/fanzhuantishi.ExportJson"}) {
            stage::ArmatureDataManager::getInstance().addArmatureFileInfo(file);
        }
        stage::Director::getInstance().runWithScene(stage::Scene::create());
    }
    void TearDown() override {
        // The scene goes before the armature and picture caches, since its nodes were built from
        // their data.
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
        stage::ArmatureDataManager::getInstance().purge();
        stage::PictureCache::getInstance().purge();
        stage::FileUtils::setAssetRoot("");
    }
};

TEST_F(ShippedBatteryTest, EverythingTheBatteryNamesIsThere) {
    stage::HeadlessBackend backend{kFrame};
    ArtilleryBatteryLayer* battery = ArtilleryBatteryLayer::create(true, kBulletLvse);
    stage::Director::getInstance().getRunningScene()->addChild(battery);
    ASSERT_NE(battery->getAttackButton(), nullptr);
    ASSERT_NE(battery->getDirectionButton(), nullptr);
    ASSERT_NE(battery->getEnergyBar(), nullptr);
    for (int kind = 0; kind < kBulletKindCount; ++kind) {
        // Even kinds change with the animation and odd ones at once, so both ways are taken with
        // the shipped armatures.
        battery->setBulletType(static_cast<Box2dBulletType>(kind), kind % 2 == 0);
        backend.runFrames(30);
    }
    battery->setEnergy(1, 2);
    battery->playSpeedupAnimation();
    battery->playMultiBulletHintAnimation();
    battery->showLastShotDirection();
    // A real press brings in what just a shot creates, such as the ghost and the smoke, before the
    // scene is drawn.
    backend.tap(stage::touchCentre(*battery->getAttackButton()));
    backend.runFrames(2);
    stage::OffscreenTarget target;  // sprites read their pictures when drawn
    target.drawScene(*stage::Director::getInstance().getRunningScene());

    auto& armatures = stage::ArmatureDataManager::getInstance();
    // The lists are compared with empty ones instead of counted, so a failure prints the names
    // that are missing.
    EXPECT_EQ(armatures.unreadableFiles(), std::vector<std::string>{});
    EXPECT_EQ(armatures.undefinedArmatures(), std::vector<std::string>{});
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
    // The particle files are neither armatures nor pictures, so they are looked up by path.
    for (const char* smoke : {"armature/cannon/paotaiyanwu/paoyun/1.plist",
                              "armature/cannon/paotaiyanwu/paouyun2/paoyun2.plist"}) {
        EXPECT_TRUE(stage::FileUtils::isFileExist(smoke)) << smoke;
    }
}

}  // namespace
}  // namespace zavro
