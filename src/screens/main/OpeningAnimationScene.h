#pragma once
// OpeningAnimationScene: the story clip shown once before the first level,
// then the loading screen of the level it was given. It holds exactly one
// OpeningAnimationLayer.
#include "engine/scene/Scene.h"

namespace zavro {

class OpeningAnimationLayer;

class OpeningAnimationScene : public stage::Scene {
public:
    // Null when initialisation fails.
    static OpeningAnimationScene* create(int world, int level);
    using stage::Scene::init;
    bool init(int world, int level);

    OpeningAnimationLayer* getOpeningAnimationLayer() const { return layer_; }

private:
    OpeningAnimationLayer* layer_ = nullptr;  // a child
};

}  // namespace zavro
