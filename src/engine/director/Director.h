#pragma once
// Director: the one frame loop. It holds the running scene, the scheduler,
// the action manager and the touch dispatcher, maps the backend's frame to
// the design resolution (show-all: the whole design area visible, scaled
// uniformly and centred) and runs a frame when the backend asks:
//   queued main-thread calls and touches -> scheduler (actions, then
//   per-frame updates, then timers) -> scene switch -> draw -> pool drain.
// A scene given to replaceScene takes over at the end of the next frame;
// wrapped in a TransitionFade it fades in over the transition's time (see
// TransitionFade.h for the order of the hooks). A change asked for while a
// transition runs waits for its end and is then carried out at once; when
// several are asked, the latest wins. A scene leaves only after its exit
// hooks, also when the director is purged mid-transition.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/events/PointerDispatcher.h"
#include "engine/events/TouchDispatcher.h"
#include "engine/scheduler/Scheduler.h"

namespace stage {

class Renderer;
class Scene;

enum class ResolutionPolicy { ShowAll };

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Director {
public:
    static Director& getInstance();

    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {}; }
    // Design units per frame pixel is 1 / scale; the viewport is centred.
    float getContentScale() const { return scale_; }
    Rect getViewport() const;
    // A frame pixel (origin top-left, y down) in design units.
    Vec2 frameToDesign(const Vec2& pixel) const;

    Scene* getRunningScene() const { return runningScene_.get(); }
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);

    // The game asks to end: the program stops running frames once the
    // frame under way is over.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }

    // One frame of dt seconds; does nothing but drain the pool while stopped.
    void mainLoop(float dt);
    unsigned long getTotalFrames() const { return totalFrames_; }

    // Touches from the backend, in design units, dispatched at the next frame.
    void queueTouch(TouchPhase phase, int id, const Vec2& location);
    // The pointer's secondary clicks and wheel turns, dispatched at the
    // next frame after its touches.
    void queueSecondaryClick(const Vec2& location);
    void queueWheel(const Vec2& location, int steps);
    // Runs `call` on the frame loop's thread at the start of the next frame;
    // safe to call from any thread.
    void runOnMainThread(std::function<void()> call);
    // True on the thread that runs the frame loop (the last to run a
    // frame), false on every thread before the first frame and after a
    // purge. Safe anywhere.
    bool isMainThread() const { return frameThread_.load() == std::this_thread::get_id(); }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actionManager_; }
    TouchDispatcher& getTouchDispatcher() { return touchDispatcher_; }
    PointerDispatcher& getPointerDispatcher() { return pointerDispatcher_; }

    // Ends the running scene and forgets everything scheduled, queued or
    // registered, so that a new run starts from nothing. What was
    // autoreleased since the last frame goes first, while the scene stands.
    void purge();

    // Called by TransitionFade once its time is up.
    void finishTransition(Scene* inScene);

private:
    Director();
    void registerActionManager();
    void runMainThreadCalls();
    void dispatchTouches();
    void dispatchPointers();
    void switchScene();

    Size frameSize_{640, 960};
    Size designSize_{640, 960};
    float scale_ = 1;

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    RefPtr<Scene> waitingScene_;  // asked for while a transition runs
    bool nextFinishesTransition_ = false;
    bool endRequested_ = false;
    bool animating_ = true;
    unsigned long totalFrames_ = 0;

    struct QueuedTouch {
        TouchPhase phase;
        int id;
        Vec2 location;
    };
    std::vector<QueuedTouch> touches_;
    struct QueuedPointer {
        Vec2 location;
        int wheelSteps;  // 0: a secondary click
    };
    std::vector<QueuedPointer> pointers_;
    std::atomic<std::thread::id> frameThread_;
    std::mutex callsMutex_;
    std::vector<std::function<void()>> calls_;

    Renderer* renderer_ = nullptr;
    Scheduler scheduler_;
    ActionManager actionManager_;
    TouchDispatcher touchDispatcher_;
    PointerDispatcher pointerDispatcher_;
};

}  // namespace stage
