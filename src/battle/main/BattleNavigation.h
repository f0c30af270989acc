#pragma once
// BattleNavigation: the screens a battle leaves for, the level select of a
// world (home) and the world map. Until the game has its navigation screens
// both are the program's home scene, which the program sets at start-up; with
// none set the battle has nowhere to go and stays.
#include <functional>

namespace stage {
class Scene;
}

namespace zavro {

class BattleNavigation {
public:
    using SceneMaker = std::function<stage::Scene*()>;

    static void setHomeScene(SceneMaker make);
    // A new scene to replace the battle with, or null.
    static stage::Scene* levelScene(int world);
    static stage::Scene* worldScene(int world);
};

}  // namespace zavro
