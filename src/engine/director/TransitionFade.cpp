/*
 * Plays two scenes at once under a cover and hands the stage over when time is up. onEnter shuts
 * off input and starts the incoming scene, update adds up the time and calls the director's
 * finishTransition once, and the director's switch then calls onExit, which restores input and
 * lets the old scene go.
 */
#include "engine/director/TransitionFade.h"

#include <algorithm>
#include <cmath>

#include "engine/director/Director.h"
#include "engine/events/KeyboardDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Renderer.h"

namespace stage {

namespace {
// Added frame times can land a hair under the duration; the margin keeps that from costing an
// extra frame.
constexpr double kEndMargin = 1e-6;
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return createAutoreleased<TransitionFade>(duration, scene);
}

bool TransitionFade::init(float duration, Scene* scene) {
    if (!scene) return false;
    Scene::init();
    // A negative duration becomes 0, which ends at the first update.
    duration_ = std::max(duration, 0.0f);
    inScene_ = scene;
    cover_ = ColorLayer::create({0, 0, 0, 0});
    return true;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance().getTouchDispatcher().setEnabled(false);
    Director::getInstance().getPointerDispatcher().setEnabled(false);
    KeyboardDispatcher::getInstance().setEnabled(false);
    if (outScene_) outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    scheduleUpdate();
}

void TransitionFade::onExit() {
    Scene::onExit();
    unscheduleUpdate();
    Director::getInstance().getTouchDispatcher().setEnabled(true);
    Director::getInstance().getPointerDispatcher().setEnabled(true);
    KeyboardDispatcher::getInstance().setEnabled(true);
    if (outScene_) {
        outScene_->onExit();
        outScene_->cleanup();
        outScene_.reset();
    }
    // Cut short: the new scene never took over, so it leaves with us.
    if (!finished_) {
        // Balances the onEnter this scene was given when the fade began.
        inScene_->onExitTransitionDidStart();
        inScene_->onExit();
        inScene_->cleanup();
    }
}

void TransitionFade::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    if (elapsed_ + kEndMargin >= duration_) {
        finished_ = true;
        Director::getInstance().finishTransition(inScene_.get());
    }
}

// With a duration of 1, 0.25 elapsed gives 0.25 / 0.5 = 0.5, so 127.5 rounds to 128; 0.75 gives
// the same on the way down.
unsigned char TransitionFade::getCoverOpacity() const {
    if (duration_ <= 0) return 0;
    double half = duration_ / 2;
    double t = elapsed_ < half ? elapsed_ / half : (duration_ - elapsed_) / half;
    return static_cast<unsigned char>(std::lround(std::clamp(t, 0.0, 1.0) * 255));
}

void TransitionFade::draw(Renderer& renderer) {
    // The scenes swap at the midpoint, where the cover is densest and hides the cut.
    Scene* shown = elapsed_ + kEndMargin >= duration_ / 2 ? inScene_.get() : outScene_.get();
    if (shown) shown->visit(renderer);
    cover_->setOpacity(getCoverOpacity());
    cover_->visit(renderer);
}

}  // namespace stage
