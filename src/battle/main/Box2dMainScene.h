#pragma once
// Box2dMainScene: the battle scene, holding exactly one battle layer.
// Going away, it unloads every game resource the level loaded.
#include "engine/scene/Scene.h"

namespace zavro {

class Box2dMainLayer;
class GameLevelData;

class Box2dMainScene : public stage::Scene {
public:
    // Null when initialisation fails.
    static Box2dMainScene* create(const GameLevelData* levelData);
    ~Box2dMainScene() override;

    using stage::Scene::init;
    bool init(const GameLevelData* levelData);

    Box2dMainLayer* getMainLayer() const { return mainLayer; }

private:
    Box2dMainLayer* mainLayer = nullptr;  // a child
};

}  // namespace zavro
