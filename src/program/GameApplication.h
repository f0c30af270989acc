#pragma once
// GameApplication: the game's application object. Launching fits the
// 640 x 960 design canvas to the frame (GameGlobal::zeroPoint), brings up
// the account with its built-in shop catalogue and the sound switches,
// registers the cover animations and runs the first scene: the main menu,
// or the scene `firstScene` makes when one is given (the program's way
// straight into a level). Going to the background stops the frame loop and
// pauses the music; coming back restarts and resumes both; the game manager
// hears both.
#include <functional>

#include "engine/base/Application.h"

namespace stage {
class Scene;
}

namespace zavro {

class GameApplication : public stage::Application {
public:
    using SceneMaker = std::function<stage::Scene*()>;

    GameApplication() = default;
    explicit GameApplication(SceneMaker firstScene) : firstScene_(std::move(firstScene)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static constexpr const char* kCoverBackdropFile = "armature/cover/fengmian26.2/fengmian26.2.ExportJson";
    static constexpr const char* kCoverSceneryFile = "armature/cover/fengmian26.1/fengmian26.1.ExportJson";

private:
    SceneMaker firstScene_;
};

}  // namespace zavro
