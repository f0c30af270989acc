/*
 * Ties the application callbacks to the director and sound engine singletons: launch builds and
 * runs the first scene, and the foreground callback restarts the three things that the background
 * callback stopped.
 */
#include "program/SceneApplication.h"

#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sound/SoundEngine.h"

namespace zavro {

bool SceneApplication::applicationDidFinishLaunching() {
    stage::Director& director = stage::Director::getInstance();
    director.setDesignResolutionSize(640, 960, stage::ResolutionPolicy::ShowAll);
    stage::Scene* scene = makeScene_ ? makeScene_() : nullptr;
    // An empty makeScene_ and one that returns null end alike: false is returned before
    // runWithScene, with the design resolution already set.
    if (!scene) return false;
    director.runWithScene(scene);
    return true;
}

void SceneApplication::applicationDidEnterBackground() {
    stage::Director::getInstance().stopAnimation();
    stage::SoundEngine::getInstance().pauseBackgroundMusic();
    stage::SoundEngine::getInstance().pauseAllEffects();
}

void SceneApplication::applicationWillEnterForeground() {
    stage::Director::getInstance().startAnimation();
    stage::SoundEngine::getInstance().resumeBackgroundMusic();
    stage::SoundEngine::getInstance().resumeAllEffects();
}

}  // namespace zavro
