#pragma once
// SceneApplication: the application of the program until the game's own
// start-up takes over: at launch it fits the 640 x 960 canvas and runs the
// scene that `makeScene` gives (null fails the launch); in the background
// the frame loop and every sound pause, and come back in the foreground.
// Following the game's lifecycle, the game manager hears both too.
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
    void setGameLifecycle(bool on) { gameLifecycle_ = on; }

private:
    std::function<stage::Scene*()> makeScene_;
    bool gameLifecycle_ = false;
};

}  // namespace zavro
