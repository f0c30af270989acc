#pragma once
// A fixture for the shop's screens: a fresh store and guest account, the
// screens' layouts from the source assets (their pictures left out) in a
// temporary asset root, a clock the test moves, a headless director at a
// fixed dt with a running scene, and a record of the game's events. tap()
// presses a widget by its name through the touch groups, as a finger
// would.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/backend/headless/HeadlessBackend.h"
#include "support/EventRecord.h"
#include "support/TempAssetRoot.h"

namespace stage {
class Node;
class Scene;
}  // namespace stage

namespace zavro::test {

inline constexpr float kFrame = 1.0f / 60;
// Every opening action of the shop's layouts is over by then.
inline constexpr int kOpeningFrames = 40;

class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The built-in catalogue in the account, as at launch.
    static void loadCatalogue();
    static void giveItems(std::int64_t itemId, std::int64_t count);
    static std::int64_t count(std::int64_t itemId);

    // Taps the topmost touchable widget of that name (and runs a frame);
    // fails the test when there is none.
    void tap(const std::string& name);
    void tap(stage::Node* widget);
    // Only the finger going down, then up, a frame apart.
    void press(const std::string& name);
    bool canTap(const std::string& name);
    void runFrames(int frames) { backend.runFrames(static_cast<unsigned long>(frames)); }
    // Game events of a kind recorded so far, as their field objects.
    std::vector<nlohmann::json> events(const std::string& kind) const;

    TempAssetRoot assets;
    stage::HeadlessBackend backend{kFrame};
    stage::Scene* scene = nullptr;
    long now = 1'700'000'000;

private:
    EventRecord events_;
};

}  // namespace zavro::test
