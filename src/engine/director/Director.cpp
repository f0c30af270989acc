/*
 * Stores what arrives between frames and acts on it at fixed points inside mainLoop. Touches,
 * clicks, calls from other threads and, once a scene runs, scene changes are only queued or noted;
 * a frame then runs the calls, dispatches the input, steps the scheduler, switches scenes and
 * draws. A scene change passes through nextScene_, or through waitingScene_ first when a fade
 * holds the stage. purge ends the scene and empties this state but keeps the frame size, design
 * size and renderer.
 */
#include "engine/director/Director.h"

#include <algorithm>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/EngineEvents.h"
#include "engine/base/TypeName.h"
#include "engine/director/TransitionFade.h"
#include "engine/events/KeyChord.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace stage {

namespace {

// Recorders hear of the scene that takes over, never of a transition.
void reportScene(const Scene& scene) {
    // The listener is tested first so that no type name or JSON is built when nobody records. A
    // scene behind a fade is reported when the fade ends and switchScene makes it the running one.
    if (!EngineEvents::isListening() || dynamic_cast<const TransitionFade*>(&scene)) return;
    EngineEvents::record("scene", {{"class", typeName(typeid(scene))}});
}

const char* phaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

}  // namespace

Director& Director::getInstance() {
    // Never destroyed: nodes still alive at exit reach it from destructors.
    static Director* director = new Director();
    return *director;
}

Director::Director() { registerActionManager(); }

void Director::registerActionManager() {
    // Actions run before every other per-frame update.
    scheduler_.scheduleUpdate([this](float dt) { actionManager_.update(dt); }, &actionManager_,
                              INT_MIN, false);
}

void Director::setFrameSize(const Size& pixels) {
    frameSize_ = pixels;
    // Reapplying the current design size recomputes the scale for the new frame.
    setDesignResolutionSize(designSize_.width, designSize_.height, ResolutionPolicy::ShowAll);
}

// The smaller ratio wins so that both axes fit: a 1280x960 frame with a 640x960 design gives
// min(2, 1) = 1, and getViewport centres the 640 wide area at x = 320. A size that is not positive
// is ignored, which keeps the old scale and avoids dividing by zero.
void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0) return;
    designSize_ = {width, height};
    scale_ = std::min(frameSize_.width / width, frameSize_.height / height);
}

Rect Director::getViewport() const {
    float w = designSize_.width * scale_;
    float h = designSize_.height * scale_;
    return {(frameSize_.width - w) / 2, (frameSize_.height - h) / 2, w, h};
}

// Undoes the centring and the scale and flips y: in that 1280x960 frame, pixel (320, 0) becomes
// (0, 960), the design's top left corner. An empty frame has scale 0 and yields the origin.
Vec2 Director::frameToDesign(const Vec2& pixel) const {
    Rect viewport = getViewport();
    if (scale_ <= 0) return {};
    return {(pixel.x - viewport.minX()) / scale_,
            (frameSize_.height - pixel.y - viewport.minY()) / scale_};
}

void Director::runWithScene(Scene* scene) {
    if (!scene || runningScene_) return;
    runningScene_ = scene;
    reportScene(*scene);
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // A transition on stage finishes first; what was asked meanwhile waits.
    if (dynamic_cast<TransitionFade*>(runningScene_.get())) {
        // Kept apart from nextScene_, which finishTransition needs for the incoming scene. A later
        // request overwrites an earlier one.
        waitingScene_ = scene;
    } else {
        nextScene_ = scene;
    }
}

// Called from the transition's update, so it only marks the change; mainLoop switches once the
// scheduler has returned, in the same frame.
void Director::finishTransition(Scene* inScene) {
    nextScene_ = inScene;
    nextFinishesTransition_ = true;
}

// Needs nextScene_ set and a scene running, as both are dereferenced. The local handles keep the
// two scenes alive through their hooks while the members change hands.
void Director::switchScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    nextScene_.reset();
    RefPtr<Scene> previous = runningScene_;
    runningScene_ = next;
    reportScene(*next);
    if (nextFinishesTransition_) {
        // The new scene entered when the transition began; leaving, the
        // transition lets the old one exit.
        nextFinishesTransition_ = false;
        previous->onExit();
        previous->cleanup();
        next->onEnterTransitionDidFinish();
        nextScene_ = std::move(waitingScene_);
        waitingScene_.reset();
        // Carries out the held back change before this frame is drawn. The flag is already
        // cleared, so the nested call takes one of the paths below and goes no deeper.
        if (nextScene_) switchScene();
        return;
    }
    if (auto* transition = dynamic_cast<TransitionFade*>(next.get())) {
        // The transition keeps its own reference to the old scene and runs its exit hooks, so none
        // are called here.
        transition->setOutScene(previous.get());
        transition->onEnter();
        return;
    }
    previous->onExitTransitionDidStart();
    previous->onExit();
    previous->cleanup();
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    // Set before the queued calls run, so isMainThread already holds inside them.
    frameThread_ = std::this_thread::get_id();
    // While stopped, calls and input stay queued until animation resumes.
    if (animating_) {
        runMainThreadCalls();
        dispatchTouches();
        dispatchPointers();
        scheduler_.update(dt);
        // Comes after the updates, so no scene is swapped out during one, and before drawing, so
        // the new scene shows in this frame.
        if (nextScene_) switchScene();
        if (renderer_) {
            renderer_->beginFrame();
            if (runningScene_) runningScene_->visit(*renderer_);
            renderer_->endFrame();
        }
        ++totalFrames_;
    }
    AutoreleasePool::current().drain();
}

