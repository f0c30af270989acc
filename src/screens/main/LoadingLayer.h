#pragma once
// LoadingLayer: the waiting animation "dengdai_loading" while the battle
// resources of a level load one after another in the background. Once the
// scene's entering transition has finished it stops the music and starts
// the load; when the last file is in, it starts the battle of that level.
// The battle's sound effects are preloaded here when sound is on. It claims
// every touch while visible.
#include "engine/events/TouchHandler.h"
#include "engine/scene/Layer.h"

namespace stage {
class Armature;
}

namespace zavro {

class LoadingLayer : public stage::ColorLayer, public stage::TouchHandler {
public:
    static constexpr const char* kArmatureFile = "armature/loading/dengdai_loading.ExportJson";

    // Null when initialisation fails.
    static LoadingLayer* create(int world, int level);
    LoadingLayer();
    ~LoadingLayer() override;
    using stage::ColorLayer::init;
    bool init(int world, int level);

    void onAllArmatureResourcesLoaded();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool onTouchBegan(stage::Touch&) override { return isVisible(); }

    int getWorld() const { return world_; }
    int getLevel() const { return level_; }
    // Null once the resources are in.
    stage::Armature* getArmature() const { return armature_; }

private:
    int world_ = 1;
    int level_ = 1;
    stage::Armature* armature_ = nullptr;  // a child
};

}  // namespace zavro
