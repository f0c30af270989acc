#pragma once
// TransitionFade: replaces the running scene through black. A black cover
// fades in over the first half of its time over the old scene and fades out
// over the second half over the new one. Both scenes run throughout, so the
// new scene's timers and actions already play while it fades in. Touches
// and keys are ignored throughout.
// Hooks, in the standard order: at the start the old scene hears
// onExitTransitionDidStart and the new one onEnter; at the end the old
// scene hears onExit and the new one, now the running scene,
// onEnterTransitionDidFinish. Cut short (the director purged), the old
// scene hears onExit and the new one onExitTransitionDidStart and onExit.
#include "engine/base/RefPtr.h"
#include "engine/scene/Scene.h"

namespace stage {

class ColorLayer;

class TransitionFade : public Scene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    using Scene::init;
    bool init(float duration, Scene* scene);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer) override;

    Scene* getInScene() const { return inScene_.get(); }
    // The scene it replaces; the director sets it just before onEnter.
    void setOutScene(Scene* scene) { outScene_ = scene; }
    // 0 at the start, 255 at the middle, 0 at the end.
    unsigned char getCoverOpacity() const;

private:
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    RefPtr<ColorLayer> cover_;
    float duration_ = 0;
    double elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace stage
