#pragma once
// BattleNavigation: the screens a battle leaves for, the level select of a
// world (home) and the world map. Both live above the battle, so the
// application names how to make them at start-up; with none named the
// battle has nowhere to go and stays.
#include <functional>

namespace stage {
class Scene;
}

namespace zavro {

class BattleNavigation {
public:
    using SceneMaker = std::function<stage::Scene*(int world)>;

    static void setLevelSceneMaker(SceneMaker make);
    static void setWorldSceneMaker(SceneMaker make);
    // A new scene to replace the battle with, or null.
    static stage::Scene* levelScene(int world);
    static stage::Scene* worldScene(int world);
};

}  // namespace zavro
