#include "engine/director/Director.h"

#include <algorithm>
#include <climits>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"

namespace stage {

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
    setDesignResolutionSize(designSize_.width, designSize_.height, ResolutionPolicy::ShowAll);
}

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

Vec2 Director::frameToDesign(const Vec2& pixel) const {
    Rect viewport = getViewport();
    if (scale_ <= 0) return {};
    return {(pixel.x - viewport.minX()) / scale_,
            (frameSize_.height - pixel.y - viewport.minY()) / scale_};
}

void Director::runWithScene(Scene* scene) {
    if (!scene || runningScene_) return;
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    nextScene_ = scene;
    nextFinishesTransition_ = false;
}

void Director::finishTransition(Scene* inScene) {
    nextScene_ = inScene;
    nextFinishesTransition_ = true;
}

void Director::switchScene() {
    RefPtr<Scene> next = std::move(nextScene_);
    nextScene_.reset();
    RefPtr<Scene> previous = runningScene_;
    auto* transition = dynamic_cast<TransitionFade*>(next.get());
    bool toTransition = transition != nullptr;
    if (nextFinishesTransition_) {
        // The transition has already entered the new scene.
        nextFinishesTransition_ = false;
        runningScene_ = next;
        previous->onExit();
        previous->cleanup();
        next->onEnterTransitionDidFinish();
        return;
    }
    if (!toTransition) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
    }
    if (transition) transition->setOutScene(previous.get());
    runningScene_ = next;
    next->onEnter();
    if (!toTransition) next->onEnterTransitionDidFinish();
}

void Director::mainLoop(float dt) {
    frameThread_ = std::this_thread::get_id();
    if (animating_) {
        runMainThreadCalls();
        dispatchTouches();
        scheduler_.update(dt);
        if (nextScene_) switchScene();
        if (renderer_ && runningScene_) runningScene_->visit(*renderer_);
        ++totalFrames_;
    }
    AutoreleasePool::current().drain();
}

void Director::queueTouch(TouchPhase phase, int id, const Vec2& location) {
    touches_.push_back({phase, id, location});
}

void Director::dispatchTouches() {
    std::vector<QueuedTouch> touches;
    touches.swap(touches_);
    for (const QueuedTouch& t : touches) {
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
        std::lock_guard lock(callsMutex_);
        calls.swap(calls_);
    }
    for (auto& call : calls) call();
}

void Director::purge() {
    if (runningScene_) {
        RefPtr<Scene> scene = std::move(runningScene_);
        runningScene_.reset();
        scene->onExitTransitionDidStart();
        scene->onExit();
        scene->cleanup();
    }
    nextScene_.reset();
    nextFinishesTransition_ = false;
    touches_.clear();
    {
        std::lock_guard lock(callsMutex_);
        calls_.clear();
    }
    AutoreleasePool::current().drain();
    actionManager_.removeAllActions();
    scheduler_.unscheduleAll();
    registerActionManager();
    touchDispatcher_.removeAllHandlers();
    touchDispatcher_.setEnabled(true);
    animating_ = true;
    totalFrames_ = 0;
}

}  // namespace stage
