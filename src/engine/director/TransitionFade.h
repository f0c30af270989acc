#pragma once
// TransitionFade: replaces the running scene through black. For the first
// half of its time the old scene stays and a black cover fades in; at the
// middle the old scene exits and the new one enters; for the second half the
// cover fades out. Then the new scene becomes the running scene and hears
// onEnterTransitionDidFinish. Touches are ignored throughout.
// Hooks: old onExitTransitionDidStart (start), old onExit and new onEnter
// (middle), new onEnterTransitionDidFinish (end).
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
    bool switched_ = false;
    bool finished_ = false;
};

}  // namespace stage
