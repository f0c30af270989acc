#pragma once
// What the effect tests share: a running scene driven by a headless backend
// at 1/60 s a frame, with the generator seeded afresh for every test.
#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/random/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace stage {

inline constexpr float kFrame = 1.0f / 60;

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage::Random::seed(20240611);
        scene_ = stage::Scene::create();
        stage::Director::getInstance().runWithScene(scene_);
    }
    void TearDown() override { stage::Director::getInstance().purge(); }

    stage::Node* addNode(const stage::Vec2& position) {
        stage::Node* node = stage::Node::create();
        node->setPosition(position);
        scene_->addChild(node);
        return node;
    }
    void runFrames(unsigned long frames) { backend_.runFrames(frames); }

    stage::HeadlessBackend backend_{kFrame};
    stage::Scene* scene_ = nullptr;
};

inline void expectNear(const stage::Vec2& actual, const stage::Vec2& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace stage
