// The panels as the game ships them, drawn: every layout, armature and
// picture they name is there. With ZAVRO_PANEL_SHOTS naming a folder, each
// panel's picture is written there too, for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/GameManager.h"
#include "battle/panels/EndingAnimationLayer.h"
#include "battle/panels/GameFailLayer.h"
#include "battle/panels/GameSuccessLayer.h"
#include "battle/panels/LevelInfoLayer.h"
#include "battle/tutorial/HintArrow.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "engine/ui/widgets/TouchGroup.h"
#include "engine/ui/widgets/UIHelper.h"
#include "engine/ui/widgets/Widget.h"
#include "services/AccountManager.h"
#include "services/BuiltInCatalogue.h"
#include "support/TempDir.h"

namespace zavro {
namespace {

// The name becomes both the test's suffix and the picture's file name, so it must be unique and
// made of letters, digits and underscores. make runs inside the test body, and frames says how
// long the panel runs before it is drawn.
struct ShotCase {
    const char* name;
    std::function<stage::Node*()> make;
    int frames;
};

// Points the game at the built assets themselves, not at copies, and leaves the singletons purged
// for the next test.
class ShippedPanelsBase : public ::testing::Test {
protected:
    void SetUp() override {
        stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
        stage::KeyValueStore::setPath(store.file("store.db"));
        // Purged before the test as well as after it, so that pictures and armatures are loaded
        // afresh from the root set above.
        stage::PictureCache::getInstance().purge();
        stage::ArmatureDataManager::getInstance().purge();
        AccountManager::sharedInstance()->initShop(builtInCatalogueText());
        AccountManager::sharedInstance()->addItem({{10001, 3}, {10002, 12}});
        scene = stage::Scene::create();
        // The battle below the panels, as a player sees it: a dark playfield.
        scene->addChild(stage::ColorLayer::create({28, 40, 88, 255}));
        // Black at 128 of 255 roughly halves the colour below it: {28, 40, 88} comes out near {14,
        // 20, 44}. Panels are added at order 5, above both layers.
        scene->addChild(stage::ColorLayer::create({0, 0, 0, 128}));
        stage::Director::getInstance().runWithScene(scene);
    }
    // The director goes first, so that no scene is running any more when the managers and caches
    // its panels use are purged.
    void TearDown() override {
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
        HintArrow::purge();
        AccountManager::purgeSharedInstance();
        GameManager::purgeSharedManager();
        stage::ArmatureDataManager::getInstance().purge();
        stage::PictureCache::getInstance().purge();
        stage::KeyValueStore::setPath("");
        stage::FileUtils::setAssetRoot("");
    }

    // Keeps the scores and items of a test in a folder of its own. Members are destroyed after
    // TearDown, so the folder is still there while the managers are purged.
    test::TempDir store;
    stage::HeadlessBackend backend{1.0f / 60};
    stage::Scene* scene = nullptr;
};

// The parameter is added here and not in the base, so that plain TEST_F tests can share the same
// SetUp and TearDown.
class ShippedPanels : public ShippedPanelsBase, public ::testing::WithParamInterface<ShotCase> {};

// The lists of missing things are read only after the frames have run and the scene has been
// drawn, so that names first asked for along the way are included. Comparing each list with an
// empty one makes a failure print the names themselves.
TEST_P(ShippedPanels, DrawWithEverythingTheyName) {
    stage::Node* panel = GetParam().make();
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel, 5);
    backend.runFrames(static_cast<unsigned long>(GetParam().frames));
    stage::OffscreenTarget target;
    target.drawScene(*scene);
    // The picture is saved before the checks, so a panel that lacks something can still be looked
    // at. Without the variable nothing is written.
    if (const char* folder = std::getenv("ZAVRO_PANEL_SHOTS")) {
        target.savePng(std::string(folder) + "/" + GetParam().name + ".png");
    }

