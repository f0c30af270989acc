/*
 * Steps the Director singleton directly, one main-loop call per frame. runFor and runWhile both go
 * through runFrames, the one place that takes a dt, moves the clock and counts the frame. The
 * input methods only queue into the director, so a caller injects input first and then runs a
 * frame to have it handled.
 */
#include "engine/backend/headless/HeadlessBackend.h"

#include "engine/director/Director.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/scene/Scene.h"

namespace stage {

HeadlessBackend::HeadlessBackend(float dt, Size frame) : dt_(dt) {
    Director::getInstance().setFrameSize(frame);
}

void HeadlessBackend::setScriptedDts(std::vector<float> dts) {
    script_ = std::move(dts);
    // A new script starts at its first value, and whatever was left of the previous one is
    // dropped.
    scriptPosition_ = 0;
}

float HeadlessBackend::nextDt() {
    if (scriptPosition_ < script_.size()) return script_[scriptPosition_++];
    return dt_;
}

void HeadlessBackend::runFrames(unsigned long frames) {
    for (unsigned long i = 0; i < frames; ++i) {
        // The clock already shows the end of the frame while it runs.
        float dt = nextDt();
        virtualTime_ += dt;
        ++frames_;
        Director::getInstance().mainLoop(dt);
    }
}

unsigned long HeadlessBackend::runWhile(const std::function<bool()>& beforeFrame) {
    unsigned long ran = 0;
    // The condition is asked once more than frames are run, so a first answer of no returns 0.
    for (; beforeFrame(); ++ran) runFrames(1);
    return ran;
}

void HeadlessBackend::runFor(double seconds) {
    // The nanosecond taken off keeps a tiny rounding shortfall in the summed dts from costing an
    // extra frame. With dt 0.25, runFor(0.6) runs three frames and stops 0.75 later.
    double end = virtualTime_ + seconds - 1e-9;
    while (virtualTime_ < end) runFrames(1);
}

void HeadlessBackend::touchBegan(int id, const Vec2& at) {
    Director::getInstance().queueTouch(TouchPhase::Began, id, at);
}

void HeadlessBackend::touchMoved(int id, const Vec2& at) {
    Director::getInstance().queueTouch(TouchPhase::Moved, id, at);
}

void HeadlessBackend::touchEnded(int id, const Vec2& at) {
    Director::getInstance().queueTouch(TouchPhase::Ended, id, at);
}

void HeadlessBackend::touchCancelled(int id, const Vec2& at) {
    Director::getInstance().queueTouch(TouchPhase::Cancelled, id, at);
}

void HeadlessBackend::secondaryClick(const Vec2& at) { Director::getInstance().queueSecondaryClick(at); }

void HeadlessBackend::wheel(const Vec2& at, int steps) { Director::getInstance().queueWheel(at, steps); }

void HeadlessBackend::tap(const Vec2& at, int id) {
    touchBegan(id, at);
    touchEnded(id, at);
}

bool HeadlessBackend::saveScreenshot(const std::string& file) const {
    OffscreenTarget target;
    if (!target.isValid()) return false;
    Scene* scene = Director::getInstance().getRunningScene();
    if (scene) {
        target.drawScene(*scene);
    } else {
        Scene* empty = Scene::create();
        target.drawScene(*empty);
    }
    return target.savePng(file);
}

}  // namespace stage
