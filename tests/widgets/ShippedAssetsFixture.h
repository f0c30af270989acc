#pragma once
// A fixture over the built assets: their pictures, layouts and armatures as
// the game ships them, a fresh store in a temporary folder, and a headless
// director at a fixed dt with a running scene. drag() moves one finger
// from a point to another in small steps, a frame apart.
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/headless/HeadlessBackend.h"
#include "support/TempDir.h"

namespace stage {
class Node;
class Scene;
}  // namespace stage

namespace zavro::test {

inline constexpr float kFrame = 1.0f / 60;

class ShippedAssetsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void tap(const std::string& name);
    bool canTap(const std::string& name);
    void drag(stage::Vec2 from, stage::Vec2 to);
    void runFrames(int frames) { backend.runFrames(static_cast<unsigned long>(frames)); }
    // Draws the running scene and expects every picture it names to exist.
    void expectDrawnWhole();

    TempDir folder;
    stage::HeadlessBackend backend{kFrame};
    stage::Scene* scene = nullptr;
};

}  // namespace zavro::test
