#pragma once
// SceneManager: every change of screen after launch. The first scene runs
// at once; later ones fade through black for 1.2 seconds.
namespace stage {
class Scene;
}

namespace zavro {

class SceneManager {
public:
    static SceneManager* create();
    static void destroy(SceneManager* manager);

    void replaceScene(stage::Scene* scene);

private:
    SceneManager() = default;
};

}  // namespace zavro
