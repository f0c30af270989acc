#pragma once
// MainScene: the main menu, the first scene of the game. It holds exactly
// one MainLayer.
#include "engine/scene/Scene.h"

namespace zavro {

class MainLayer;

class MainScene : public stage::Scene {
public:
    // Null when initialisation fails.
    static MainScene* create();
    bool init() override;

    MainLayer* getMainLayer() const { return mainLayer_; }

private:
    MainLayer* mainLayer_ = nullptr;  // a child
};

}  // namespace zavro
