/*
 * Points the engine's global singletons at the built assets before a test and clears them
 * afterwards, so pictures, armatures and stored values do not leak from one test to the next.
 * Input goes through the headless backend, and the helpers run frames after it so the scene has
 * reacted by the time they return. Tests work on the scene made in SetUp, which the helpers
 * dereference without a check.
 */
#include "ShippedAssetsFixture.h"

#include <cmath>
#include <vector>

#include "app/GameManager.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/driver/NodeLookup.h"
#include "engine/files/FileUtils.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/PictureCache.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/widgets/LayoutActionManager.h"

namespace zavro::test {

void ShippedAssetsFixture::SetUp() {
    stage::FileUtils::setAssetRoot(ZAVRO_TEST_BUILT_ASSETS);
    stage::PictureCache::getInstance().purge();
    stage::KeyValueStore::setPath(folder.file("store.db"));
    scene = stage::Scene::create();
    stage::Director::getInstance().runWithScene(scene);
    // One frame runs here, so a test body starts with a director that has already stepped the new
    // scene.
    backend.runFrames(1);
}

void ShippedAssetsFixture::TearDown() {
    stage::Director::getInstance().purge();
    stage::ui::LayoutActionManager::getInstance().releaseActions();
    stage::ArmatureDataManager::getInstance().purge();
    GameManager::purgeSharedManager();
    stage::PictureCache::getInstance().purge();
    stage::KeyValueStore::setPath("");
    stage::FileUtils::setAssetRoot("");
}

void ShippedAssetsFixture::tap(const std::string& name) {
    stage::Node* node = stage::findTouchable(*scene, stage::NodeRef{name, {}});
    // A fatal assertion returns from this helper only; the calling test goes on with the failure
    // recorded.
    ASSERT_NE(node, nullptr) << name;
    backend.tap(stage::touchCentre(*node));
    backend.runFrames(1);
}

bool ShippedAssetsFixture::canTap(const std::string& name) {
    return stage::findTouchable(*scene, stage::NodeRef{name, {}}) != nullptr;
}

void ShippedAssetsFixture::drag(stage::Vec2 from, stage::Vec2 to) {
    constexpr float kStep = 10;
    // Steps are counted along x: 35 across gives ceil(3.5) = 4 moves of 8.75. The minimum of 1
    // keeps the division below defined when x does not change.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(to.x - from.x) / kStep)));
    backend.touchBegan(0, from);
    backend.runFrames(1);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        backend.touchMoved(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        backend.runFrames(1);
    }
    backend.touchEnded(0, to);
    backend.runFrames(1);
}

void ShippedAssetsFixture::expectDrawnWhole() {
    stage::OffscreenTarget target;
    // Drawing comes before the checks, so the lists also cover what this draw asks for. Comparing
    // with an empty list makes a failure print the offending names.
    target.drawScene(*scene);
    EXPECT_EQ(stage::PictureCache::getInstance().missingPictures(), std::vector<std::string>{});
    EXPECT_EQ(stage::ArmatureDataManager::getInstance().undefinedArmatures(), std::vector<std::string>{});
    EXPECT_EQ(stage::ArmatureDataManager::getInstance().unreadableFiles(), std::vector<std::string>{});
}

}  // namespace zavro::test