    auto& armatures = stage::ArmatureDataManager::getInstance();
    EXPECT_EQ(armatures.unreadableFiles(), std::vector<std::string>{});
    EXPECT_EQ(armatures.undefinedArmatures(), std::vector<std::string>{});
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
    EXPECT_EQ(stage::ui::LayoutActionManager::getInstance().missingActions(), std::vector<std::string>{});
}

// Shortens the cases at the end of the file, which set stars and scores before they make a panel.
GameManager* game() { return GameManager::sharedManager(); }

struct FingerCase {
    const char* name;
    std::function<stage::Node*()> make;
    std::vector<std::string> buttons;
};

class ShippedPanelButtons : public ShippedPanelsBase {};

// With the shipped pictures and their sizes, a finger on the middle of each
// button reaches that button and no other widget on top of it.
TEST_F(ShippedPanelButtons, AFingerOnEachButtonReachesIt) {
    const FingerCase cases[] = {
        {"level info", [] { return LevelInfoLayer::create(2, 12); },
         {"Button_16", "Button_11", "1", "2", "3", "item_add"}},
        {"success", [] { return GameSuccessLayer::create(1, 2, 100, 2, 1, true); },
         {"Button_11", "Button_12", "Button_13"}},
        {"fail", [] { return GameFailLayer::create(1, 2, GameFailReason::kOutOfBullets); },
         {"Button_11", "Button_12", "Button_10"}},
    };
    // The panels take turns in one scene. Each is removed before the next is made, because they
    // share names: Button_11 is in all three, and a panel left behind could answer for the next
    // one.
    for (const FingerCase& c : cases) {
        stage::Node* panel = c.make();
        ASSERT_NE(panel, nullptr) << c.name;
        scene->addChild(panel, 5);
        backend.runFrames(60);
        for (const std::string& name : c.buttons) {
            stage::Node* button = stage::findTouchable(*scene, stage::NodeRef{name, {}});
            ASSERT_NE(button, nullptr) << c.name << ": " << name;
            // Guards against a button that is found by name but has next to no size, whose centre
            // would prove little.
            EXPECT_GT(button->getContentSize().width, 20) << c.name << ": " << name;
            stage::ui::TouchGroup* group = nullptr;
            // Climbs from the button to its nearest touch group. Without one the loop ends above
            // the root with null, and the assertion below fails.
            for (stage::Node* n = button; n && !group; n = n->getParent()) group = dynamic_cast<stage::ui::TouchGroup*>(n);
            ASSERT_NE(group, nullptr);
            // The lookup above went by name; this one goes by place alone, so a widget lying over
            // the button's centre is returned instead and fails the check.
            EXPECT_EQ(group->widgetAt(stage::touchCentre(*button)), button) << c.name << ": " << name;
        }
        panel->removeFromParent();
    }
}

// A first three-star result: the sticker pops out of the chest between the
// stars and the score, over neither the word SCORE nor the stars' row.
TEST_F(ShippedPanelsBase, TheNewStickerPopsUpClearOfTheScore) {
    GameSuccessLayer* panel = GameSuccessLayer::create(1, 2, 9000, 3, 0, true);
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel, 5);
    // The word SCORE, drawn on the card, reaches up to y 438 of the design.
    constexpr float kScoreTop = 438;
    // Starts at the top of the 960 high design, so any visible card below that lowers it. If it is
    // still 960 after the loop, no card was measured, and the check that follows the loop reports
    // that instead of passing.
    float lowest = 960;
    // Four seconds at 60 frames each, measured frame by frame, so the lowest point of the whole
    // movement counts and not only where the card comes to rest.
    for (int frame = 0; frame < 240; ++frame) {
        backend.runFrames(1);
        stage::ui::Widget* popup = panel->getPasterPopup();
        if (!popup) continue;
        stage::ui::Widget* card = stage::ui::UIHelper::seekWidgetByName(popup, "Panel_pop");
        ASSERT_NE(card, nullptr);
        // A fully transparent card cannot cover anything, so its position is left out.
        if (card->getOpacity() == 0) continue;
        const stage::Size size = card->getContentSize();
        // These are the ends of the card's lower edge, with y growing upwards. Both are converted
        // because a tilted or moving card can have either one lower.
        for (stage::Vec2 corner : {stage::Vec2{0, 0}, stage::Vec2{size.width, 0}}) {
            lowest = std::min(lowest, card->convertToWorldSpace(corner).y);
        }
    }
    ASSERT_LT(lowest, 960) << "the sticker popped up";
    EXPECT_GT(lowest, kScoreTop);
}

// Each case is a test with its own SetUp, so stars set for one panel do not reach the next. They
// are set inside the lambdas because this list is built before any SetUp has run. The frame counts
// pick the moment drawn: 60 is one second, while 8 is about 0.13 s, when the panel is still coming
// in.
INSTANTIATE_TEST_SUITE_P(
    Panels, ShippedPanels,
    ::testing::Values(
        ShotCase{"level_info", [] { game()->setStar(1, 3, 2); return LevelInfoLayer::create(1, 3); }, 60},
        ShotCase{"level_info_owned",
                 [] {
                     game()->setStar(1, 2, 3);
                     game()->setScore(1, 2, 5230);
                     return LevelInfoLayer::create(1, 2);
                 },
                 60},
        ShotCase{"level_info_entering", [] { return LevelInfoLayer::create(2, 1); }, 8},
        ShotCase{"success_two_stars", [] { return GameSuccessLayer::create(1, 2, 4120, 2, 1, true); }, 90},
        ShotCase{"success_stars_landing", [] { return GameSuccessLayer::create(1, 2, 3980, 2, 2, true); }, 52},
        ShotCase{"success_owned", [] { return GameSuccessLayer::create(1, 3, 6230, 3, 3, true); }, 90},
        ShotCase{"success_chest", [] { return GameSuccessLayer::create(1, 2, 5230, 3, 1, false); }, 100},
        ShotCase{"fail_out_of_bullets", [] { return GameFailLayer::create(1, 2, GameFailReason::kOutOfBullets); }, 60},
        ShotCase{"fail_out_of_time", [] { return GameFailLayer::create(2, 1, GameFailReason::kOutOfTime); }, 60},
        ShotCase{"fail_score_below_bronze",
                 [] { return GameFailLayer::create(1, 2, GameFailReason::kScoreBelowBronze); }, 60},
        ShotCase{"ending_world_1", [] { return EndingAnimationLayer::create(1); }, 90},
        ShotCase{"ending_world_4", [] { return EndingAnimationLayer::create(4); }, 90}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zavro
