#pragma once
// A fixture for the navigation screens: the build's own assets as the asset
// root, a fresh store in a temporary folder, the built-in shop catalogue in
// the guest account, a clock the test moves, a headless director at a fixed
// dt, and a record of the game's events. show() runs a scene as the first
// one; tap() presses the topmost touchable node of a name or tag in the
// running scene, as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/driver/Script.h"
#include "support/EventRecord.h"
#include "support/TempDir.h"

namespace stage {
class Node;
class Scene;
}  // namespace stage

namespace zavro::test {

inline constexpr float kFrame = 1.0f / 60;
// A scene change fades for 1.2 s; this many frames see it through.
inline constexpr int kFadeFrames = 80;

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void show(stage::Scene* first);
    stage::Scene* runningScene() const;

    void tap(const std::string& name);
    void tapTag(int tag);
    void tap(stage::Node* node);
    bool canTap(const std::string& name) const;
    // The topmost seen node of that name (touchable or not), or null.
    stage::Node* seen(const std::string& name) const;
    void runFrames(int frames) { backend.runFrames(static_cast<unsigned long>(frames)); }
    void runSeconds(float seconds) { runFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

    // Game events of a kind recorded so far, as their field objects.
    std::vector<nlohmann::json> events(const std::string& kind) const;
    // The music and sound paths started so far, in order.
    std::vector<std::string> sounds() const;

    TempDir store;
    stage::HeadlessBackend backend{kFrame};
    long now = 1'700'000'000;

private:
    stage::Node* touchable(const stage::NodeRef& ref) const;
    EventRecord events_;
};

}  // namespace zavro::test
