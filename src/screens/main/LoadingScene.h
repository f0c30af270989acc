#pragma once
// LoadingScene: the waiting screen shown while a level's battle resources
// load; it then starts the battle. It holds exactly one LoadingLayer.
#include "engine/scene/Scene.h"

namespace zavro {

class LoadingLayer;

class LoadingScene : public stage::Scene {
public:
    // Null when initialisation fails.
    static LoadingScene* create(int world, int level);
    using stage::Scene::init;
    bool init(int world, int level);

    LoadingLayer* getLoadingLayer() const { return layer_; }

private:
    LoadingLayer* layer_ = nullptr;  // a child
};

}  // namespace zavro
