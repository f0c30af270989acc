/*
 * Builds battles from small XML levels and checks that building, ticking, restarting and buying
 * items reach the right objects. A test that needs a level passes level() and layout() to
 * startLevel, then reads the layer, the controller or the Listener's record. Time passes only
 * through runFrames. The game manager is shared by the whole process, so the last test checks that
 * purchases do not leak from one stage into the next.
 */
#include "battle/BattleStage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "app/GameManager.h"
#include "data/GameLevelData.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/scene/Layer.h"
#include "engine/sprites/PhysicsSprite.h"
#include "engine/store/KeyValueStore.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "support/EncryptedFiles.h"
#include "support/TempAssetRoot.h"

namespace zavro {
namespace {

using ::testing::ElementsAre;

// The shape name must match the collideName in kObjects, since the devil there asks for "imp".
constexpr const char* kShapes = R"(<shapes><collide><shape name="imp" width="64"/></collide></shapes>)";
// A devil, and a block circling a centre 100 pixels to its left.
constexpr const char* kObjects =
    R"(<collide collideName="imp" px="320" py="700" isYing="0" blood="1"/>)"
    R"(<block blockName="plain" px="420" py="480" blockType="0" blockSpeed="18" center="320_480"/>)";

// The caller owns the document and gives it up to startLevel. Empty text still yields an objects
// element, so the level loads with no devil and no block.
std::unique_ptr<tinyxml2::XMLDocument> layout(const std::string& objects) {
    auto document = std::make_unique<tinyxml2::XMLDocument>();
    document->Parse(("<level><objects>" + objects + "</objects></level>").c_str());
    return document;
}

// The record dies on return, so its element is valid only during the createWithXMLItem call.
std::unique_ptr<GameLevelData> level() {
    tinyxml2::XMLDocument record;
    record.Parse(R"(<level world_id="1" level_id="2"/>)");
    return GameLevelData::createWithXMLItem(record.FirstChildElement());
}

// Hears what the stage passes on: creations and the end of the building.
class Listener : public Box2dControllerObserver {
public:
    std::vector<std::string> heard;

    void onHitWall(const stage::Vec2&) override { heard.push_back("wall"); }
    // The parent is looked at during the call itself, so the text records whether the object had
    // already joined a node when the news came.
    void onCreateDevil(Box2dDevil* devil) override {
        heard.push_back(devil->getParent() ? "devil on the layer" : "devil alone");
    }
    void onCreateBlock(Box2dBlock* block) override {
        heard.push_back(block->getParent() ? "block on the layer" : "block alone");
    }
    void onCreateBullet(Box2dBullet*) override { heard.push_back("bullet"); }
    void onAllObjectsCreated() override { heard.push_back("all created"); }
    void onDestroyDevils(Box2dObject*, int) override {}
    void onDevilHurt(Box2dBullet*, Box2dDevil*) override {}
    void onDevilDead(Box2dBullet*, Box2dDevil*) override {}
    void onBlockDead(Box2dBullet*, Box2dBlock*) override {}
    void onBulletExplode(Box2dBullet*) override {}
    void onBulletDead(Box2dBullet*, bool) override {}
    void onBombChainFinished() override {}
};

class BattleStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::KeyValueStore::setPath(":memory:");
        // The shapes have to be in place before a test starts a level, because the devil's shape
        // is looked up by name.
        test::writeEncrypted(assets_, "xml_data/ShapeSetting.xml.en", kShapes);
    }
    void TearDown() override { stage::KeyValueStore::setPath(""); }

    test::TempAssetRoot assets_;
    stage::HeadlessBackend backend_{1.0f / 60};
};

TEST_F(BattleStageTest, ObjectsJoinTheLayerBeforeTheListenerHearsOfThem) {
    Listener listener;
    BattleStage battle(&listener);
    battle.startLevel(*level(), layout(kObjects));
    // No frame has run, so these three calls were made inside startLevel, in this order.
    EXPECT_THAT(listener.heard, ElementsAre("devil on the layer", "block on the layer", "all created"));
    EXPECT_EQ(battle.layer().getChildrenCount(), 2u);
    EXPECT_NE(GameManager::sharedManager()->getCurrentLevelXMLDoc(), nullptr);
}

TEST_F(BattleStageTest, BlocksMoveAndTheControllerTicksEveryFrame) {
    BattleStage battle;
    battle.startLevel(*level(), layout(kObjects));
    Box2dBlock* block = battle.controller().allBlocks()->front().get();
    const stage::Vec2 start = block->getSprite()->getPosition();
    battle.controller().createBullet(kBulletLvse, false, {320, 80}, 1.5f);
    Box2dBullet* bullet = battle.controller().allBullets()->front().get();
    const float launchY = bullet->getBody()->GetPosition().y;
    backend_.runFrames(30);
    // Thirty frames are half a second. On a circle of radius 100, moving 10 pixels means turning
    // by about 5.7 degrees.
    EXPECT_GT(block->getSprite()->getPosition().distance(start), 10.0f);
    EXPECT_GT(bullet->getBody()->GetPosition().y, launchY + 5);  // metres: the world stepped
}

TEST_F(BattleStageTest, StartingAgainReplacesTheObjectsOnTheLayer) {
    BattleStage battle;
    battle.startLevel(*level(), layout(kObjects));
    battle.startLevel(*level(), layout(kObjects));
    // Two children and one devil, not four and two: the second start must clear what the first one
    // built.
    EXPECT_EQ(battle.layer().getChildrenCount(), 2u);
    EXPECT_EQ(battle.controller().allDevils()->size(), 1u);
}

TEST_F(BattleStageTest, BulletsSeeTheItemsBoughtForThePlay) {
    BattleStage battle;
    battle.startLevel(*level(), layout(""));
    // This bullet exists before the purchase and the next one after it. Both must report 66, so a
    // radius fixed at creation would fail on the first.
    battle.controller().createBullet(kBulletLvse, false, {320, 80}, 1.5f);
    GameManager::sharedManager()->addPurchasedItem(10004);
    battle.controller().createBullet(kBulletLvse, false, {320, 80}, 1.5f);
    // The bigger blast counts from the moment it is bought, for every bullet.
    for (const auto& bullet : *battle.controller().allBullets()) EXPECT_EQ(bullet->getExplodeRadius(), 66.0f);
}

TEST_F(BattleStageTest, EveryStageStartsWithAFreshGameManager) {
    GameManager::sharedManager()->addPurchasedItem(10004);
    {
        // Item 10004 was added before this stage and must be gone once it is built. Item 10001 is
        // added during its life and must be gone after the block ends.
        BattleStage battle;
        EXPECT_TRUE(GameManager::sharedManager()->getPurchasedItems().empty());
        GameManager::sharedManager()->addPurchasedItem(10001);
    }
    EXPECT_TRUE(GameManager::sharedManager()->getPurchasedItems().empty());
    GameManager::purgeSharedManager();
}

}  // namespace
}  // namespace zavro