void Director::queueTouch(TouchPhase phase, int id, const Vec2& location) {
    touches_.push_back({phase, id, location});
}

void Director::queueSecondaryClick(const Vec2& location) { pointers_.push_back({location, 0}); }

void Director::queueWheel(const Vec2& location, int steps) {
    // Zero steps would be taken for a secondary click by dispatchPointers.
    if (steps != 0) pointers_.push_back({location, steps});
}

void Director::dispatchPointers() {
    std::vector<QueuedPointer> pointers;
    pointers.swap(pointers_);
    for (const QueuedPointer& p : pointers) {
        if (p.wheelSteps == 0) {
            pointerDispatcher_.secondaryClick(p.location);
        } else {
            pointerDispatcher_.wheel(p.location, p.wheelSteps);
        }
    }
}

void Director::dispatchTouches() {
    std::vector<QueuedTouch> touches;
    // Swapping first lets a handler queue more touches without disturbing this loop; those wait
    // for the next frame.
    touches.swap(touches_);
    for (const QueuedTouch& t : touches) {
        // Recorded before dispatch, so the touch precedes the events it causes.
        if (EngineEvents::isListening()) {
            EngineEvents::record("touch", {{"phase", phaseName(t.phase)}, {"id", t.id},
                                           {"x", t.location.x}, {"y", t.location.y}});
        }
        switch (t.phase) {
            case TouchPhase::Began: touchDispatcher_.touchBegan(t.id, t.location); break;
            case TouchPhase::Moved: touchDispatcher_.touchMoved(t.id, t.location); break;
            case TouchPhase::Ended: touchDispatcher_.touchEnded(t.id, t.location); break;
            case TouchPhase::Cancelled: touchDispatcher_.touchCancelled(t.id, t.location); break;
        }
    }
}

void Director::runOnMainThread(std::function<void()> call) {
    std::lock_guard lock(callsMutex_);
    calls_.push_back(std::move(call));
}

void Director::runMainThreadCalls() {
    std::vector<std::function<void()>> calls;
    {
        // The lock covers only the swap. A call may therefore use runOnMainThread itself without
        // deadlock, and its new call runs next frame.
        std::lock_guard lock(callsMutex_);
        calls.swap(calls_);
    }
    for (auto& call : calls) call();
}

void Director::purge() {
    // What was let go since the last frame goes first, as at a frame's end:
    // it may still call into the scene (a closed panel tells its owner).
    AutoreleasePool::current().drain();
    if (runningScene_) {
        // The local handle keeps the scene alive through its exit hooks, while getRunningScene
        // already returns null.
        RefPtr<Scene> scene = std::move(runningScene_);
        runningScene_.reset();
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    nextScene_.reset();
    waitingScene_.reset();
    nextFinishesTransition_ = false;
    touches_.clear();
    pointers_.clear();
    {
        std::lock_guard lock(callsMutex_);
        calls_.clear();
    }
    AutoreleasePool::current().drain();
    actionManager_.removeAllActions();
    // This drops the action manager's own update too, hence the registration that follows; without
    // it no action would advance in the next run.
    scheduler_.unscheduleAll();
    registerActionManager();
    touchDispatcher_.removeAllHandlers();
    touchDispatcher_.setEnabled(true);
    pointerDispatcher_.removeAllHandlers();
    pointerDispatcher_.setEnabled(true);
    KeyboardDispatcher::getInstance().setEnabled(true);
    KeyboardDispatcher::getInstance().setHeldModifiers(kModifierNone);
    endRequested_ = false;
    animating_ = true;
    totalFrames_ = 0;
    // No thread runs frames until the next run's first: a callback that
    // comes in meanwhile waits for it instead of reaching a game that is gone.
    frameThread_ = std::thread::id{};
}

}  // namespace stage
