#pragma once
// A fixture for the panels around a play: a fresh store and account, a
// small level catalogue of its own, the panels' shipped layouts copied into
// a temporary asset root (their pictures are left out), a headless director
// at a fixed dt with a running scene, a recording sound engine and a record
// of the game's events. tap() presses a widget by its name through the
// touch groups, as a finger would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessBackend.h"
#include "support/EventRecord.h"
#include "support/TempAssetRoot.h"

namespace stage {
class RecordingSoundEngine;
class Scene;
}  // namespace stage

namespace zavro::test {

inline constexpr float kFrame = 1.0f / 60;

class PanelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Copies a file of the built assets into the test's asset root.
    void copyShipped(const std::string& file);
    // Taps the topmost touchable widget of that name; fails the test when
    // there is none.
    void tap(const std::string& name);
    // Whether a finger would find a touchable widget of that name.
    bool canTap(const std::string& name);
    // Game events of a kind recorded so far, as their field objects.
    std::vector<nlohmann::json> events(const std::string& kind) const;
    void giveItems(long long itemId, long long count);

    TempAssetRoot assets;
    stage::HeadlessBackend backend{kFrame};
    stage::Scene* scene = nullptr;
    stage::RecordingSoundEngine* sound = nullptr;  // installed for the test

private:
    EventRecord events_;
};

}  // namespace zavro::test
