#pragma once
// A battle layer playing a small level written in the test, headless at a
// fixed 60 frames a second: a level record from attributes, a layout of
// objects, the few layouts the layer needs to start (the ready-go panel,
// the top bar with its progress bar and marks, the change-bullet flash),
// the game events and analytics reports it writes, and a look at the
// layer's state through PlayedLayer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <tinyxml2.h>

#include "app/GameManager.h"
#include "battle/cannon/ArtilleryBatteryLayer.h"
#include "battle/main/Box2dMainLayer.h"
#include "battle/tutorial/HintArrow.h"
#include "data/GameLevelData.h"
#include "engine/armature/Armature.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/EngineEvents.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "widgets/AnimatedMaskLayer.h"
#include "widgets/MaskLayer.h"
#include "engine/ui/widgets/Button.h"
#include "physics/Box2dBlock.h"
#include "physics/Box2dBullet.h"
#include "physics/Box2dController.h"
#include "physics/Box2dDevil.h"
#include "services/StatisticsManager.h"
#include "support/EncryptedFiles.h"
#include "support/EventRecord.h"
#include "support/TempAssetRoot.h"

namespace zavro::test {

// The layer with its state in view.
class PlayedLayer : public Box2dMainLayer {
public:
    using Box2dMainLayer::batteryBulletType;
    using Box2dMainLayer::bulletParticles;
    using Box2dMainLayer::bulletsLabel;
    using Box2dMainLayer::changeBulletWidget;
    using Box2dMainLayer::configMenuBusy;
    using Box2dMainLayer::countDownLabel;
    using Box2dMainLayer::defaultBullets;
    using Box2dMainLayer::defaultBulletType;
    using Box2dMainLayer::devilStarsArrived;
    using Box2dMainLayer::energy;
    using Box2dMainLayer::failLayer;
    using Box2dMainLayer::flyingStars;
    using Box2dMainLayer::maxEnergy;
    using Box2dMainLayer::multiBulletStatus;
    using Box2dMainLayer::powerBullets;
    using Box2dMainLayer::progressBar;
    using Box2dMainLayer::randomBulletMode;
    using Box2dMainLayer::rotateClockwise;
    using Box2dMainLayer::scoreCheckingStatus;
    using Box2dMainLayer::successLayer;
    using Box2dMainLayer::bronzeMark;
    using Box2dMainLayer::silverMark;
    using Box2dMainLayer::goldMark;
    using Box2dMainLayer::settlementStars;
    using Box2dMainLayer::timeLeft;
};

class ReportsKept : public StatisticsSink {
public:
    explicit ReportsKept(std::vector<StatisticsReport>& reports) : reports_(reports) {}
    void write(const StatisticsReport& report) override { reports_.push_back(report); }

private:
    std::vector<StatisticsReport>& reports_;
};

// The cannon stands at (320, 88); a rotation of 0 fires straight up along x = 320.
class BattleLayerPlay : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        stage::KeyValueStore::setPath(":memory:");
        GameManager::purgeSharedManager();
        // Made now, not by the destructor of a layer that goes with the director.
        GameManager::sharedManager()->getMaskLayer();
        GameManager::sharedManager()->getAnimatedMaskLayer();
        writeEncrypted(assets, "xml_data/ShapeSetting.xml.en",
                       R"(<shapes><collide><shape name="imp" width="64"/></collide></shapes>)");
        assets.write("panelkit/ReadyGo/NewUIpao.json", R"({"root": {"type": "Layout", "name": "Panel_go"}})");
        assets.write("panelkit/ChangeBullet/NewUitihuang1.00_1.json",
                     R"({"root": {"type": "Layout", "name": "Panel_change", "children": [
                          {"type": "ImageView", "name": "Image_1"}]}})");
        assets.write("panelkit/BatteryTopUI/NewUipaibu_1.json",
                     R"({"root": {"type": "Layout", "name": "Panel_top", "width": 640, "height": 200, "children": [
                          {"type": "ImageView", "name": "Image_1"},
                          {"type": "LoadingBar", "name": "ProgressBar_4", "x": 120, "y": 100, "width": 400, "height": 20},
                          {"type": "ImageView", "name": "Image_6_0", "y": 100},
                          {"type": "ImageView", "name": "Image_6_1", "y": 100},
                          {"type": "ImageView", "name": "Image_6", "y": 100}]}})");
        assets.write("panelkit/ConfigUI/ConfigUI.json",
                     R"({"root": {"type": "Layout", "name": "Panel_config", "children": [
                          {"type": "Button", "name": "Button_16"}, {"type": "Button", "name": "Button_15"},
                          {"type": "Button", "name": "Button_14"}, {"type": "Button", "name": "Button_13"},
                          {"type": "Button", "name": "Button_7"}]}})");
        assets.writePng("GameImages/blocks/square.png", 40, 40);
        events.listen();
        StatisticsManager::sharedManager()->setSink(std::make_unique<ReportsKept>(reports));
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
        backend.runFrames(1);
    }

    void TearDown() override {
        // A layer that never entered the scene goes now, while the game manager it tells is alive.
        kept = nullptr;
        stage::EngineEvents::setListener({});
        HintArrow::purge();
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
        StatisticsManager::sharedManager()->setSink(nullptr);
        GameManager::purgeSharedManager();
        stage::KeyValueStore::setPath("");
    }

    // World 1, level 2 unless the attributes say otherwise.
    static std::unique_ptr<GameLevelData> levelRecord(const std::string& attributes) {
        const bool placed = attributes.find("world_id") != std::string::npos;
        tinyxml2::XMLDocument document;
        document.Parse(("<level " + std::string(placed ? "" : "world_id=\"1\" level_id=\"2\" ") + attributes + "/>").c_str());
        return GameLevelData::createWithXMLItem(document.FirstChildElement());
    }

    // The layer of the level, built but not in the scene: its supply is loaded.
    PlayedLayer* build(const std::string& attributes, const std::string& objects = "") {
        kept = nullptr;  // the last layer goes before its record
        record = levelRecord(attributes);
        auto document = std::make_unique<tinyxml2::XMLDocument>();
        document->Parse(("<level><objects>" + objects + "</objects></level>").c_str());
        GameManager::sharedManager()->setCurrentLevelXMLDoc(std::move(document));
        layer = stage::createAutoreleased<PlayedLayer>(1.0f, record.get());
        kept = layer;
        return layer;
    }

    // The level played: in the scene, past its ready-go panel.
    PlayedLayer* play(const std::string& attributes, const std::string& objects = "") {
        build(attributes, objects);
        scene->addChild(layer);
        backend.runWhile([this] { return layer->isHalted() && backend.getFrames() < 600; });
        EXPECT_FALSE(layer->isHalted()) << "the ready-go panel never ended";
        return layer;
    }

    ArtilleryBatteryLayer& battery() { return *layer->getBattery(); }
    Box2dController& controller() { return *layer->getController(); }
    std::size_t bulletsInFlight() {
        const auto* bullets = controller().allBullets();
        return bullets ? bullets->size() : 0;
    }

    // Fires at the rotation given, between two frames.
    void fireAt(float rotation) {
        battery().cannonRotate(rotation);
        layer->onAttack();
    }

    void runFor(double seconds) { backend.runFor(seconds); }
    void runUntil(const std::function<bool()>& done, double most = 30) {
        const double end = backend.getVirtualTime() + most;
        backend.runWhile([&] { return !done() && backend.getVirtualTime() < end; });
        ASSERT_TRUE(done()) << "not within " << most << " s";
    }

    std::vector<nlohmann::json> eventsOf(const std::string& kind) const { return events.of(kind); }

    std::vector<stage::Armature*> armaturesNamed(const std::string& name) const {
        std::vector<stage::Armature*> found;
        for (stage::Node* child : layer->getChildren()) {
            auto* armature = dynamic_cast<stage::Armature*>(child);
            if (armature && armature->getArmatureName() == name) found.push_back(armature);
        }
        return found;
    }

    TempAssetRoot assets;
    stage::HeadlessBackend backend{kFrame};
    stage::Scene* scene = nullptr;
    std::unique_ptr<GameLevelData> record;
    PlayedLayer* layer = nullptr;
    stage::RefPtr<PlayedLayer> kept;
    test::EventRecord events;
    std::vector<StatisticsReport> reports;
};

}  // namespace zavro::test
