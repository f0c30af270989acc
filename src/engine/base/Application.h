#pragma once
// Application: what the game gives the engine to run. A backend calls
// applicationDidFinishLaunching once, after the director and the frame size
// are set and before the first frame (false ends the run); when the program
// goes out of sight (the window minimised or left, the phone's home key) it
// calls applicationDidEnterBackground, and applicationWillEnterForeground
// when it comes back, always in pairs. The game decides what pausing means
// (usually the director's stopAnimation and the music's pause).
namespace stage {

class Application {
public:
    virtual ~Application() = default;

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace stage
