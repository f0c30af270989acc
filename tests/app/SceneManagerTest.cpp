/*
 * Checks that replaceScene ignores a null scene, shows the first scene at once and fades to a
 * later one, with frames stepped by hand.
 */
#include "app/SceneManager.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Scene.h"

namespace zavro {
namespace {

TEST(SceneManagerTest, FirstSceneRunsAtOnceAndLaterOnesFadeForOnePointTwoSeconds) {
    stage::Director& director = stage::Director::getInstance();
    stage::HeadlessBackend backend(0.1f);
    SceneManager* manager = SceneManager::create();
    manager->replaceScene(nullptr);
    EXPECT_EQ(director.getRunningScene(), nullptr);

    stage::Scene* first = stage::Scene::create();
    manager->replaceScene(first);
    EXPECT_EQ(director.getRunningScene(), first);

    stage::Scene* second = stage::Scene::create();
    manager->replaceScene(second);
    backend.runFrames(1);
    EXPECT_NE(dynamic_cast<stage::TransitionFade*>(director.getRunningScene()), nullptr);
    // At 0.1 s a frame the 1.2 s fade fills 12 frames. With the one above, 12 have run here and
    // the second scene is still not running; the 13th frame hands over to it.
    backend.runFrames(11);
    EXPECT_NE(director.getRunningScene(), second);
    backend.runFrames(1);
    EXPECT_EQ(director.getRunningScene(), second);

    SceneManager::destroy(manager);
    SceneManager::destroy(nullptr);
    director.purge();
}

}  // namespace
}  // namespace zavro
