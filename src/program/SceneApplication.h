#pragma once
// SceneApplication: the application of the program's views (one asset, or
// the toolkit's gallery): at launch it fits the 640 x 960 canvas and runs
// the scene that `makeScene` gives (null fails the launch); in the
// background the frame loop and every sound pause, and come back in the
// foreground.
#include <functional>

#include "engine/base/Application.h"

namespace stage {
class Scene;
}

namespace zavro {

class SceneApplication : public stage::Application {
public:
    explicit SceneApplication(std::function<stage::Scene*()> makeScene) : makeScene_(std::move(makeScene)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::function<stage::Scene*()> makeScene_;
};

}  // namespace zavro
