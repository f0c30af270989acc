/*
 * Shows a scene: the first one starts directly, since there is nothing to fade from, and later
 * ones reach the director wrapped in a fade of 1.2 seconds. A null scene is ignored and the
 * current one stays.
 */
#include "app/SceneManager.h"

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"

namespace zavro {

namespace {
constexpr float kFadeSeconds = 1.2f;
}

SceneManager* SceneManager::create() { return new SceneManager(); }

void SceneManager::destroy(SceneManager* manager) { delete manager; }

void SceneManager::replaceScene(stage::Scene* scene) {
    if (!scene) return;
    stage::Director& director = stage::Director::getInstance();
    if (!director.getRunningScene()) {
        director.runWithScene(scene);
        return;
    }
    if (stage::TransitionFade* fade = stage::TransitionFade::create(kFadeSeconds, scene)) {
        director.replaceScene(fade);
    }
}

}  // namespace zavro
