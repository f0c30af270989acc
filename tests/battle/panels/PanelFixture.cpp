/*
 * Builds a small game world for panel tests and takes it down after each one. SetUp fills a
 * temporary asset root with an encrypted catalogue, one encrypted level and copies of shipped
 * layouts, then installs the sound engine and starts a scene, so a test only has to add its panel.
 * Tapping and asking whether a tap is possible share one lookup by name in that scene, so they
 * agree on what a finger can reach.
 */
#include "battle/panels/PanelFixture.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "app/GameGlobal.h"
#include "battle/tutorial/HintArrow.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/scene/Scene.h"
#include "engine/sound/RecordingSoundEngine.h"
#include "engine/sound/SoundEngine.h"
#include "engine/store/KeyValueStore.h"
#include "services/AccountManager.h"
#include "support/EncryptedFiles.h"
#include "support/GameReset.h"

namespace zavro::test {

namespace {

// World 1: level 1 offers one item, level 2 three, level 6 is the guided
// first use of an item, level 7 has no layout; world 2 level 1 is against
// the clock; world 6 has no stickers of its own. The others play one devil.
const std::string kLevels = R"(<?xml version="1.0" encoding="UTF-8"?>
<levels>
  <level world_id="1" level_id="1" level_type="1" referred_xml="one" bronze_score="1000" silver_score="2000" gold_score="3000"
         assist_items="10001"/>
  <level world_id="1" level_id="2" level_type="1" referred_xml="one" bronze_score="1500" silver_score="2500" gold_score="3500"
         assist_items="10001/10003/10005"/>
  <level world_id="1" level_id="6" level_type="1" referred_xml="one" bronze_score="100" silver_score="200"
         gold_score="300" assist_items="10001/10002"/>
  <level world_id="1" level_id="7" level_type="1" referred_xml="none" bronze_score="100" silver_score="200"
         gold_score="300" assist_items="10001"/>
  <level world_id="2" level_id="1" level_type="2" referred_xml="one" bronze_score="4000" silver_score="7000" gold_score="10000"
         assist_items="10001/10003/10005"/>
  <level world_id="6" level_id="3" level_type="1" referred_xml="one" bronze_score="10" silver_score="20" gold_score="30"/>
</levels>)";

// SetUp copies these into the temporary root. A panel that loads another layout needs it added
// here, or copied by its own test with copyShipped().
const char* const kShippedLayouts[] = {
    "panelkit/LevelInfoUI/jinruguanka_1/jinruguanka_1.json", "panelkit/SuccessUI/NewUijieshu_1/NewUijieshu_1.json",
    "panelkit/SuccessUI/tantiezhi_1/tantiezhi_1.json", "panelkit/FailedUI/game over1_1/game over1_1.json",
    "panelkit/Dialog/MessageBox/NewUiyingpian_1.json"};

}  // namespace

void PanelFixture::SetUp() {
    stage::KeyValueStore::setPath(assets.file("store.db"));
    writeEncrypted(assets, "xml_data/LevelProperty.xml.en", kLevels);
    // The catalogue's referred_xml "one" is this file. Nothing is written for "none", which is
    // what leaves level 7 without a layout.
    writeEncrypted(assets, "level/one.en",
                   R"(<level><objects><collide px="320" py="500" collideName="imp" isYing="0"/></objects></level>)");
    for (const char* layout : kShippedLayouts) copyShipped(layout);
    // The assignment replaces the whole table. "Network" stands under two keys, so that text alone
    // does not tell a failed purchase from a failed use.
    GameGlobal::stringConstants = {{"shop_failed_not_enoungh_stone", "Too few gems"},
                                   {"shop_buy_item_failed_title", "Purchase failed"},
                                   {"shop_failed_other_message", "Other"},
                                   {"shop_failed_http_message", "Network"},
                                   {"shop_load_failed_title", "No shop"},
                                   {"shop_load_failed_message", "Shop failed"},
                                   {"use_item_failed_title", "Cannot use"},
                                   {"use_item_failed_lack_message", "None left"},
                                   {"use_item_failed_http_message", "Network"},
                                   {"level_unplayable_title", "Level missing"},
                                   {"level_unplayable_message", "No layout"}};
    // The plain pointer is taken before the move gives the engine away; the test reads the
    // recording through it but does not own it.
    auto recording = std::make_unique<stage::RecordingSoundEngine>();
    sound = recording.get();
    stage::SoundEngine::install(std::move(recording));
    // Listening starts before the scene runs, so events raised while it starts are recorded too.
    events_.listen();
    scene = stage::Scene::create();
    stage::Director::getInstance().runWithScene(scene);
    backend.runFrames(1);
}

void PanelFixture::TearDown() {
    HintArrow::purge();
    resetGame();
}

// The same relative path serves as source and target, so a panel finds the copy where it would
// find the original. A missing file fails the test, but the assertion leaves only this function
// and SetUp carries on with the next layout.
void PanelFixture::copyShipped(const std::string& file) {
    std::ifstream in(std::string(ZAVRO_TEST_BUILT_ASSETS) + "/" + file, std::ios::binary);
    ASSERT_TRUE(in) << file << " is not among the built assets";
    std::ostringstream text;
    text << in.rdbuf();
    assets.write(file, text.str());
}

// The frame after the tap lets the press take effect before the test looks at the result.
void PanelFixture::tap(const std::string& name) {
    stage::Node* node = stage::findTouchable(*scene, stage::NodeRef{name, {}});
    ASSERT_NE(node, nullptr) << name;
    backend.tap(stage::touchCentre(*node));
    backend.runFrames(1);
}

// Asks the same question as tap() but neither fails the test nor advances a frame.
bool PanelFixture::canTap(const std::string& name) {
    return stage::findTouchable(*scene, stage::NodeRef{name, {}}) != nullptr;
}

std::vector<nlohmann::json> PanelFixture::events(const std::string& kind) const { return events_.of(kind); }

void PanelFixture::giveItems(long long itemId, long long count) {
    AccountManager::sharedInstance()->addItem({{itemId, count}});
}

}  // namespace zavro::test
