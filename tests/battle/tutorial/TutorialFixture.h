#pragma once
// A running scene on the headless backend over a fresh asset root, for the
// tutorial panels, with a touch handler below them that counts what reaches it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <tinyxml2.h>

#include "data/GameLevelData.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/events/TouchHandler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/widgets/LayoutActionManager.h"
#include "support/TempAssetRoot.h"

namespace zavro::test {

struct TouchesBelow : stage::TouchHandler {
    bool onTouchBegan(stage::Touch&) override {
        ++count;
        return true;
    }
    int count = 0;
};

class TutorialFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        scene = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene);
        stage::Director::getInstance().getTouchDispatcher().addTargetedHandler(&below, 1, true);
        backend.runFrames(1);
    }
    void TearDown() override {
        stage::Director::getInstance().purge();
        stage::ui::LayoutActionManager::getInstance().releaseActions();
    }

    // A level record with the given attributes (world 1, level 1 besides).
    static std::unique_ptr<GameLevelData> level(const std::string& attributes) {
        tinyxml2::XMLDocument document;
        document.Parse(("<level world_id=\"1\" level_id=\"1\" " + attributes + "/>").c_str());
        return GameLevelData::createWithXMLItem(document.FirstChildElement());
    }
    void tapAt(const stage::Vec2& point) {
        backend.tap(point);
        backend.runFrames(1);
    }

    TempAssetRoot assets;
    stage::HeadlessBackend backend{kFrame};
    stage::Scene* scene = nullptr;
    TouchesBelow below;
};

}  // namespace zavro::test
